// SPDX-License-Identifier: MIT
#pragma once
// A small master list for the city-code tests, written by the fixture writer and read back by
// the master reader, so the kind lists and prefecture ranges are the program's own.

#include "fixture/hamlog_fixture.h"
#include "hamlog/capacities.h"
#include "hamlog/loaders.h"
#include "hamlog/recording_feedback.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

namespace ruskel::testing {

// In master order: four cities of Hokkaido (0103 deleted, 0104 read あ), a county, two wards of
// Sapporo, a town and a village of the county, and a city and a ward of Tokyo (area 1).
inline std::vector<fixture::CityFixture> test_cities() {
    using namespace Qt::StringLiterals;
    return {
        {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
        {u"0102"_s, u"北海道函館市"_s, {}, '4', u"は"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
        {u"010101"_s, u"札幌市中央区"_s, {}, '6', u"ち"_s, '8'},
        {u"01001A"_s, u"北海道石狩郡当別町"_s, {}, '7', u"と"_s, '8'},
        {u"0103"_s, u"北海道室蘭市"_s, u"＊"_s, '4', u"む"_s, '8'},
        {u"010110"_s, u"札幌市清田区"_s, {}, '6', u"き"_s, '8'},
        {u"01001B"_s, u"北海道石狩郡新篠津村"_s, {}, '8', u"し"_s, '8'},
        {u"0104"_s, u"北海道旭川市"_s, {}, '4', u"あ"_s, '8'},
        {u"1002"_s, u"東京都八王子市"_s, {}, '4', u"は"_s, '1'},
        {u"100101"_s, u"東京都千代田区"_s, {}, '6', u"ち"_s, '1'},
    };
}

// The master read from cities, with its status texts, at the default capacities.
struct TestMaster {
    explicit TestMaster(const std::vector<fixture::CityFixture>& cities = test_cities()) {
        EXPECT_TRUE(settle_capacities(capacities).ok());
        folder.write(QStringLiteral("HAMLOG.MAS"), fixture::build_master(cities));
        RecordingFeedback feedback;
        const Result<> result = read_mas(folder.file(QStringLiteral("HAMLOG.MAS")), capacities,
                                         master, city_status_text, feedback);
        EXPECT_TRUE(result.ok()) << result.message().toStdString();
    }
    // The master index of a code, 0 when it is not in the list.
    int16_t index_of(const QString& code) const {
        for (int32_t m = 1; m <= master.city_count; ++m)
            if (master.city_code[m] == code)
                return static_cast<int16_t>(m);
        ADD_FAILURE() << "no master entry " << code.toStdString();
        return 0;
    }
    QStringList codes_of(const OneBased<int16_t>& indexes, int16_t count) const {
        QStringList codes;
        for (int16_t i = 1; i <= count; ++i)
            codes.append(master.city_code[indexes[i]]);
        return codes;
    }

    TempFolder folder;
    Capacities capacities;
    MasterTable master;
    OneBased<QString> city_status_text;
};

} // namespace ruskel::testing
