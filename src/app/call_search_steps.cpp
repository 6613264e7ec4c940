// SPDX-License-Identifier: MIT
#include "app/call_search_steps.h"

#include "callsign/result_lines.h"
#include "callsign/search_call.h"
#include "text/keyword.h"

namespace ruskel {

CallKeyword call_keyword(const SearchConditions& conditions, const QString& typed) {
    CallKeyword keyword{typed, normalise_keyword(typed), false};
    keyword.fits = keyword_fits_field(keyword.normalised, conditions.call_search_item);
    return keyword;
}

void search_contacts(const LogTables& log, SearchState& search, const QString& cfg_path,
                     const CallKeyword& keyword,
                     const std::function<void(const QString&)>& show_message) {
    if (!keyword.fits) {
        search.call_hits.call_hit_count = 0;
        return;
    }
    search_call(keyword.normalised, keyword.typed, log.qso_table, log.contact_count(),
                search.conditions, search.call_hits, show_message, cfg_path);
}

// A number column wide enough for every index of the log keeps the text order the QSO order.
QString hit_column_header(const LogTables& log, const SearchState& search) {
    return column_header(search.conditions.call_search_item,
                         result_number_width_for(log.contact_count()));
}

std::optional<int32_t> hit_contact(const LogTables& log, const SearchState& search, int32_t row) {
    const CallHitList& hits = search.call_hits;
    const int32_t j = row + 1;
    if (j < 1 || j > hits.call_hit_count || j > hits.call_hit_index.size())
        return std::nullopt;
    const int32_t k = hits.call_hit_index[j];
    if (k < 1 || k > log.qso_table.size())
        return std::nullopt;
    return k;
}

QString hit_line(const LogTables& log, const SearchState& search, int32_t k) {
    return result_line(k, log.qso_table[k], search.conditions.call_search_item,
                       result_number_width_for(log.contact_count()));
}

QString keyword_too_long_hit_line(const SearchState& search) {
    return keyword_too_long_line(searched_field_width(search.conditions.call_search_item));
}

std::optional<std::array<QString, 16>> contact_detail_texts(const LogTables& log, int32_t k) {
    if (k < 1 || k > log.contact_count() || k > log.qso_table.size())
        return std::nullopt;
    const auto remark = [k](const Cp932Column& column) {
        return k <= column.size() ? column[k] : QString();
    };
    return detail_texts(log.qso_table[k], remark(log.remarks.qso_qth),
                        remark(log.remarks.qso_remarks1), remark(log.remarks.qso_remarks2));
}

} // namespace ruskel
