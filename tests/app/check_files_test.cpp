// SPDX-License-Identifier: MIT
#include "app/check_files.h"
#include "app/end_proc.h"

#include "app/reference_tables.h"
#include "app_test_support.h"
#include "support/message_number.h"

#include <QFile>
#include <limits>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

Capacities with_lists(int32_t qso, std::array<int16_t, 6> lists) {
    Capacities c;
    c.qso_capacity = qso;
    c.city_list_capacity = lists;
    return c;
}

TEST(SettleCapacities, UnsetValuesTakeTheDefaults) {
    Capacities c;
    EXPECT_TRUE(settle_capacities(c).ok());
    EXPECT_EQ(c.qso_capacity, 10000);
    EXPECT_EQ(c.city_list_capacity, (std::array<int16_t, 6>{750, 650, 250, 2700, 2200, 600}));
    EXPECT_EQ(c.city_capacity, 4350);
    EXPECT_EQ(c.call_hit_capacity(), 10000);
    EXPECT_EQ(c.city_hit_capacity(), 4350);
}

TEST(SettleCapacities, SetValuesAreKeptAndOnlyListsOneToFourMakeTheMaster) {
    Capacities c = with_lists(40000, {10, 0, 30, 40, 5000, 6000});
    EXPECT_TRUE(settle_capacities(c).ok());
    EXPECT_EQ(c.qso_capacity, 40000);
    EXPECT_EQ(c.call_hit_capacity(), 40000); // above 16 bits: QSO indexes are 32-bit
    EXPECT_EQ(c.city_capacity, 10 + 650 + 30 + 40);
    EXPECT_EQ(c.city_hit_capacity(), 730);
}

TEST(SettleCapacities, RefusesWhatTheTablesCannotHold) {
    struct Case {
        const char* name;
        Capacities capacities;
        QString message; // empty: accepted
    };
    const std::vector<Case> cases{
        {"negative QSO capacity", with_lists(-1, {}),
         u"RUSKEL.CFGで設定されたQSOの最大処理個数[-1]が負の値です。(004)"_s},
        {"negative 区 list", with_lists(0, {0, 0, -250, 0, 0, 0}),
         u"RUSKEL.CFGで設定された区の最大処理個数[-250]が負の値です。(004)"_s},
        {"negative 村 list", with_lists(0, {0, 0, 0, 0, 0, -1}),
         u"RUSKEL.CFGで設定された村の最大処理個数[-1]が負の値です。(004)"_s},
        {"lists 1..4 sum to 32768", with_lists(0, {29000, 818, 250, 2700, 0, 0}),
         u"RUSKEL.CFGで設定された市・郡・区・町村の最大処理個数の合計[32768]が"_s + crlf +
             u"最大値[32767]を超えています。(006)"_s},
        {"lists 1..4 sum to exactly 32767", with_lists(0, {30000, 650, 250, 1867, 0, 0}),
         QString()},
        {"largest QSO capacity", with_lists(std::numeric_limits<int32_t>::max(), {}), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capacities capacities = c.capacities;
        const Result<> settled = settle_capacities(capacities);
        EXPECT_EQ(settled.message(), c.message);
        EXPECT_EQ(settled.message_number(), ruskel::testing::message_number_in(c.message));
    }
}

TEST(MissingFileMessage, ReportsTheFirstMissingFileOnly) {
    TempFolder folder;
    DataPaths paths = default_paths(folder.path());
    const QString dbs = paths.dbs_path;
    const QString dbr = paths.dbr_path;
    EXPECT_EQ(missing_file_message(paths).message(),
              u"HAMLOG.DBSﾌｧｲﾙ ["_s + dbs + u"]"_s + crlf + u"が見つかりませんでした。(001)"_s);
    EXPECT_EQ(missing_file_message(paths).message_number(), 1);
    folder.write(u"HAMLOG.DBS"_s, QByteArrayLiteral("x"));
    EXPECT_EQ(missing_file_message(paths).message(),
              u"HAMLOG.DBRﾌｧｲﾙ ["_s + dbr + u"]"_s + crlf + u"が見つかりませんでした。(002)"_s);
    EXPECT_EQ(missing_file_message(paths).message_number(), 2);
    folder.write(u"HAMLOG.DBR"_s, QByteArrayLiteral("x"));

    struct Case {
        QString name;
        QString head;
    };
    for (const Case& c : {Case{u"HAMLOG.MAS"_s, u"HAMLOG.MASﾌｧｲﾙ ["_s},
                          Case{u"hamlog.mst"_s, u"HAMLOG.MSTﾌｧｲﾙ ["_s},
                          Case{u"HAMLOG.Mst"_s, u"HAMLOG.MSTﾌｧｲﾙ ["_s},
                          Case{u"HAMLOG.MSTX"_s, u"HAMLOG.MASﾌｧｲﾙ ["_s}}) {
        SCOPED_TRACE(c.name.toStdString());
        paths.mas_path = folder.file(c.name);
        EXPECT_EQ(missing_file_message(paths).message(),
                  c.head + paths.mas_path + u"]"_s + crlf + u"が見つかりませんでした。(003)"_s);
        EXPECT_EQ(missing_file_message(paths).message_number(), 3);
    }
    folder.write(u"HAMLOG.MSTX"_s, QByteArrayLiteral("x"));
    EXPECT_EQ(missing_file_message(paths).message(), QString());
    EXPECT_TRUE(missing_file_message(paths).ok());
}

class CheckFilesTest : public AppFixture {
protected:
    CheckFilesTest() { data.settings.paths = default_paths(folder.path()); }
    // What start-up does with the report: a fatal ending that leaves the state file alone.
    void check_files() {
        if (const Result<> checked = check_files_report(data); !checked.ok())
            end_proc_fatal(data, toolkit, checked.message(), EndMode::fatal_no_save);
    }
    TempFolder folder;
};

TEST_F(CheckFilesTest, AllocatesEveryTableAtTheSettledCapacities) {
    ASSERT_TRUE(fixture::write_folder(folder.path(), two_contacts(), one_city()));
    data.search.jump_pending = 1;
    check_files();
    EXPECT_TRUE(toolkit.boxes().empty());
    EXPECT_EQ(data.search.jump_pending, 0);
    EXPECT_EQ(data.log.contact_count(), 0);
    // The contact rows, the remarks columns, the mode list and the status texts take the size
    // their file gives: their readers allocate them, once.
    for (bool allocated :
         {data.log.qso_table.allocated(), data.log.remarks.qso_qth.allocated(),
          data.log.remarks.qso_remarks1.allocated(), data.log.remarks.qso_remarks2.allocated(),
          data.log.modes.mode_list.allocated(), data.cities.city_status_text.allocated()})
        EXPECT_FALSE(allocated);
    const std::array<int32_t, 6> lists{750, 650, 250, 2700, 2200, 600};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(data.cities.master.kind_list(k).size(), lists[static_cast<size_t>(k - 1)]) << k;
    for (int32_t size :
         {data.cities.master.city_code.size(), data.cities.master.city_pref.size(),
          data.cities.master.city_name.size(), data.cities.master.city_deleted.size(),
          data.cities.master.city_kind.size(), data.cities.master.city_reading.size(),
          data.cities.master.city_area.size(), data.cities.city_work_table.size(),
          data.search.city_hits.city_hit_index.size()})
        EXPECT_EQ(size, 4350);
    EXPECT_EQ(data.search.city_hits.city_hit_capacity(), 4350);
    EXPECT_EQ(data.search.call_hits.call_hit_index.size(), 10000);
    EXPECT_EQ(data.search.call_hits.call_hit_capacity(), 10000);
}

TEST_F(CheckFilesTest, MissingFileEndsTheProgramWithoutWritingState) {
    ASSERT_TRUE(fixture::write_folder(folder.path(), two_contacts(), one_city()));
    QFile::remove(folder.file(u"HAMLOG.DBS"_s));
    QFile::remove(folder.file(u"HAMLOG.DBR"_s));
    const int code = expect_process_end([&] { check_files(); });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text, u"HAMLOG.DBSﾌｧｲﾙ ["_s + data.settings.paths.dbs_path +
                                           u"]"_s + crlf + u"が見つかりませんでした。(001)"_s +
                                           crlf + crlf + u"強制終了します。"_s);
    EXPECT_EQ(toolkit.boxes()[0].caption, u"RUSKEL Ver.1.4a"_s);
    EXPECT_EQ(toolkit.label2_history().mid(1), countdown_texts());
    EXPECT_EQ(state_file_writes(), 0);
    EXPECT_FALSE(folder.exists(u"RUSKEL.INI"_s));
}

TEST_F(CheckFilesTest, RefusedCapacityIsReportedBeforeAnythingIsAllocated) {
    data.log.capacities.list_capacity(2) = -5;
    const int code = expect_process_end([&] { check_files(); });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text,
              u"RUSKEL.CFGで設定された郡の最大処理個数[-5]が負の値です。(004)"_s + crlf + crlf +
                  u"強制終了します。"_s);
    EXPECT_FALSE(data.log.qso_table.allocated());
    EXPECT_EQ(state_file_writes(), 0);
}

TEST_F(CheckFilesTest, TablesTooLargeForTheMemoryAreReportedNotCrashed) {
    // About 300 GB of contact rows: more than this machine has, so the tables are refused
    // before they are tried, also where the system would promise any amount of memory.
    data.log.capacities.qso_capacity = std::numeric_limits<int32_t>::max();
    const int code = expect_process_end([&] { check_files(); });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_TRUE(toolkit.boxes()[0].text.contains(u"(007)"_s))
        << toolkit.boxes()[0].text.toStdString();
    EXPECT_FALSE(data.log.qso_table.allocated());
    EXPECT_EQ(toolkit.label2_history().last(), u"step 0"_s);
}

} // namespace
} // namespace ruskel::testing
