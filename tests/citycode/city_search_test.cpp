// SPDX-License-Identifier: MIT
#include "citycode/city_search.h"

#include "city_test_master.h"

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Runs the code, prefecture and area searches against a small master list and compares the codes
// they report, in order, with expected lists. Each search writes master indexes into a shared hit
// list together with a count, and the tests turn those indexes back into codes through the master.
// The fixture's filter narrows the candidates and keeps its settings from one search to the next
// within a test. Further tests cover a hit list that fills up and the reading of prefecture
// choices and area keywords.
class CitySearchTest : public ::testing::Test {
protected:
    // The hit list needs its storage before the first search writes to it; one test later replaces
    // it with a list of five to force an overflow.
    CitySearchTest() { hits.city_hit_index.allocate(master.capacities.city_hit_capacity()); }
    QStringList found() const { return master.codes_of(hits.city_hit_index, hits.city_hit_count); }
    // Turns the typed keyword into a pattern, searches with the fixture's current filter and
    // returns the codes hit. An overflow fails the test here, so a truncated list can't pass for a
    // complete result.
    QStringList by_code(const QString& keyword) {
        const CityScanResult r = search_adrs_code(city_code_pattern(keyword), master.master, filter,
                                                  hits, u"RUSKEL.CFG"_s);
        EXPECT_FALSE(r.overflowed());
        return found();
    }

    TestMaster master;
    CityFilter filter;
    CityHitList hits;
};

TEST_F(CitySearchTest, CodeSearchListsTheKindsInClassOrderAndMatchesTheWholeCode) {
    // The master mixes its kinds, with county 01001 ahead of city 0103, yet hits come out as
    // cities, county, wards, town, village. Within a kind the master's order stays.
    const QStringList all_hokkaido{u"0101"_s,   u"0102"_s,   u"0103"_s,   u"0104"_s,  u"01001"_s,
                                   u"010101"_s, u"010110"_s, u"01001A"_s, u"01001B"_s};
    const std::vector<std::pair<QString, QStringList>> cases{
        {u"01*"_s, all_hokkaido},
        {u"０１＊"_s, all_hokkaido},
        {u"01##"_s, {u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s}},
        {u"01001a"_s, {u"01001A"_s}},
        {u"0101"_s, {u"0101"_s}},
        {u"*0?"_s,
         {u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s, u"1002"_s, u"01001"_s, u"010101"_s,
          u"100101"_s}},
        {u"??01*"_s, {u"0101"_s, u"010101"_s, u"010110"_s, u"100101"_s}},
        {u"0101#"_s, {}},
    };
    for (const auto& [keyword, codes] : cases)
        EXPECT_EQ(by_code(keyword), codes) << keyword.toStdString();
}

// A master whose town letters are written small: the code search takes them in either case.
TEST(CityCodeSearch, CodeLettersInEitherCaseMatch) {
    TestMaster master({
        {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
        {u"01001a"_s, u"北海道石狩郡当別町"_s, {}, '7', u"と"_s, '8'},
        {u"01001B"_s, u"北海道石狩郡新篠津村"_s, {}, '8', u"し"_s, '8'},
    });
    CityHitList hits;
    hits.city_hit_index.allocate(master.capacities.city_hit_capacity());
    // Hits are reported in the master's own spelling, so searching 01001A gives 01001a. The county
    // 01001 is not a hit for "01001?" because ? must take a character.
    const std::vector<std::pair<QString, QStringList>> cases{
        {u"01001a"_s, {u"01001a"_s}},
        {u"01001A"_s, {u"01001a"_s}},
        {u"01001[A-B]"_s, {u"01001a"_s, u"01001B"_s}},
        {u"01001?"_s, {u"01001a"_s, u"01001B"_s}},
        {u"01001b"_s, {u"01001B"_s}},
        {u"01001C"_s, {}},
    };
    for (const auto& [keyword, codes] : cases) {
        SCOPED_TRACE(keyword.toStdString());
        const CityScanResult r = search_adrs_code(city_code_pattern(keyword), master.master,
                                                  CityFilter(), hits, u"RUSKEL.CFG"_s);
        EXPECT_FALSE(r.overflowed());
        EXPECT_EQ(master.codes_of(hits.city_hit_index, hits.city_hit_count), codes);
    }
}

TEST_F(CitySearchTest, TheTownAndVillageClassesChooseOneOfTheirThreeLists) {
    struct Case {
        std::array<int16_t, 5> classes;
        QStringList codes;
    };
    // The five flags stand for city, county, ward, town and village in that order, as the last two
    // rows show for the first three.
    const std::vector<Case> cases{
        {{0, 0, 0, 1, 1}, {u"01001A"_s, u"01001B"_s}}, // list 町村
        {{0, 0, 0, 1, 0}, {u"01001A"_s}},              // list 町
        {{0, 0, 0, 0, 1}, {u"01001B"_s}},              // list 村
        {{0, 0, 0, 0, 0}, {}},
        {{0, 0, 0, 1, 2}, {u"01001A"_s}}, // only 1 counts as set
        {{1, 0, 1, 0, 0}, {u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s, u"010101"_s, u"010110"_s}},
        {{0, 1, 0, 0, 0}, {u"01001"_s}},
    };
    for (const Case& c : cases) {
        filter.city_class = c.classes;
        EXPECT_EQ(by_code(u"01*"_s), c.codes) << c.classes[3] << c.classes[4];
    }
}

TEST_F(CitySearchTest, DeletedAndReadingFiltersNarrowEveryCandidate) {
    struct Case {
        DeletedCitySelect deleted;
        QString reading;
        QStringList codes;
    };
    // Four digits in the pattern leave just the four cities, so each row shows the filters alone.
    // The reading 全読 and an empty reading both leave the list unnarrowed. Deleted together with あ
    // gives nothing, since 0103 is deleted but reads む, and 0104 reads あ but is not deleted.
    const std::vector<Case> cases{
        {DeletedCitySelect::all, u"全読"_s, {u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s}},
        {DeletedCitySelect::all, QString(), {u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s}},
        {DeletedCitySelect::valid, QString(), {u"0101"_s, u"0102"_s, u"0104"_s}},
        {DeletedCitySelect::deleted, QString(), {u"0103"_s}},
        {choice_of_number<DeletedCitySelect>(4), QString(), {}},
        {DeletedCitySelect::all, u"あ"_s, {u"0104"_s}},
        {DeletedCitySelect::all, u"ア"_s, {}}, // katakana is not hiragana
        {DeletedCitySelect::deleted, u"あ"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_number(c.deleted));
        SCOPED_TRACE(c.reading.toStdString());
        filter.deleted_city_select = c.deleted;
        filter.reading_initial = c.reading;
        EXPECT_EQ(by_code(u"01##"_s), c.codes);
    }
}

TEST_F(CitySearchTest, PrefectureAndAreaSearchesSelectByTheirColumn) {
    // Only the city flag is set, so the county, wards, town and village of area 8 stay out.
    filter.city_class = {1, 0, 0, 0, 0};
    EXPECT_FALSE(search_area_entries(8, master.master, filter, hits, u"c"_s).overflowed());
    EXPECT_EQ(found(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s}));
    filter.city_class = {1, 1, 1, 1, 1};
    EXPECT_FALSE(search_pref_entries(10, master.master, filter, hits, u"c"_s).overflowed());
    EXPECT_EQ(found(), (QStringList{u"1002"_s, u"100101"_s}));
    // The area scan adds to the count; the area search resets it before the keyword check.
    hits.city_hit_count = 0;
    // No entry of this master has area 5, so the count must stay at the zero set above.
    EXPECT_FALSE(search_area_entries(5, master.master, filter, hits, u"c"_s).overflowed());
    EXPECT_EQ(hits.city_hit_count, 0);
}

TEST_F(CitySearchTest, AFullHitListStopsTheSearchWithTheMessageOfItsList) {
    // Nine entries match 01*, so a list of five fills with the four cities and the county, and the
    // next match overflows. Those five hits stay readable afterwards.
    hits.city_hit_index.allocate(5);
    const CityScanResult r =
        search_adrs_code(u"01*"_s, master.master, filter, hits, u"/home/op/RUSKEL.CFG"_s);
    EXPECT_EQ(
        r.overflow_message,
        u"検索一致ﾃﾞｰﾀ数が最大処理個数[5]を超えています。(413)\r\n環境設定ﾌｧｲﾙ[/home/op/RUSKEL.CFG]の設定値を変更して下さい。(462)\r\n"_s);
    EXPECT_EQ(found(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"0104"_s, u"01001"_s}));

    const struct {
        CitySearchMethod search;
        QString number;
    } searches[] = {{CitySearchMethod::by_pref, u"(453)"_s},
                    {CitySearchMethod::by_area, u"(433)"_s}};
    for (const auto& s : searches) {
        // The area scan adds to the count, so each pass has to start from zero for the final five
        // to show that this search filled the list.
        hits.city_hit_count = 0;
        const CityScanResult again =
            s.search == CitySearchMethod::by_pref
                ? search_pref_entries(1, master.master, filter, hits, u"c"_s)
                : search_area_entries(8, master.master, filter, hits, u"c"_s);
        EXPECT_TRUE(again.overflow_message.contains(s.number)) << s.number.toStdString();
        EXPECT_EQ(hits.city_hit_count, 5);
    }
}

TEST(CityKeywords, PrefectureChoiceAndAreaDigit) {
    // Without a list choice, the second argument is used if it lies in 1 to 47; 0 and 48 fall back
    // to the third.
    EXPECT_EQ(pref_to_search(std::nullopt, 0, 10), 10);
    EXPECT_EQ(pref_to_search(std::nullopt, 48, 10), 10);
    EXPECT_EQ(pref_to_search(std::nullopt, 13, 10), 13);
    // A list choice counts from zero and wins over the other two arguments, so 0 gives prefecture
    // 1 and 46 gives 47.
    EXPECT_EQ(pref_to_search(0, 13, 10), 1);
    EXPECT_EQ(pref_to_search(46, 13, 10), 47);
    EXPECT_EQ(pref_to_search(47, 13, 10), 48); // beyond the list: nothing is searched

    // Only the first character decides: "8xyz" gives 8, while a leading blank or a full-width
    // digit is refused.
    const std::vector<std::pair<QString, std::optional<int16_t>>> areas{{u"8"_s, 8},
                                                                        {u"8xyz"_s, 8},
                                                                        {u"0"_s, 0},
                                                                        {u"８"_s, std::nullopt},
                                                                        {u"x"_s, std::nullopt},
                                                                        {QString(), std::nullopt},
                                                                        {u" 8"_s, std::nullopt}};
    for (const auto& [keyword, area] : areas) {
        const Result<int16_t> found = area_of_keyword(keyword);
        // The value is read only after ok(), and a refused keyword becomes nullopt, which keeps it
        // distinct from the valid area 0.
        EXPECT_EQ(found.ok() ? std::optional<int16_t>(found.value()) : std::nullopt, area)
            << keyword.toStdString();
        EXPECT_EQ(found.message_number(), area ? 0 : 438) << keyword.toStdString();
    }
}

} // namespace
} // namespace ruskel::testing
