// SPDX-License-Identifier: MIT
#include "conditions/pattern.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

struct MatchCase {
    QString pattern;
    QString target;
    bool matches;
};

void expect_cases(std::initializer_list<MatchCase> cases) {
    for (const MatchCase& c : cases) {
        SCOPED_TRACE((c.pattern + u" ~ "_s + c.target).toStdString());
        EXPECT_EQ(Pattern(c.pattern).matches(c.target), c.matches);
    }
}

TEST(Pattern, LiteralsMatchTheWholeTextExactly) {
    expect_cases({
        {u"JA1ABC"_s, u"JA1ABC"_s, true},
        {u"JA1ABC"_s, u"JA1ABCD"_s, false},
        {u"JA1ABC"_s, u"JA1AB"_s, false},
        {u"JA1ABC"_s, u"ja1abc"_s, false}, // upper and lower case differ
        {u"JA1ABC"_s, u" JA1ABC"_s, false},
        {u"]A"_s, u"]A"_s, true}, // "]" outside brackets is an ordinary character
        {u"!A"_s, u"!A"_s, true},
        {u"ＪＡ"_s, u"ＪＡ"_s, true},
        {u"ＪＡ"_s, u"JA"_s, false},
        {u""_s, u""_s, true},
        {u""_s, u"A"_s, false},
    });
}

TEST(Pattern, WildcardsOutsideBrackets) {
    expect_cases({
        {u"JA1*"_s, u"JA1ABC"_s, true},
        {u"JA1*"_s, u"JA1"_s, true}, // a star also matches nothing
        {u"JA1*"_s, u"JA2ABC"_s, false},
        {u"*ABC"_s, u"JA1ABC"_s, true},
        {u"*ABC"_s, u"JA1ABD"_s, false},
        {u"J*1*C"_s, u"JA1ABC"_s, true},
        {u"A*B*C"_s, u"AxxCxxB"_s, false},
        {u"*AB"_s, u"AAB"_s, true}, // the star has to give back characters
        {u"A*A"_s, u"A"_s, false},
        {u"**"_s, u""_s, true},
        {u"*"_s, u"ANYTHING"_s, true},
        {u"JA#A??"_s, u"JA1ABC"_s, true},
        {u"JA#A??"_s, u"JAAABC"_s, false}, // "#" takes digits only
        {u"JA#A??"_s, u"JA1AB"_s, false},
        {u"?"_s, u""_s, false},
        {u"?"_s, u"東"_s, true},
        {u"0101##"_s, u"010105"_s, true},
        {u"0101##"_s, u"0101A"_s, false},
        {u"0101##"_s, u"0101"_s, false},
    });
}

TEST(Pattern, BracketLists) {
    expect_cases({
        {u"[A-C]1"_s, u"B1"_s, true},
        {u"[A-C]1"_s, u"D1"_s, false},
        {u"[A-C]1"_s, u"b1"_s, false},
        {u"[!A-C]1"_s, u"D1"_s, true},
        {u"[!A-C]1"_s, u"A1"_s, false},
        {u"[AEX-Z]"_s, u"E"_s, true},
        {u"[AEX-Z]"_s, u"Y"_s, true},
        {u"[AEX-Z]"_s, u"W"_s, false},
        {u"[A-A]"_s, u"A"_s, true},
        {u"01001[A-Z]"_s, u"01001A"_s, true},
        {u"01001[A-Z]"_s, u"01001a"_s, false},
        {u"01001[A-Z]"_s, u"01001"_s, false},
        {u"[?*#]"_s, u"?"_s, true}, // wildcards stand for themselves inside brackets
        {u"[?*#]"_s, u"*"_s, true},
        {u"[?*#]"_s, u"#"_s, true},
        {u"[?*#]"_s, u"1"_s, false},
        {u"[?*#]"_s, u"AB"_s, false},
        {u"[-A]"_s, u"-"_s, true}, // a "-" at either end of the list is itself
        {u"[A-]"_s, u"-"_s, true},
        {u"[A-]"_s, u"B"_s, false},
        {u"[A!]"_s, u"!"_s, true}, // "!" only negates at the start
        {u"[[]"_s, u"["_s, true},
        {u"[]"_s, u"A"_s, false}, // an empty list takes no character
        {u"[!]"_s, u"A"_s, true}, // ... and its negation any one
        {u"*[0-9]"_s, u"JA1AB7"_s, true},
        {u"*[0-9]"_s, u"JA1ABC"_s, false},
    });
}

TEST(Pattern, ListsInAnyOrderWithOverlappingRanges) {
    expect_cases({
        {u"[ZYXA]"_s, u"Y"_s, true},
        {u"[ZYXA]"_s, u"B"_s, false},
        {u"[D-FA-CB-E]"_s, u"F"_s, true}, // overlapping ranges, out of order
        {u"[D-FA-CB-E]"_s, u"G"_s, false},
        {u"[!D-FA-CB-E]"_s, u"G"_s, true},
        {u"[!D-FA-CB-E]"_s, u"A"_s, false},
        {u"[A-BC-D]"_s, u"C"_s, true}, // touching ranges
        {u"[0-13579]"_s, u"7"_s, true},
        {u"[0-13579]"_s, u"2"_s, false},
        {u"[0-13579]"_s, u"8"_s, false},
        {u"[\u0000-\uFFFF]"_s, u"\uFFFF"_s, true},
    });
}

// A list written with many thousands of characters holds exactly those characters.
TEST(Pattern, AVeryLongListHoldsExactlyItsCharacters) {
    QString list;
    for (int i = 0; i < 130000; ++i)
        list += QChar(u'A' + (i * 7) % 20); // A..T, in a scrambled order, many times over
    list += u"ア-ン"_s;
    const Pattern pattern(u"*["_s + list + u"]*"_s);
    ASSERT_TRUE(pattern.is_valid());
    EXPECT_EQ(pattern.min_length(), 1);
    for (const auto& [target, matches] :
         std::initializer_list<std::pair<QString, bool>>{{u"T"_s, true},
                                                         {u"A"_s, true},
                                                         {u"U"_s, false},
                                                         {u"xxUxxMxx"_s, true},
                                                         {u"カ"_s, true},
                                                         {u"か"_s, false},
                                                         {u"0123456"_s, false},
                                                         {QString(), false}}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(pattern.matches(target), matches);
    }
}

TEST(Pattern, MalformedPatternsMatchNothing) {
    for (const QString& malformed :
         {u"[A-Z"_s, u"JA1["_s, u"[!"_s, u"[Z-A]"_s, u"JA*[B-A]"_s, u"[9-0]##"_s}) {
        SCOPED_TRACE(malformed.toStdString());
        const Pattern pattern(malformed);
        EXPECT_FALSE(pattern.is_valid());
        for (const QString& target : {QString(), malformed, u"JA1"_s, u"A"_s, u"B"_s})
            EXPECT_FALSE(pattern.matches(target)) << target.toStdString();
    }
    EXPECT_TRUE(Pattern(u"[A-Z]"_s).is_valid());
}

// Fields are logged in either case; a pattern built to ignore it takes an ASCII letter of the
// target in both cases, as a plain character and inside a list, and nothing else changes.
TEST(Pattern, IgnoringLetterCaseTakesAsciiLettersInEitherCase) {
    const struct {
        QString pattern;
        QString target;
        bool matches;
    } cases[] = {
        {u"TARO"_s, u"Taro"_s, true},
        {u"TARO"_s, u"taro"_s, true},
        {u"taro"_s, u"TARO"_s, true}, // the pattern's letters count in either case too
        {u"TARO"_s, u"TAR0"_s, false},
        {u"TARO"_s, u"Taro "_s, false}, // the length still counts
        {u"PM95TN"_s, u"PM95tn"_s, true},
        {u"PM95*"_s, u"pm95tn"_s, true},
        {u"*TN"_s, u"PM95tn"_s, true},
        {u"P?95T?"_s, u"pM95tN"_s, true},
        {u"*A*K*"_s, u"mako"_s, true},
        {u"[A-C]1"_s, u"b1"_s, true},
        {u"[a-c]1"_s, u"B1"_s, true},
        {u"[!A-C]1"_s, u"b1"_s, false}, // a refused letter is refused in both cases
        {u"[!A-C]1"_s, u"d1"_s, true},
        {u"[0-9A-F]"_s, u"e"_s, true},
        {u"[0-9A-F]"_s, u"g"_s, false},
        {u"[ACEGIKMOQSUWY]"_s, u"m"_s, true}, // a long list (a bitmap) folds as well
        {u"[ACEGIKMOQSUWY]"_s, u"n"_s, false},
        {u"[`-b]"_s, u"`"_s, true}, // signs next to the letters keep their own codes
        {u"[`-b]"_s, u"A"_s, true},
        {u"[`-b]"_s, u"@"_s, false},
        {u"@"_s, u"`"_s, false},
        {u"JA#A??"_s, u"ja1abc"_s, true},
        {u"ＴＡＲＯ"_s, u"ｔａｒｏ"_s,
         false}, // only ASCII letters: full-width ones keep their case
        {u"ｼﾞｮｰ"_s, u"ｼﾞｮｰ"_s, true},
        {u"[A-Z"_s, u"A"_s, false}, // still malformed
    };
    // Built exactly, a pattern still tells the cases apart.
    EXPECT_FALSE(Pattern(u"TARO"_s).matches(u"Taro"_s));
    EXPECT_FALSE(Pattern(u"[A-C]1"_s).matches(u"b1"_s));
    for (const auto& c : cases) {
        SCOPED_TRACE((c.pattern + u" ~ "_s + c.target).toStdString());
        EXPECT_EQ(Pattern(c.pattern, LetterCase::ignored).matches(c.target), c.matches);
    }
}

TEST(Pattern, LiteralPatternsAreRecognised) {
    EXPECT_TRUE(Pattern(u"JA1ABC"_s).is_literal());
    EXPECT_TRUE(Pattern(u""_s).is_literal());
    EXPECT_FALSE(Pattern(u"JA1*"_s).is_literal());
    EXPECT_FALSE(Pattern(u"JA#"_s).is_literal());
    EXPECT_FALSE(Pattern(u"[J]A"_s).is_literal());
}

// Many stars against a long text that almost matches: a backtracking matcher would take
// exponential time here; this one finishes in (text length) x (pattern length) steps.
TEST(Pattern, ManyStarsDoNotBacktrackExponentially) {
    const Pattern pattern(u"*A*A*A*A*A*A*A*A*A*A*B"_s);
    const QString as(5000, u'A');
    EXPECT_FALSE(pattern.matches(as));
    EXPECT_TRUE(pattern.matches(as + u'B'));
    EXPECT_FALSE(pattern.matches(u"AAAAAAAAAB"_s)); // nine A's are one too few
    EXPECT_TRUE(pattern.matches(u"AAAAAAAAAAB"_s));
}

} // namespace
} // namespace ruskel
