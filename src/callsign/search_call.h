// SPDX-License-Identifier: MIT
#pragma once
// The contact search: one pass over the whole QsoTable under the search conditions, filling the
// callsign hit list with the indexes of the matching contacts in table order.

#include "callsign/call_hits.h"
#include "conditions/contact_tests.h"
#include "conditions/search_conditions.h"
#include "hamlog/qso_table.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

namespace ruskel {

// The second pattern of a search by city code (call_search_item 2): a city with wards also finds
// its ward codes ("0101" gives "0101##"), a county also its towns and villages ("01001" gives
// "01001[A-Z]"). Empty for every other keyword and search item. raw_keyword is the text as typed:
// full-width digits give no second pattern. The keyword takes the field's letters in either case;
// the second pattern is compared as it stands, so its "[A-Z]" takes a capital town letter only.
QString set_adrs_2nd(QStringView raw_keyword, SearchItem call_search_item);

// The text of the box shown when the hit list is full (101).
QString call_hit_capacity_message(int32_t call_hit_capacity, QStringView cfg_path);

// The width of the field a search by call_search_item reads: 7 CALL, 6 都市Code, 6 G.L.,
// 7 周波数, 12 名前; 0 for an item that names no field.
int searched_field_width(SearchItem call_search_item);

// False when the normalised keyword needs more characters than the searched field holds
// (every pattern element but "*" takes one): no contact can match it, so the callers show
// keyword_too_long_line instead of searching. A keyword of any length that fits, a bracket
// list of thousands of characters among them, is searched in time bounded by the field.
bool keyword_fits_field(QStringView keyword, SearchItem call_search_item);

// Fills hits.call_hit_count and hits.call_hit_index (1..count, ascending) with the contacts
// 1..qso_count whose field selected by conditions.call_search_item matches keyword (or the
// second pattern set_adrs_2nd derives from raw_keyword) and that pass the date, band and mode
// tests. keyword is the normalised keyword, raw_keyword the keyword box as typed.
//
// When a hit would exceed the list's capacity, show_capacity_message is called with the (101) text,
// the scan ends and the list keeps the first hits; the search then completes normally.
void search_call(QStringView keyword, QStringView raw_keyword, const QsoTable& table,
                 int32_t qso_count, const SearchConditions& conditions, CallHitList& hits,
                 const std::function<void(const QString&)>& show_capacity_message,
                 QStringView cfg_path);

} // namespace ruskel
