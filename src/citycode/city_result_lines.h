// SPDX-License-Identifier: MIT
#pragma once
// The texts of the city-code result list: one fixed-column line per hit with up to two status
// columns, the count label and the two-line header over the band columns.
//
// What the city-code window calls: the searches of app/city_search_steps.h return a
// CityResultDisplay for List1 (each line with its item value), Label1 (count_label) and Label2
// (header_label); after the "検 索" click the window sets Label2 from set_freq_title, which
// leaves it unchanged (no value) while the list is empty.

#include "citycode/city_search.h"
#include "citycode/work_table.h"
#include "conditions/search_conditions.h"
#include "hamlog/master_table.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace ruskel {

// Band column selections besides the band slots 1..15.
inline constexpr int16_t all_bands_column = 16; // 全周波数: status over every band
inline constexpr int16_t frame_column = 17;     // 枠表示: the fourth mark in every line

struct CityResultLine {
    QString text;
    int32_t item = -1; // the master index, -1 for the no-match line
};

struct CityResultDisplay {
    std::vector<CityResultLine> lines;
    QString count_label;
    QString header_label;
};

// What a place's status column shows on one band: not worked (also when it was worked, but not
// in the mode condition in force), worked but not confirmed, or confirmed.
enum class PlaceStatus : int8_t { not_worked, worked, confirmed };

// The status of a place on band selection 1..16 (a band slot, or 16 for every band) under
// mode_filter, as its status column shows it. The totals and the status filter count with this
// same rule, so they always agree with the marks of a listing.
PlaceStatus city_place_status(int16_t selection, const CityWorkRow& row, QStringView status_text,
                              QStringView mode_filter);

// The mark of one status column: band selection 1..16 gives marks position 1 (not worked, or
// not in mode_filter), 2 (worked) or 3 (confirmed); 17 gives position 4; any other selection
// gives the empty text (no column). marks holds the four marks.
QString city_status_mark(int16_t selection, const CityWorkRow& row, QStringView status_text,
                         QStringView mode_filter, QStringView marks);

// The line of master index k: the two columns, a blank, the code in 6 columns, a blank, the
// deleted mark in 2, the name in 28, a blank, the reading in 2 (widths in code page 932 bytes).
QString city_result_line(int32_t k, const MasterTable& master, const CityWorkRow& row,
                         QStringView status_text, const SearchConditions& conditions,
                         QStringView marks1, QStringView marks2);

// The line and the count label of a search without hits.
QString no_city_match_line();
QString no_city_match_advice();
// The count label of a search with hits.
QString city_count_label(int16_t city_hit_count);

// The header label of one band selection: "1.9M" .. "5.6G", "全周波数", "空欄", else empty.
QString set_freq_title_sub1(int16_t selection);
// The header over the band columns for the two selections; nothing while the result list has
// no line (list_lines 0), so the label keeps its text.
std::optional<QString> set_freq_title(int16_t band_digit1, int16_t band_digit2,
                                      qsizetype list_lines);

// adrs_disp_result: the lines of the current hit list in hit order (or the no-match line),
// the count label and the header.
CityResultDisplay adrs_disp_result(const CityHitList& hits, const MasterTable& master,
                                   const CityWorkTable& work,
                                   const OneBased<QString>& city_status_text,
                                   const SearchConditions& conditions, QStringView marks1,
                                   QStringView marks2);

} // namespace ruskel
