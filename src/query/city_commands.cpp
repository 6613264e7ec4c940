// SPDX-License-Identifier: MIT
#include "query/city_commands.h"

#include "app/city_search_steps.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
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
    const CityResultDisplay display = city_display_of(data);
    print_header(display.header_label, output);
    for (const CityResultLine& line : display.lines)
        output.line(line.text);
    return query_exit::found;
}

CityFilter filter_of(const AppData& data) {
    return city_filter_of(data.conditions, data.reading_initial);
}

int run_codes(AppData& data, const QString& keyword, const QueryOutput& output) {
    const QString pattern = city_code_pattern(keyword);
    if (pattern.isEmpty()) {
        output.error(empty_keyword_message());
        return query_exit::nothing_found;
    }
    const CityScanResult scan = search_adrs_code(pattern, data.master, filter_of(data),
                                                 data.city_hits, data.paths.cfg_path);
    return print_display(data, scan, output);
}

int run_pref(AppData& data, const QString& number, const QueryOutput& output) {
    bool ok = false;
    const int pref = number.toInt(&ok);
    if (!ok || pref < 1 || pref > pref_count) {
        output.error(u"ruskel-query: no prefecture "_s + number + u" (prefectures are 1 to 47)"_s);
        return query_exit::nothing_found;
    }
    const CityScanResult scan =
        search_pref_entries(static_cast<int16_t>(pref), data.master, filter_of(data),
                            data.city_hits, data.paths.cfg_path);
    return print_display(data, scan, output);
}

int run_area(AppData& data, const QString& keyword, const QueryOutput& output) {
    data.city_hits.city_hit_count = 0;
    const std::optional<int16_t> area = area_of_keyword(keyword);
    if (!area) {
        output.error(area_keyword_message());
        return query_exit::nothing_found;
    }
    const CityScanResult scan = search_area_entries(*area, data.master, filter_of(data),
                                                    data.city_hits, data.paths.cfg_path);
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

int run_work(const AppData& data, const QString& code, const QueryOutput& output) {
    const int32_t m = master_index_of(data.master, code);
    if (m == 0 || m > data.city_work_table.size() || m > data.city_status_text.size()) {
        output.error(u"ruskel-query: no city code "_s + code + u" in the master file"_s);
        return query_exit::nothing_found;
    }
    const CityWorkRow& row = data.city_work_table[m];
    output.line(u'"' + row.confirmed_marks.text() + u'"');
    output.line(u'"' + row.worked_marks.text() + u'"');
    output.line(data.city_status_text[m]);
    return query_exit::found;
}

} // namespace

bool is_city_command(const QString& command) {
    return command == u"codes"_s || command == u"pref"_s || command == u"area"_s ||
           command == u"work"_s;
}

int run_city_command(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    const QString& argument = options.arguments.at(0);
    if (options.command == u"codes"_s)
        return run_codes(data, argument, output);
    if (options.command == u"pref"_s)
        return run_pref(data, argument, output);
    if (options.command == u"area"_s)
        return run_area(data, argument, output);
    return run_work(data, argument, output);
}

} // namespace ruskel
