// SPDX-License-Identifier: MIT
#pragma once
// The texts of the callsign search: result lines and their header, the messages of the message
// area, the window caption and the sixteen detail texts of one contact. Plain text functions,
// shared by the callsign window and the ruskel-query command.

#include "conditions/search_conditions.h"
#include "hamlog/qso_table.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace ruskel {

// Width of the QSO number column of the result lines and the header.
inline constexpr int result_number_width = 5;

// The number column width that holds every index up to qso_count: 5, or more for logs of
// 100000 contacts and beyond. Passing it to result_line and column_header for every line keeps
// the columns aligned and the lines in ascending text order.
int result_number_width_for(int32_t qso_count);

// One result line for QSO k: k right-aligned in number_width columns, then call, portable, date,
// time, freq, the grid locator (search item 3) or the city code, and the QSL sent and received
// marks; 53 characters with the standard width. An index with more digits than number_width is
// never cut: the column grows for that line.
QString result_line(int32_t k, const QsoRecord& qso, SearchItem call_search_item,
                    int number_width = result_number_width);

// The header over the result lines, "G.L." for search item 3, else "CODE".
QString column_header(SearchItem call_search_item, int number_width = result_number_width);

// The single line of a search without hits (its item value is -1).
QString no_match_line();
// The message area after a search without hits.
QString no_match_message();
// The single line shown instead of a search when the keyword needs more characters than the
// searched field holds (field_width), and the message area then.
QString keyword_too_long_line(int field_width);
QString keyword_too_long_message();
// The message area after a search with hits; the second line only while the LOG display is on.
QString count_message(int32_t call_hit_count, bool log_visible);
// Marks the count message, whatever its second line.
QString count_message_marker();
// The message area after loading: how to type a keyword.
QString start_hint();
// The message area after the search conditions were changed.
QString condition_hint();
// The name of a search item: CALL, 都市Code, G.L., 周波数, 名前; empty for any other value.
QString item_name(SearchItem call_search_item);
// The callsign window's caption, showing the mode condition in force.
QString callsign_window_caption(QStringView title_long, QStringView mode_filter);

// detail_text 1..16 for one contact (element 0 is detail_text(1)): call with portable, date,
// time, his and my report, freq, mode, code, grid locator, name, QTH, QSL route, both remarks
// lines, QSL sent and received; each without leading and trailing half-width blanks.
std::array<QString, 16> detail_texts(const QsoRecord& qso, QStringView qth, QStringView remarks1,
                                     QStringView remarks2);
// The same texts as views into the decoded contact, the three remarks texts and
// call_with_portable, which is filled with the first text; for writing many contacts without a
// text per field.
std::array<QStringView, 16> detail_views(const DecodedQso& qso, QStringView qth,
                                         QStringView remarks1, QStringView remarks2,
                                         QString& call_with_portable);

} // namespace ruskel
