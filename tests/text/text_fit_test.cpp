// SPDX-License-Identifier: MIT
#include "text/cp932.h"
#include "text/text_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

std::string shown(const QString& text) {
    return text.toStdString();
}

struct FitCase {
    QString text;
    int width;
    QString expected;
};

TEST(FixWidth, FitsToExactlyTheWidthInBytes) {
    const FitCase cases[] = {
        {u"ABC"_s, 5, u"ABC  "_s},
        {u"ABC"_s, -5, u"  ABC"_s},
        {u"ABCDEF"_s, 3, u"ABC"_s},
        {u"ABCDEF"_s, -3, u"DEF"_s},
        {u"ABC"_s, 3, u"ABC"_s},
        {u"ABC"_s, -3, u"ABC"_s},
        {u"ABC"_s, 0, QString()},
        {QString(), 3, u"   "_s},
        {QString(), -2, u"  "_s},
        {u" A "_s, 4, u" A  "_s},
        {u"東京"_s, 6, u"東京  "_s},
        {u"東京"_s, -6, u"  東京"_s},
        {u"ｱｲ東"_s, 4, u"ｱｲ東"_s},
        {u"0101"_s, 6, u"0101  "_s},
        // A cut through a double-byte character leaves a blank in place of the remaining half.
        {u"東京都"_s, 5, u"東京 "_s},
        {u"東京都"_s, -5, u" 京都"_s},
        {u"A東"_s, 2, u"A "_s},
        {u"東A"_s, -2, u" A"_s},
        {u"東"_s, 1, u" "_s},
        {u"東"_s, -1, u" "_s},
        // A character outside code page 932 counts as its one-byte substitute.
        {u"A\U0001F600B"_s, 2, u"A\U0001F600"_s},
        {u"A\U0001F600B"_s, -2, u"\U0001F600B"_s},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(shown(c.text) + " width " + std::to_string(c.width));
        const QString fitted = fix_width(c.text, c.width);
        EXPECT_EQ(shown(fitted), shown(c.expected));
        EXPECT_EQ(cp932_width(fitted), c.width < 0 ? -c.width : c.width);
    }
}

TEST(TrimBlanks, OnlyHalfWidthBlanksAtTheEnds) {
    EXPECT_EQ(trim_blanks(u"  A B  "), u"A B");
    EXPECT_EQ(trim_blanks(u"   "), u"");
    EXPECT_EQ(trim_blanks(u"\u3000A\u3000 "), u"\u3000A\u3000");
    EXPECT_EQ(trim_blanks(u"\tA"), u"\tA");
}

TEST(NumericValue, TakesTheLongestLeadingNumber) {
    const struct {
        QString text;
        double value;
    } cases[] = {
        {u"  12.5x"_s, 12.5}, {u"-3"_s, -3.0},      {u"x"_s, 0.0},         {QString(), 0.0},
        {u"1e3"_s, 1.0},      {u"+4"_s, 4.0},       {u" .5"_s, 0.5},       {u"5."_s, 5.0},
        {u"-.25"_s, -0.25},   {u"7.050"_s, 7.05},   {u"1.2.3"_s, 1.2},     {u"0012"_s, 12.0},
        {u"-"_s, 0.0},        {u"."_s, 0.0},        {u"+."_s, 0.0},        {u"- 3"_s, 0.0},
        {u"inf"_s, 0.0},      {u"nan"_s, 0.0},      {u"0x10"_s, 0.0},      {u"１２"_s, 0.0},
        {u"\u30005"_s, 0.0},  {u"10000 "_s, 10000}, {u"144.200"_s, 144.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_DOUBLE_EQ(numeric_value(c.text), c.value);
    }
}

TEST(Decimal, PlainDigitsWithMinusSign) {
    EXPECT_EQ(decimal(0), u"0"_s);
    EXPECT_EQ(decimal(42), u"42"_s);
    EXPECT_EQ(decimal(-7), u"-7"_s);
    EXPECT_EQ(decimal(300000), u"300000"_s);
    EXPECT_EQ(decimal(int64_t{2147483648}), u"2147483648"_s);
    EXPECT_EQ(decimal(std::numeric_limits<int64_t>::min()), u"-9223372036854775808"_s);
}

} // namespace
} // namespace ruskel
