// SPDX-License-Identifier: MIT
#include "query/city_commands.h"

#include "app/city_search_steps.h"
#include "citycode/award_totals.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "citycode/confirmations.h"
#include "citycode/status_filter.h"
#include "export/export_csv.h"
#include "query/query_run.h"
#include "text/keyword.h"
#include "text/line_break.h"
#include "text/text_fit.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// The band header as the window's two-line label shows it.
void print_header(const QString& header, const QueryOutput& output) {
    QStringList parts = header.split(crlf());
    while (parts.size() < 2)
        parts.append(QString());
    for (const QString& part : parts)
        output.line(part);
}

int print_display(const AppData& data, const CityScanResult& scan, const QueryOutput& output) {
    if (scan.overflowed())
        output.error(scan.overflow_message); // the hits found so far are listed all the same
    const CityResultDisplay display =
        city_display_of(data.search, data.cities, data.settings.marks);
    print_header(display.header_label, output);
    for (const CityResultLine& line : display.lines)
        output.line(line.text);
    return query_exit::found;
}

CityFilter filter_of(const SearchState& search) {
    return city_filter_of(search.conditions, search.reading_initial);
}

// The status filter judges band column 1; a column that shows no band has no status.
bool status_can_be_judged(const SearchState& search, const QueryOptions& options,
                          const QueryOutput& output) {
    if (!options.status || *options.status == StatusFilter::all)
        return true;
    const int16_t column = search.conditions.band_digit1;
    if (column >= 1 && column <= all_bands_column)
        return true;
    output.error(u"ruskel-query: --status judges band column 1, which shows no band (--band1 "_s +
                 decimal(column) + u"); choose a band 1 to 16"_s);
    return false;
}

void keep_status(const CityTables& cities, SearchState& search, const QueryOptions& options) {
    if (options.status)
        keep_places_of_status(*options.status, search.conditions.band_digit1,
                              cities.city_work_table, cities.city_status_text,
                              search.conditions.mode_filter, search.city_hits);
}

// One row of a table in the form the command asks for: CSV fields (RFC 4180, CR LF), or the
// texts at the given widths (negative: right-aligned), a blank between them.
void print_row(const QueryOptions& options, const QStringList& fields,
               const std::vector<int>& widths, const QueryOutput& output) {
    if (options.table_format == u"csv"_s) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(csv_field(field));
        output.text(quoted.join(u',') + crlf());
        return;
    }
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int width =
            i < static_cast<qsizetype>(widths.size()) ? widths[static_cast<size_t>(i)] : 0;
        if (i > 0)
            line += u' ';
        line += width == 0 ? fields[i] : fix_width(fields[i], width);
    }
    output.line(line);
}

int run_totals(const CityTables& cities, const SearchState& search, const QueryOptions& options,
               const QueryOutput& output) {
    const CityFilter filter = filter_of(search);
    const AwardTotals totals =
        award_totals(cities.master, cities.city_work_table, cities.city_status_text, filter,
                     search.conditions.mode_filter);
    const std::vector<int> widths{10, 4, -6, -9};
    print_row(options, {u"class"_s, u"band"_s, u"worked"_s, u"confirmed"_s}, widths, output);
    for (int c = 0; c < award_class_count; ++c) {
        const auto award_class = static_cast<AwardClass>(c);
        if (!award_class_shown(award_class, filter))
            continue;
        for (int position = 1; position <= all_bands_position; ++position) {
            const AwardCount& count = totals.at(award_class, position);
            print_row(options,
                      {award_class_name(award_class), award_band_name(position),
                       decimal(count.worked), decimal(count.confirmed)},
                      widths, output);
        }
    }
    return query_exit::found;
}

int run_confirmations(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const std::vector<Confirmation> list =
        first_confirmations(data.log.qso_table, data.log.contact_count(), data.cities.master,
                            data.cities.city_code_targets, filter_of(data.search),
                            data.search.conditions, options.band.value_or(all_bands_position));
    const std::vector<int> widths{6, 28, 11, 10, 6, 4, 0};
    print_row(options,
              {u"code"_s, u"name"_s, u"call"_s, u"date"_s, u"time"_s, u"band"_s, u"mode"_s}, widths,
              output);
    for (const Confirmation& confirmation : list) {
        const std::vector<QString> fields =
            confirmation_fields(confirmation, data.log.qso_table, data.cities.master);
        print_row(options, QStringList(fields.begin(), fields.end()), widths, output);
    }
    return list.empty() ? query_exit::nothing_found : query_exit::found;
}

int run_codes(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const Result<QString> pattern = code_search_pattern(options.arguments.at(0));
    if (!pattern.ok()) {
        output.error(pattern.message());
        return query_exit::nothing_found;
    }
    const CityScanResult scan =
        search_adrs_code(*pattern, data.cities.master, filter_of(data.search),
                         data.search.city_hits, data.settings.paths.cfg_path);
    keep_status(data.cities, data.search, options);
    return print_display(data, scan, output);
}

int run_pref(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const QString& number = options.arguments.at(0);
    bool ok = false;
    const int pref = number.toInt(&ok);
    if (!ok || pref < 1 || pref > pref_count) {
        output.error(u"ruskel-query: no prefecture "_s + number + u" (prefectures are 1 to 47)"_s);
        return query_exit::nothing_found;
    }
    const CityScanResult scan =
        search_pref_entries(static_cast<int16_t>(pref), data.cities.master, filter_of(data.search),
                            data.search.city_hits, data.settings.paths.cfg_path);
    keep_status(data.cities, data.search, options);
    return print_display(data, scan, output);
}

int run_area(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    data.search.city_hits.city_hit_count = 0;
    const Result<int16_t> area = area_of_keyword(options.arguments.at(0));
    if (!area.ok()) {
        output.error(area.message());
        return query_exit::nothing_found;
    }
    const CityScanResult scan =
        search_area_entries(*area, data.cities.master, filter_of(data.search),
                            data.search.city_hits, data.settings.paths.cfg_path);
    keep_status(data.cities, data.search, options);
    return print_display(data, scan, output);
}

// The first master entry of a code, typed in either width or case.
int32_t master_index_of(const MasterTable& master, const QString& code) {
    const QString wanted = city_code_pattern(trim_blanks(code));
    for (int32_t m = 1; m <= master.city_count; ++m)
        if (equals_ascii_ignoring_case(master.city_code.view(m), wanted))
            return m;
    return 0;
}

int run_work(const CityTables& cities, const QString& code, const QueryOutput& output) {
    const int32_t m = master_index_of(cities.master, code);
    if (m == 0 || m > cities.city_work_table.size() || m > cities.city_status_text.size()) {
        output.error(u"ruskel-query: no city code "_s + code + u" in the master file"_s);
        return query_exit::nothing_found;
    }
    const CityWorkRow& row = cities.city_work_table[m];
    output.line(u'"' + row.confirmed_marks.text() + u'"');
    output.line(u'"' + row.worked_marks.text() + u'"');
    output.line(cities.city_status_text[m]);
    return query_exit::found;
}

} // namespace

bool is_city_command(const QString& command) {
    return command == u"codes"_s || command == u"pref"_s || command == u"area"_s ||
           command == u"work"_s || command == u"totals"_s || command == u"confirmations"_s;
}

int run_city_command(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    if (options.command == u"totals"_s)
        return run_totals(data.cities, data.search, options, output);
    if (options.command == u"confirmations"_s)
        return run_confirmations(data, options, output);
    if (!status_can_be_judged(data.search, options, output))
        return query_exit::usage;
    if (options.command == u"codes"_s)
        return run_codes(data, options, output);
    if (options.command == u"pref"_s)
        return run_pref(data, options, output);
    if (options.command == u"area"_s)
        return run_area(data, options, output);
    return run_work(data.cities, options.arguments.at(0), output);
}

} // namespace ruskel
