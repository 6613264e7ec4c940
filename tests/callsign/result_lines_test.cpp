// SPDX-License-Identifier: MIT
#include "callsign/result_lines.h"

#include "support/contact_builder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using test::Qso;

// Shared by the line and detail tests below, so changing a field here shifts the expected texts of
// both. Fields not set here keep the builder's defaults: the "599", "579", "CW" and "TARO" that
// the detail test expects come from Qso itself.
const QsoRecord sample = Qso()
                             .call(u"JA1ABC")
                             .portable(u"/1")
                             .code(u"100110")
                             .grid_locator(u"PM95VQ")
                             .freq(u"7.050")
                             .date(u"02-06-15")
                             .time(u"12:34J")
                             .qsl_sent(u"J")
                             .qsl_rcvd(u"*");

TEST(ResultLine, FixedColumns) {
    const struct {
        int32_t k;
        int16_t item;
        // The number takes 5 columns and a blank, the call 7 with the portable suffix directly
        // after it, so the date starts at offset 18, the frequency at 34, the code or locator at
        // 42 and the two QSL marks at 50 and 52.
        QString line;
    } cases[] = {
        {1, 1, u"    1 JA1ABC /1   02-06-15 12:34J 7.050   100110  J *"_s},
        {1, 3, u"    1 JA1ABC /1   02-06-15 12:34J 7.050   PM95VQ  J *"_s}, // G.L. for item 3
        {32767, 2, u"32767 JA1ABC /1   02-06-15 12:34J 7.050   100110  J *"_s},
        {99999, 5, u"99999 JA1ABC /1   02-06-15 12:34J 7.050   100110  J *"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const QString line = result_line(c.k, sample, choice_of_number<SearchItem>(c.item));
        EXPECT_EQ(line, c.line);
        // Measures the line apart from the literal, so a blank lost at the end of both would still
        // be noticed.
        EXPECT_EQ(line.size(), 53);
    }
}

TEST(ResultLine, BlankFieldsKeepTheirColumns) {
    // Date and time come from the builder's defaults. The 7-character call fills its column, and
    // the missing suffix still leaves its blanks before the date.
    const QsoRecord bare =
        Qso().call(u"JA1ABCD").code(u"").freq(u"1294.0").qsl_sent(u"").qsl_rcvd(u"");
    const QString line = result_line(12, bare, SearchItem::call);
    // The 13 blanks after the frequency stand for the code and both QSL marks; the line is padded
    // to its full width, not trimmed.
    EXPECT_EQ(line, u"   12 JA1ABCD     02-06-15 12:34J 1294.0             "_s);
    EXPECT_EQ(line.size(), 53);
}

// Indexes beyond 99999 are never cut; with the width for the whole log every line keeps its
// columns and the lines stay in ascending text order.
TEST(ResultLine, IndexesBeyondFiveDigits) {
    // Five digits is the least width; a larger log takes as many as its highest index has, six for
    // 300000.
    EXPECT_EQ(result_number_width_for(32767), 5);
    EXPECT_EQ(result_number_width_for(99999), 5);
    EXPECT_EQ(result_number_width_for(300000), 6);

    // Without a width argument the number outgrows its five columns and pushes the rest of the
    // line one to the right.
    EXPECT_TRUE(result_line(123456, sample, SearchItem::call).startsWith(u"123456 JA1ABC"_s));
    const int width = result_number_width_for(300000);
    // Padded to six, 99999 becomes " 99999", and a blank sorts before "1". Unpadded, "99999" would
    // sort after "100000".
    const QString first = result_line(99999, sample, SearchItem::call, width);
    const QString second = result_line(100000, sample, SearchItem::call, width);
    EXPECT_EQ(first.size(), 54);
    EXPECT_EQ(second.size(), 54);
    EXPECT_LT(first, second);
    EXPECT_EQ(column_header(SearchItem::call, width).size(), 54);
    // Header and lines must get the same width: at six digits both the heading and the call start
    // at offset 7.
    EXPECT_EQ(column_header(SearchItem::call, width).indexOf(u"CALLSIGN"_s),
              first.indexOf(u"JA1ABC"_s));
}

TEST(ColumnHeader, GridLocatorOnlyForItemThree) {
    const QString code = u"  No. CALLSIGN      DATE    TIME   FREQ.   CODE   S R"_s;
    const QString grid = u"  No. CALLSIGN      DATE    TIME   FREQ.   G.L.   S R"_s;
    // Item 0 is among them: a number that names no search item still gets the CODE heading.
    for (int16_t item : {0, 1, 2, 4, 5})
        EXPECT_EQ(column_header(choice_of_number<SearchItem>(item)), code) << item;
    EXPECT_EQ(column_header(SearchItem::grid_locator), grid);
    EXPECT_EQ(code.size(), 53);
}

TEST(CallsignMessages, Texts) {
    EXPECT_EQ(no_match_line(), u"一致するコールサインは見つかりませんでした。"_s);
    EXPECT_EQ(no_match_message(), u"検索条件を見直して下さい。"_s);
    EXPECT_EQ(count_message(12, false), u"12件の交信データが見つかりました。"_s);
    // The flag adds the second line after a CR LF; the count is above the 16-bit range.
    EXPECT_EQ(count_message(40000, true),
              u"40000件の交信データが見つかりました。\r\nｺｰﾙｻｲﾝをｸﾘｯｸすると詳細表示します。"_s);
    // The marker is looked up in the message itself, so the two texts must be changed together.
    EXPECT_TRUE(count_message(1, true).contains(count_message_marker()));
    EXPECT_EQ(start_hint(), u"keywordを入力して下さい。\r\n"
                            u"     ?:任意の1文字        *:任意の数の文字\r\n"
                            u"     #:任意の1文字の数値\r\n"_s);
    EXPECT_EQ(condition_hint(), u"検索条件を変更した場合は検索ボタンを\r\n"
                                u"クリックして検索結果を更新して下さい。"_s);
}

TEST(ItemName, EachSearchItem) {
    // Indexed by item number: 0 and 6 lie just outside the named items and give an empty name.
    const QString names[] = {u""_s,       u"CALL"_s, u"都市Code"_s, u"G.L."_s,
                             u"周波数"_s, u"名前"_s, u""_s};
    for (int16_t item = 0; item <= 6; ++item)
        EXPECT_EQ(item_name(choice_of_number<SearchItem>(item)), names[item]) << item;
    // Checked apart from the loop because -1 cannot index the array.
    EXPECT_EQ(item_name(choice_of_number<SearchItem>(-1)), QString());
}

TEST(CallsignWindowCaption, ShowsTheModeCondition) {
    EXPECT_EQ(callsign_window_caption(u"Ruskel Browser / RUSKEL.EXE Ver.1.4a", u"全ﾓｰﾄﾞ"),
              u"コールサイン検索　[ Ruskel Browser / RUSKEL.EXE Ver.1.4a] 【全ﾓｰﾄﾞ】"_s);
    // An empty mode condition keeps its brackets.
    EXPECT_EQ(callsign_window_caption(u"T", u""), u"コールサイン検索　[ T] 【】"_s);
}

TEST(DetailTexts, CallWithPortableAndTrimmedValues) {
    // The city text goes to element 10 and the two remarks to 12 and 13. Blanks are cut at the
    // ends only, so the one inside the city text stays.
    const auto texts = detail_texts(sample, u" 東京都 港区 ", u"  remarks one", u"");
    const QString expected[16] = {u"JA1ABC /1"_s,   u"02-06-15"_s, u"12:34J"_s,      u"599"_s,
                                  u"579"_s,         u"7.050"_s,    u"CW"_s,          u"100110"_s,
                                  u"PM95VQ"_s,      u"TARO"_s,     u"東京都 港区"_s, u"J"_s,
                                  u"remarks one"_s, u""_s,         u"J"_s,           u"*"_s};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(texts[i], expected[i]) << "detail_text " << i + 1;
}

TEST(DetailTexts, CallsignCases) {
    // The call is padded to 7 characters before the suffix is added, so "JA1A" gets three blanks
    // before "/100". With no suffix the padding is trimmed away again.
    const struct {
        QString call;
        QString portable;
        QString shown;
    } cases[] = {
        {u"JA1ABC"_s, u"/1"_s, u"JA1ABC /1"_s},  // a 6-character call keeps its blank
        {u"JA1ABCD"_s, u"/P"_s, u"JA1ABCD/P"_s}, // a 7-character call has none
        {u"JA1ABC"_s, u""_s, u"JA1ABC"_s},       // no portable suffix: the call alone
        {u"JA1A"_s, u"/100"_s, u"JA1A   /100"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const QsoRecord qso = Qso().call(c.call).portable(c.portable);
        EXPECT_EQ(detail_texts(qso, {}, {}, {})[0], c.shown);
    }
}

// Only half-width blanks are removed, as the HAMLOG fields are decoded; a full-width blank is
// part of the text.
TEST(DetailTexts, FullWidthBlanksStay) {
    EXPECT_EQ(detail_texts(sample, u"　東京　", {}, {})[10], u"　東京　"_s);
}

} // namespace
} // namespace ruskel
