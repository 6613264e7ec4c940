// SPDX-License-Identifier: MIT
#include "conditions/date_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

const QString today = u"2024-05-07"_s;

struct ComposeCase {
    QString year;
    QString month;
    QString day;
    QString expected;
};

TEST(ComposeSearchDate, EachPartFitsOrFallsBackToToday) {
    const ComposeCase cases[] = {
        {u"02"_s, u"6"_s, u"15"_s, u"2002-06-15"_s},  // two-digit year below 40: 20xx
        {u"40"_s, u"1"_s, u"1"_s, u"1940-01-01"_s},   // 40 and above: 19xx
        {u"39"_s, u"12"_s, u"31"_s, u"2039-12-31"_s}, // last two-digit year of 20xx
        {u"99"_s, u"06"_s, u"09"_s, u"1999-06-09"_s},
        {u"1940"_s, u"6"_s, u"15"_s, u"1940-06-15"_s}, // four digits at the ends of the range
        {u"2039"_s, u"6"_s, u"15"_s, u"2039-06-15"_s},
        {u"1939"_s, u"6"_s, u"15"_s, u"2024-06-15"_s}, // four digits outside 1940..2039
        {u"2040"_s, u"6"_s, u"15"_s, u"2024-06-15"_s},
        {u"1"_s, u"6"_s, u"15"_s, u"2024-06-15"_s}, // one character
        {u""_s, u"6"_s, u"15"_s, u"2024-06-15"_s},
        {u"2002"_s, u"13"_s, u"15"_s, u"2002-05-15"_s}, // month out of range: today's month
        {u"2002"_s, u""_s, u"15"_s, u"2002-05-15"_s},
        {u"2002"_s, u"0"_s, u"15"_s, u"2002-05-15"_s},
        {u"2002"_s, u"6"_s, u"0"_s, u"2002-06-07"_s}, // day out of range: today's day
        {u"2002"_s, u"6"_s, u"32"_s, u"2002-06-07"_s},
        {u"2002"_s, u"2"_s, u"31"_s, u"2002-02-31"_s}, // the day is not checked against the month
        {u"ABC"_s, u"x"_s, u"y"_s, u"2024-05-07"_s},   // texts without a number
        {u"AB"_s, u"6"_s, u"15"_s, u"2000-06-15"_s},   // two characters count as the year 00
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE((c.year + u'|' + c.month + u'|' + c.day).toStdString());
        EXPECT_EQ(compose_search_date(c.year, c.month, c.day, today), c.expected);
    }
}

// Texts typed into the editable boxes that the value accepts but that would not read back by
// position: the date is written from the value, so it always has ten characters.
TEST(ComposeSearchDate, TypedTextsStillGiveAPositionalDate) {
    const ComposeCase cases[] = {
        {u" 2002"_s, u" 6"_s, u" 5"_s, u"2002-06-05"_s},
        {u"2002x"_s, u"6x"_s, u"5x"_s, u"2002-06-05"_s},
        {u"-1"_s, u"6"_s, u"15"_s, u"2024-06-15"_s}, // a negative two-character year
        {u"006"_s, u"006"_s, u"015"_s, u"2024-06-15"_s},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE((c.year + u'|' + c.month + u'|' + c.day).toStdString());
        const QString date = compose_search_date(c.year, c.month, c.day, today);
        EXPECT_EQ(date, c.expected);
        EXPECT_EQ(date.size(), 10);
    }
}

struct SplitCase {
    QString stored;
    QString today;
    int32_t year;
    int32_t month;
    int32_t day;
    qsizetype days_listed;
};

TEST(SplitSearchDate, ShowsStoredValuesOrFallsBack) {
    const SplitCase cases[] = {
        {u"2002-06-15"_s, today, 2002, 6, 15, 30},
        {u"1940-01-31"_s, today, 1940, 1, 31, 31},
        {u"2100-12-01"_s, today, 2100, 12, 1, 31}, // a year beyond the list is still shown
        {u"2101-06-15"_s, today, 2024, 6, 15, 30}, // beyond 2100: the current year
        {u"1939-06-15"_s, today, 2024, 6, 15, 30},
        {u"2002-13-15"_s, today, 2002, 5, 15, 31}, // bad month: today's month
        {u"2002-02-30"_s, today, 2002, 2, 7, 28},  // February is 28 days here: today's day
        {u"2000-02-29"_s, today, 2000, 2, 7, 28},  // whatever the year
        {u"2002-04-31"_s, u"2024-05-31"_s, 2002, 4, 31, 30}, // today's day taken as it is
        {u""_s, today, 2024, 5, 7, 31},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const DateDisplay shown = split_search_date(c.stored, c.today);
        EXPECT_EQ(shown.year, c.year);
        EXPECT_EQ(shown.month, c.month);
        EXPECT_EQ(shown.day, c.day);
        ASSERT_EQ(shown.day_list.size(), c.days_listed);
        EXPECT_EQ(shown.day_list.front(), u"1"_s);
        EXPECT_EQ(shown.day_list.back(), QString::number(c.days_listed));
    }
}

TEST(SplitSearchDate, YearListHoldsTwentyOneYearsNewestFirst) {
    const DateDisplay shown = split_search_date(u"2002-06-15"_s, today);
    ASSERT_EQ(shown.year_list.size(), 21);
    EXPECT_EQ(shown.year_list.front(), u"2024"_s);
    EXPECT_EQ(shown.year_list[1], u"2023"_s);
    EXPECT_EQ(shown.year_list.back(), u"2004"_s);
    ASSERT_EQ(shown.month_list.size(), 12);
    EXPECT_EQ(shown.month_list.front(), u"1"_s);
    EXPECT_EQ(shown.month_list.back(), u"12"_s);
}

struct RefillCase {
    QString year;
    QString month;
    QString day;
    int16_t day_count;
    int32_t day_shown;
};

TEST(RefillDayList, DivisibleByFourRuleAndDayCappedAtTheLastDay) {
    const RefillCase cases[] = {
        {u"2000"_s, u"2"_s, u"31"_s, 29, 29},
        {u"1900"_s, u"2"_s, u"31"_s, 29, 29}, // no century rule
        {u"2001"_s, u"2"_s, u"31"_s, 28, 28},
        {u"2004"_s, u"2"_s, u"15"_s, 29, 15},
        {u"2001"_s, u"4"_s, u"31"_s, 30, 30},
        {u"2001"_s, u"11"_s, u"30"_s, 30, 30},
        {u"2001"_s, u"12"_s, u"31"_s, 31, 31},
        {u"2001"_s, u"1"_s, u"5"_s, 31, 5},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE((c.year + u'-' + c.month + u'-' + c.day).toStdString());
        const DayListRefill refill = refill_day_list(c.year, c.month, c.day);
        EXPECT_EQ(refill.day_count, c.day_count);
        EXPECT_EQ(refill.day_shown, c.day_shown);
        ASSERT_EQ(refill.day_list.size(), c.day_count);
        EXPECT_EQ(refill.day_list.back(), QString::number(c.day_count));
    }
}

TEST(NeedsWorkTableRebuild, OnlyTheDateConditionCounts) {
    SearchConditions before = default_search_conditions(u"2002-06-15"_s);

    SearchConditions other_members = before;
    other_members.band_digit1 = 3;
    other_members.city_class_of(2) = 0;
    other_members.mode_filter = u"CW"_s;
    other_members.call_search_item = SearchItem::grid_locator;
    EXPECT_FALSE(needs_work_table_rebuild(before.search_date, before.date_relation,
                                          other_members.search_date, other_members.date_relation));

    SearchConditions relation = before;
    relation.date_relation = DateRelation::on_or_before; // from any_date
    EXPECT_TRUE(needs_work_table_rebuild(before.search_date, before.date_relation,
                                         relation.search_date, relation.date_relation));

    SearchConditions date = before;
    date.search_date = u"2002-06-16"_s;
    EXPECT_TRUE(needs_work_table_rebuild(before.search_date, before.date_relation, date.search_date,
                                         date.date_relation));
}

TEST(TodayText, TenCharactersWithLeadingZeros) {
    EXPECT_EQ(today_text(QDate(2024, 5, 7)), u"2024-05-07"_s);
    EXPECT_EQ(today_text(QDate(1999, 12, 31)), u"1999-12-31"_s);
}

TEST(DefaultSearchConditions, FirstRunValues) {
    const SearchConditions c = default_search_conditions(today);
    EXPECT_EQ(c.city_search_method, CitySearchMethod::by_code);
    EXPECT_EQ(to_number(c.call_search_item), 1);
    EXPECT_EQ(c.date_relation, DateRelation::any_date);
    EXPECT_EQ(c.search_date, today);
    EXPECT_EQ(c.band_digit1, 16);
    EXPECT_EQ(c.band_digit2, 10);
    EXPECT_EQ(c.city_class, (std::array<int16_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(c.deleted_city_select, DeletedCitySelect::all);
    EXPECT_EQ(c.mode_filter, u"全ﾓｰﾄﾞ"_s);
}

} // namespace
} // namespace ruskel
