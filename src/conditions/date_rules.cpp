// SPDX-License-Identifier: MIT
#include "conditions/date_rules.h"

#include "text/text_fit.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Characters first..first+count-1 (1-based) of text; a part beyond the end is simply missing.
QStringView chars_at(QStringView text, qsizetype first, qsizetype count) {
    return text.mid(first - 1, count);
}

// The whole part of a numeric value, kept within a range where it converts safely.
int64_t whole_part(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double limit = 1e15;
    return static_cast<int64_t>(std::trunc(std::clamp(value, -limit, limit)));
}

int32_t whole_value(QStringView text) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(whole_part(numeric_value(text)), INT32_MIN, INT32_MAX));
}

// n written with at least two digits, as "00" joined with decimal(n) and cut to its last two.
QString two_digits(int64_t n) {
    return (u"00"_s + decimal(n)).right(2);
}

QString year_part(QStringView year_text, QStringView today) {
    const double y = numeric_value(year_text);
    // Written from the value rather than copied, so that a text such as " 2002" or "2002x" still
    // gives four digits and the date stays readable by position.
    if (y >= 1940 && y <= 2039)
        return decimal(whole_part(y));
    if (year_text.size() == 2 && y >= 0)
        return (y >= 40 ? u"19"_s : u"20"_s) + two_digits(whole_part(y));
    return chars_at(today, 1, 4).toString();
}

QString month_part(QStringView month_text, QStringView today) {
    const double m = numeric_value(month_text);
    if (m >= 1 && m <= 12)
        return two_digits(whole_part(m));
    return chars_at(today, 6, 2).toString();
}

QString day_part(QStringView day_text, QStringView today) {
    const double d = numeric_value(day_text);
    if (d >= 1 && d <= 31)
        return two_digits(whole_part(d));
    return chars_at(today, 9, 2).toString();
}

QStringList numbers_from_one(int32_t last) {
    QStringList list;
    list.reserve(std::max(last, 0));
    for (int32_t i = 1; i <= last; ++i)
        list.append(decimal(i));
    return list;
}

// The first fill of the day list counts February as 28 days whatever the year.
int16_t days_in_month_ignoring_leap_years(int32_t month) {
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    if (month == 2)
        return 28;
    return 31;
}

} // namespace

QString compose_search_date(QStringView year_text, QStringView month_text, QStringView day_text,
                            QStringView today) {
    return year_part(year_text, today) + u'-' + month_part(month_text, today) + u'-' +
           day_part(day_text, today);
}

DateDisplay split_search_date(QStringView search_date, QStringView today) {
    DateDisplay shown;
    const int32_t current_year = whole_value(chars_at(today, 1, 4));

    const double y = numeric_value(chars_at(search_date, 1, 4));
    shown.year = (y < 1940 || y > 2100) ? current_year : static_cast<int32_t>(whole_part(y));

    const double m = numeric_value(chars_at(search_date, 6, 2));
    shown.month = (m < 1 || m > 12) ? whole_value(chars_at(today, 6, 2))
                                    : static_cast<int32_t>(whole_part(m));

    const int16_t n = days_in_month_ignoring_leap_years(shown.month);
    const double d = numeric_value(chars_at(search_date, 9, 2));
    // Today's day is taken as it is, even where it exceeds n.
    shown.day =
        (d < 1 || d > n) ? whole_value(today.right(2)) : static_cast<int32_t>(whole_part(d));

    for (int32_t i = 0; i <= 20; ++i)
        shown.year_list.append(decimal(int64_t{current_year} - i));
    shown.month_list = numbers_from_one(12);
    shown.day_list = numbers_from_one(n);
    return shown;
}

int16_t days_in_month(int64_t year, int64_t month) {
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

DayListRefill refill_day_list(QStringView year_text, QStringView month_text, QStringView day_text) {
    DayListRefill refill;
    refill.day_count =
        days_in_month(whole_part(numeric_value(year_text)), whole_part(numeric_value(month_text)));
    const int32_t day = whole_value(day_text);
    refill.day_shown = day > refill.day_count ? refill.day_count : day;
    refill.day_list = numbers_from_one(refill.day_count);
    return refill;
}

bool needs_work_table_rebuild(QStringView snapshot_date, DateRelation snapshot_relation,
                              QStringView search_date, DateRelation date_relation) {
    return snapshot_date != search_date || snapshot_relation != date_relation;
}

QString today_text(QDate date) {
    return u"%1-%2-%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString all_modes_text() {
    return u"全ﾓｰﾄﾞ"_s;
}

QString all_readings_text() {
    return u"全読"_s;
}

SearchConditions default_search_conditions(QStringView today) {
    SearchConditions conditions;
    conditions.search_date = today.toString();
    conditions.mode_filter = all_modes_text();
    return conditions;
}

} // namespace ruskel
