// SPDX-License-Identifier: MIT
#include "app/app_data.h"
#include "app/table_registry.h"
#include "fixture/hamlog_fixture.h"
#include "hamlog/loaders.h"
#include "hamlog/recording_feedback.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

const TableEntry& registry_entry(const QString& name) {
    for (const TableEntry& table : table_registry())
        if (table.name == name)
            return table;
    ADD_FAILURE() << "no table " << name.toStdString();
    return table_registry().front();
}

fixture::CityFixture place(const QString& code) {
    fixture::CityFixture city;
    city.code = code;
    city.full_name = u"北海道札幌市"_s;
    city.reading = u"さ"_s;
    return city;
}

// A master of eight records of which the reader takes two, read at a capacity of five entries:
// the registry must give city_status_text the rows the reader gives it, not one per record.
TEST(TableRegistry, SizesTheStatusTextsAsTheMasterReaderDoes) {
    TempFolder folder;
    std::vector<fixture::CityFixture> cities{place(u"0101"_s), place(u"0102"_s)};
    // Codes of no prefecture (0, 48, 99) and codes that do not begin with a digit are skipped.
    for (const QString& code : {u"0001"_s, u"4801"_s, u"9901"_s, u"A101"_s, u"*101"_s, u"X"_s})
        cities.push_back(place(code));
    folder.write(u"HAMLOG.MAS"_s, fixture::build_master(cities));

    AppData data;
    data.log.capacities.qso_capacity = 10;
    data.log.capacities.city_list_capacity = {2, 1, 1, 1, 1, 1};
    ASSERT_TRUE(settle_capacities(data.log.capacities).ok());
    ASSERT_EQ(data.log.capacities.city_capacity, 5);
    allocate_capacity_tables(data);
    RecordingFeedback feedback;
    ASSERT_TRUE(read_mas(folder.file(u"HAMLOG.MAS"_s), data.log.capacities, data.cities.master,
                         data.cities.city_status_text, feedback)
                    .ok());
    ASSERT_EQ(data.cities.master.city_raw_count, 8);
    ASSERT_EQ(data.cities.master.city_count, 2);

    const TableEntry& status = registry_entry(u"city_status_text"_s);
    EXPECT_EQ(data.cities.city_status_text.size(), 5);
    EXPECT_EQ(status.size(data), data.cities.city_status_text.size());
    EXPECT_EQ(status.rows(data), status.size(data));
}

// The countdown shows "step 22" .. "step 1" in the order of the list, one step per row, the
// step that no longer frees a table included; the tables outside it come last.
TEST(TableRegistry, CountdownStepsFollowTheListOrder) {
    std::vector<int16_t> steps;
    bool outside_seen = false;
    for (const TableEntry& table : table_registry()) {
        if (table.countdown_step == 0) {
            outside_seen = true;
            continue;
        }
        EXPECT_FALSE(outside_seen) << table.name.toStdString();
        steps.push_back(table.countdown_step);
    }
    ASSERT_EQ(steps.size(), 22u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], static_cast<int16_t>(22 - i));
    EXPECT_EQ(registry_entry(u"city_status_text"_s).countdown_step, 22);
    EXPECT_EQ(registry_entry(u"call_hit_index"_s).countdown_step, 6);
    EXPECT_FALSE(registry_entry(u"call_hit_call (not kept)"_s).holds_table());
    EXPECT_EQ(registry_entry(u"city_hit_index"_s).countdown_step, 4);
    EXPECT_EQ(registry_entry(u"qso_remarks2"_s).countdown_step, 1);
}

} // namespace
} // namespace ruskel::testing
