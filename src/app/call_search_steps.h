// SPDX-License-Identifier: MIT
#pragma once
// The callsign search as the callsign window and ruskel-query run it: the keyword as the search
// takes it, the search into the call hit list, the lines of the result list and the detail
// texts of one contact. The window builds its lines when they come on screen and puts a progress
// window around the search; ruskel-query prints every line; both take them from here.

#include "app/app_data.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace ruskel {

// A keyword as typed into the keyword box (or given on the command line).
struct CallKeyword {
    QString typed;
    QString normalised;
    // Whether a field of the search item can hold it; a keyword that does not fit finds nothing.
    bool fits = false;
};

[[nodiscard]] CallKeyword call_keyword(const SearchConditions& conditions, const QString& typed);

// Fills search.call_hits with the contacts of log that the keyword finds under search's
// conditions; no hits for a keyword that does not fit. show_message gets the message of a full
// hit list, which names the configuration file cfg_path.
void search_contacts(const LogTables& log, SearchState& search, const QString& cfg_path,
                     const CallKeyword& keyword,
                     const std::function<void(const QString&)>& show_message);

// The column header above the result lines of the current search item.
[[nodiscard]] QString hit_column_header(const LogTables& log, const SearchState& search);
// The contact shown in result line `row` (from 0), none past the hits.
[[nodiscard]] std::optional<int32_t> hit_contact(const LogTables& log, const SearchState& search,
                                                 int32_t row);
// The result line of contact k, in the columns of the current search item.
[[nodiscard]] QString hit_line(const LogTables& log, const SearchState& search, int32_t k);
// The line shown instead of hits when the keyword does not fit.
[[nodiscard]] QString keyword_too_long_hit_line(const SearchState& search);

// The sixteen detail texts of contact k (1 callsign with portable .. 16 QSL received), none
// for a number outside the log.
[[nodiscard]] std::optional<std::array<QString, 16>> contact_detail_texts(const LogTables& log,
                                                                          int32_t k);

} // namespace ruskel
