// SPDX-License-Identifier: MIT
#include "app/city_search_steps.h"

#include "app/reference_tables.h"
#include "app_test_support.h"
#include "citycode/city_test_master.h"
#include "conditions/date_rules.h"
#include "settings/fonts_and_marks.h"

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class CitySearchStepsTest : public AppFixture {
protected:
    CitySearchStepsTest() {
        fill_reference_tables(data.settings.refs);
        data.settings.marks = default_status_marks();
        data.search.conditions = default_search_conditions(u"2024-05-07");
        data.cities.master = test_master.master;
        data.cities.city_status_text = test_master.city_status_text;
        data.log.capacities = test_master.capacities;
        data.cities.city_work_table.allocate(data.log.capacities.city_capacity);
        data.search.city_hits.city_hit_index.allocate(data.log.capacities.city_hit_capacity());
        data.settings.paths.cfg_path = u"/home/op/RUSKEL.CFG"_s;
    }
    static QStringList texts(const Result<CityResultDisplay>& display) {
        QStringList lines;
        if (display)
            for (const CityResultLine& line : display->lines)
                lines.append(line.text.mid(3, 6).trimmed());
        return lines;
    }
    QStringList boxes() const {
        QStringList texts;
        for (const RecordedBox& box : toolkit.boxes()) {
            EXPECT_EQ(box.buttons, BoxButtons::Ok);
            EXPECT_EQ(box.caption, data.settings.title_short);
            texts.append(box.text);
        }
        return texts;
    }

    TestMaster test_master;
};

TEST_F(CitySearchStepsTest, CodeSearchRunsInsideTheProgressWindow) {
    const auto display = search_disp_code(data, toolkit, u"０１##"_s);
    EXPECT_EQ(texts(display), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s}));
    EXPECT_EQ(data.search.city_hits.city_hit_count, 4);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(toolkit.load_count(5), 1);
    EXPECT_FALSE(toolkit.window_loaded(5));
    EXPECT_EQ(toolkit.label2_history().first(), QString());
    EXPECT_EQ(toolkit.events().first(), u"load 5"_s);
    EXPECT_EQ(toolkit.events().last(), u"close 5"_s);
}

TEST_F(CitySearchStepsTest, MessagesLeaveTheListAndSayWhatToType) {
    ASSERT_TRUE(search_disp_code(data, toolkit, u"01*"_s).ok());
    ASSERT_EQ(data.search.city_hits.city_hit_count, 9);

    const Result<CityResultDisplay> empty = search_disp_code(data, toolkit, QString());
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(empty.message_number(), 421);
    EXPECT_EQ(data.search.city_hits.city_hit_count, 9); // (421) keeps the hits
    const Result<CityResultDisplay> full_width = search_adrs_area(data, toolkit, u"８"_s);
    EXPECT_FALSE(full_width.ok());
    EXPECT_EQ(full_width.message_number(), 438);
    EXPECT_EQ(data.search.city_hits.city_hit_count, 0); // the area search reset it first
    EXPECT_FALSE(search_adrs_area(data, toolkit, u"x"_s).ok());
    EXPECT_EQ(boxes(), (QStringList{u"検索文字列が設定されていません。(421)"_s,
                                    u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s,
                                    u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s}));
    EXPECT_EQ(toolkit.load_count(5), 1); // no progress window for a message
}

TEST_F(CitySearchStepsTest, AreaSearchReadsTheFirstDigitOnly) {
    data.search.conditions.city_class = {1, 0, 0, 0, 0};
    const QStringList cities{u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s};
    EXPECT_EQ(texts(search_adrs_area(data, toolkit, u"8"_s)), cities);
    EXPECT_EQ(texts(search_adrs_area(data, toolkit, u"8xyz"_s)), cities);
    EXPECT_EQ(texts(search_adrs_area(data, toolkit, u"1"_s)), QStringList{u"1002"_s});
}

TEST_F(CitySearchStepsTest, PrefectureSearchFallsBackToTheSavedAndTheDefaultPrefecture) {
    data.search.pref_index = 0;
    EXPECT_EQ(texts(search_adrs_pref(data, toolkit, std::nullopt)),
              (QStringList{u"1002"_s, u"100101"_s}));
    data.search.pref_index = 1;
    data.search.reading_initial = u"あ"_s;
    EXPECT_EQ(texts(search_adrs_pref(data, toolkit, std::nullopt)), QStringList{u"0104"_s});
    const int loads = toolkit.load_count(5);
    const Result<CityResultDisplay> beyond = search_adrs_pref(data, toolkit, 47); // prefecture 48
    EXPECT_FALSE(beyond.ok());
    EXPECT_TRUE(beyond.message().isEmpty());
    EXPECT_EQ(toolkit.load_count(5), loads);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(CitySearchStepsTest, OverflowIsShownWhileTheProgressWindowIsUpAndTheHitsStay) {
    data.search.city_hits.city_hit_index.allocate(3);
    const auto display = search_disp_code(data, toolkit, u"01*"_s);
    EXPECT_EQ(texts(display), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s}));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(
        boxes()[0],
        u"検索一致ﾃﾞｰﾀ数が最大処理個数[3]を超えています。(411)\r\n環境設定ﾌｧｲﾙ[/home/op/RUSKEL.CFG]の設定値を変更して下さい。(462)\r\n"_s);
    const QStringList events = toolkit.events();
    EXPECT_LT(events.indexOf(u"load 5"_s), events.indexOf(u"box"_s));
    EXPECT_LT(events.indexOf(u"box"_s), events.indexOf(u"close 5"_s));
}

} // namespace
} // namespace ruskel::testing
