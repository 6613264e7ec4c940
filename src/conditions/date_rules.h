// SPDX-License-Identifier: MIT
#pragma once
// The date rules of the search conditions: composing search_date from the dialog's three boxes,
// splitting it back into what the boxes show, refilling the day list, and deciding when the
// city-code work table must be rebuilt. All of them take "today" as the ten-character
// "yyyy-mm-dd" text, so they never read the clock themselves.

#include "conditions/search_conditions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace ruskel {

// search_date ("yyyy-mm-dd") from the texts of the year, month and day boxes. A part whose text
// does not fit falls back silently to the same part of today.
QString compose_search_date(QStringView year_text, QStringView month_text, QStringView day_text,
                            QStringView today);

// What the dialog's date boxes show for a stored search_date.
struct DateDisplay {
    int32_t year = 0;       // shown in the year box
    int32_t month = 0;      // shown in the month box
    int32_t day = 0;        // shown in the day box
    QStringList year_list;  // the current year and the 20 before it, newest first
    QStringList month_list; // "1" .. "12"
    QStringList day_list;   // "1" .. days of the month (February always 28 here)
};
DateDisplay split_search_date(QStringView search_date, QStringView today);

// The day list after the year or month box was picked.
struct DayListRefill {
    int16_t day_count = 0; // n: the list holds "1" .. n
    int32_t day_shown = 0; // the value the day box shows: the day, or n when the day exceeds n
    QStringList day_list;
};
DayListRefill refill_day_list(QStringView year_text, QStringView month_text, QStringView day_text);

// Days of a month as the refill counts them: February has 29 days in every year divisible by 4
// (no century rule).
int16_t days_in_month(int64_t year, int64_t month);

// True when applying the dialog changed the date condition, which the work table depends on.
bool needs_work_table_rebuild(QStringView snapshot_date, DateRelation snapshot_relation,
                              QStringView search_date, DateRelation date_relation);

// A date in the form of search_date: "yyyy-mm-dd".
QString today_text(QDate date);

// The conditions of a first run: every member at its default, search_date today.
SearchConditions default_search_conditions(QStringView today);

// The mode_filter text that stands for every mode.
QString all_modes_text();

// The reading-initial choice of the city-code window that stands for every reading, "全読".
QString all_readings_text();

} // namespace ruskel
