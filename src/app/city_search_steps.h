// SPDX-License-Identifier: MIT
#pragma once
// The city-code searches as the city-code window runs them: the keyword checks with their
// messages, the progress window around the scan, and the result display.
//
// What the city-code window calls: set data.search.reading_initial from the reading box, then one
// of these by city_search_method (by code, by prefecture, by area). A returned display replaces the
// result list (each line with its item value), the count label and the band header. A failed
// search leaves the window as it is: its keyword message, (421) or (438), has been shown in a
// box already and is the failure's text; with no prefecture to search the failure is empty.
// data.search.city_hits holds the hits afterwards; jump_call reads city_code of a line's item
// value.

#include "app/app_data.h"
#include "app/toolkit.h"
#include "citycode/city_result_lines.h"
#include "citycode/status_filter.h"
#include "text/result.h"

#include <QString>
#include <optional>

namespace ruskel {

// search_disp_code: keyword as typed into the keyword box. An empty pattern shows (421) and
// leaves the hit list as it was.
//
// Each search takes a status filter: with one other than all, only the places of that status
// in the first band column are kept (the city-code window's 表示 choice).
Result<CityResultDisplay> search_disp_code(AppData& data, Toolkit& toolkit, const QString& keyword,
                                           StatusFilter status = StatusFilter::all);

// search_adrs_pref: chosen is the 0-based position of the prefecture box's chosen item, none
// when no item is chosen (then pref_index, else the default prefecture).
Result<CityResultDisplay> search_adrs_pref(AppData& data, Toolkit& toolkit,
                                           std::optional<int> chosen,
                                           StatusFilter status = StatusFilter::all);

// search_adrs_area: the first character of keyword must be a half-width digit, else (438); the
// hit count is 0 afterwards either way until hits are found.
Result<CityResultDisplay> search_adrs_area(AppData& data, Toolkit& toolkit, const QString& keyword,
                                           StatusFilter status = StatusFilter::all);

// The display of search's current hit list under its conditions and the mark sets.
CityResultDisplay city_display_of(const SearchState& search, const CityTables& cities,
                                  const StatusMarks& marks);

} // namespace ruskel
