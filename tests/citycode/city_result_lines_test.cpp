// SPDX-License-Identifier: MIT
#include "citycode/city_result_lines.h"

#include "city_test_master.h"
#include "conditions/date_rules.h"
#include "support/contact_builder.h"
#include "text/cp932.h"

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

using test::Qso;

const QString marks1 = u"×□■◇"_s;
const QString marks2 = u"×○●◇"_s;

class CityResultTest : public ::testing::Test {
protected:
    CityResultTest() {
        work.allocate(master.capacities.city_capacity);
        hits.city_hit_index.allocate(master.capacities.city_hit_capacity());
    }
    void build(const std::vector<QsoRecord>& rows) {
        const QsoTable table = test::make_table(rows);
        RecordingFeedback feedback;
        ContactTargets targets;
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      targets, feedback);
    }
    QString mark(int16_t selection, const QString& code, const QString& marks = marks1) const {
        const int16_t k = master.index_of(code);
        return city_status_mark(selection, work[k], master.city_status_text[k],
                                conditions.mode_filter, marks);
    }
    void hit(std::initializer_list<QString> codes) {
        hits.city_hit_count = 0;
        for (const QString& code : codes)
            hits.city_hit_index[++hits.city_hit_count] = master.index_of(code);
    }
    CityResultDisplay display() const {
        return adrs_disp_result(hits, master.master, work, master.city_status_text, conditions,
                                marks1, marks2);
    }

    TestMaster master;
    SearchConditions conditions = default_search_conditions(u"2024-05-07");
    CityWorkTable work;
    CityHitList hits;
};

TEST_F(CityResultTest, MarkRuleForEachColumnSelection) {
    build({Qso().code(u"0101").freq(u"14.195").qsl_rcvd(u"*").mode(u"CW"),
           Qso().code(u"0101").freq(u"50.2").qsl_rcvd(u" ").mode(u"SSB")});
    struct Case {
        int16_t selection;
        QString mode_filter;
        QString mark;
    };
    const std::vector<Case> cases{
        {5, u"全ﾓｰﾄﾞ"_s, u"■"_s},  // confirmed on 14M
        {10, u"全ﾓｰﾄﾞ"_s, u"□"_s}, // worked on 50M
        {3, u"全ﾓｰﾄﾞ"_s, u"×"_s},  // not worked on 7M
        {16, u"全ﾓｰﾄﾞ"_s, u"■"_s}, // all bands
        {17, u"全ﾓｰﾄﾞ"_s, u"◇"_s}, // frame column
        {18, u"全ﾓｰﾄﾞ"_s, QString()},
        {0, u"全ﾓｰﾄﾞ"_s, QString()},
        {10, QString(), u"□"_s},
        {10, u"SSB"_s, u"□"_s},
        {5, u"FM"_s, u"×"_s},   // the code was never worked in FM
        {10, u"ssb"_s, u"□"_s}, // the mode's letters in either case
        {10, u"sb"_s, u"□"_s},
        {10, u"ＳＳＢ"_s, u"×"_s}, // full-width letters are other
                                   // characters
        {17, u"FM"_s, u"◇"_s},
    };
    for (const Case& c : cases) {
        conditions.mode_filter = c.mode_filter;
        EXPECT_EQ(mark(c.selection, u"0101"_s), c.mark)
            << c.selection << " " << c.mode_filter.toStdString();
    }
}

TEST_F(CityResultTest, ModeFilterLooksAtTheModesOfTheCodeOverAllBands) {
    // Worked on 7M only in SSB: in CW the column shows "not worked", although the band is.
    build({Qso().code(u"0102").freq(u"7.050").mode(u"SSB").qsl_rcvd(u" "),
           Qso().code(u"0102").freq(u"14.1").mode(u"CW").qsl_rcvd(u" ")});
    conditions.mode_filter = u"CW"_s;
    EXPECT_EQ(mark(3, u"0102"_s), u"□"_s); // CW was worked on another band
    build({Qso().code(u"0102").freq(u"7.050").mode(u"SSB").qsl_rcvd(u" ")});
    EXPECT_EQ(mark(3, u"0102"_s), u"×"_s);
}

TEST_F(CityResultTest, ModesLoggedInSmallLettersMatchTheFilter) {
    build({Qso().code(u"0101").freq(u"7.050").mode(u"cw").qsl_rcvd(u" "),
           Qso().code(u"0101").freq(u"14.1").mode(u"Ft8").qsl_rcvd(u"*")});
    const std::vector<std::pair<QString, QString>> cases{
        {u"CW"_s, u"□"_s}, {u"cw"_s, u"□"_s}, {u"FT8"_s, u"□"_s}, {u"ssb"_s, u"×"_s}};
    for (const auto& [filter, expected] : cases) {
        conditions.mode_filter = filter;
        EXPECT_EQ(mark(3, u"0101"_s), expected) << filter.toStdString();
    }
    conditions.mode_filter = u"ft8"_s;
    EXPECT_EQ(mark(5, u"0101"_s), u"■"_s);
}

TEST_F(CityResultTest, DefaultColumnsShowConfirmedThenWorked) {
    build({Qso().code(u"0101").freq(u"14.195").qsl_rcvd(u"*"),
           Qso().code(u"0101").freq(u"50.2").qsl_rcvd(u" ")});
    hit({u"0101"_s});
    const CityResultDisplay d = display();
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_TRUE(d.lines[0].text.startsWith(u"■○ 0101"_s)) << d.lines[0].text.toStdString();
    EXPECT_EQ(d.lines[0].item, master.index_of(u"0101"_s));
    EXPECT_EQ(d.header_label, u"全周波数\r\n│┌50M"_s);
    EXPECT_EQ(d.count_label,
              u"1件のデータが見つかりました。\r\nﾃﾞｰﾀをﾀﾞﾌﾞﾙｸﾘｯｸするとｺｰﾙｻｲﾝを検索します。"_s);
}

TEST_F(CityResultTest, LineHoldsCodeDeletedMarkNameAndReadingInFixedColumns) {
    TestMaster ten({{u"0101"_s, u"北海道札幌市中央北区東西町"_s, {}, '4', u"あ"_s, '8'},
                    {u"0103"_s, u"北海道室蘭市"_s, u"＊"_s, '4', u"む"_s, '8'}});
    const CityWorkRow blank;
    const QString line =
        city_result_line(1, ten.master, blank, QString(), conditions, marks1, marks2);
    EXPECT_EQ(line, u"××"_s + u" "_s + u"0101  "_s + u" "_s + u"  "_s + u"札幌市中央北区東西町"_s +
                        QString(8, u' ') + u" "_s + u"あ"_s);
    EXPECT_EQ(cp932_width(line), 4 + 1 + 6 + 1 + 2 + 28 + 1 + 2);
    const QString deleted =
        city_result_line(2, ten.master, blank, QString(), conditions, marks1, marks2);
    EXPECT_EQ(deleted, u"×× 0103   ＊室蘭市"_s + QString(22, u' ') + u" む"_s);
}

TEST_F(CityResultTest, LinesFollowTheHitOrderAndLeaveOutHiddenColumns) {
    build({Qso().code(u"0102").freq(u"7.050").qsl_rcvd(u" ")});
    hit({u"0102"_s, u"0101"_s});
    conditions.band_digit1 = 18;
    conditions.band_digit2 = 16;
    CityResultDisplay d = display();
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_TRUE(d.lines[0].text.startsWith(u"○ 0102"_s));
    EXPECT_TRUE(d.lines[1].text.startsWith(u"× 0101"_s));
    EXPECT_EQ(d.header_label, u"\r\n┌全周波数"_s);
    conditions.band_digit1 = 17;
    conditions.band_digit2 = 0;
    d = display();
    EXPECT_TRUE(d.lines[0].text.startsWith(u"◇ 0102"_s));
    EXPECT_TRUE(d.lines[1].text.startsWith(u"◇ 0101"_s));
}

TEST_F(CityResultTest, NoHitsGiveTheNoMatchLineAndStillSetTheHeader) {
    hits.city_hit_count = 0;
    const CityResultDisplay d = display();
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].text, u"一致する都市Codeは見つかりませんでした。"_s);
    EXPECT_EQ(d.lines[0].item, -1);
    EXPECT_EQ(d.count_label, u"検索条件を見直して下さい。"_s);
    EXPECT_EQ(d.header_label, u"全周波数\r\n│┌50M"_s);
}

TEST(SetFreqTitle, HeaderFromTheTwoSelections) {
    struct Case {
        int16_t band1;
        int16_t band2;
        QString header;
    };
    const std::vector<Case> cases{
        {16, 10, u"全周波数\r\n│┌50M"_s}, {10, 16, u"50M\r\n│┌全周波"_s},
        {18, 16, u"\r\n┌全周波数"_s},     {17, 18, u"\r\n┌空欄"_s},
        {1, 15, u"1.9M\r\n│┌5.6G"_s},     {0, 18, QString()},
        {18, 13, u"\r\n┌1.2G"_s},         {12, 17, u"430M\r\n│┌空欄"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set_freq_title(c.band1, c.band2, 1), c.header) << c.band1 << "/" << c.band2;
    EXPECT_EQ(set_freq_title(16, 10, 0), std::nullopt);
    EXPECT_EQ(set_freq_title_sub1(2), u"3.5M"_s);
    EXPECT_EQ(set_freq_title_sub1(19), QString());
}

} // namespace
} // namespace ruskel::testing
