// SPDX-License-Identifier: MIT
#include "query/query_commands.h"

#include "app/call_search_steps.h"
#include "callsign/result_lines.h"
#include "query/city_commands.h"
#include "query/export_command.h"
#include "query/query_run.h"
#include "text/text_fit.h"

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

void print_count(const QueryOutput& output, const QString& name, int64_t value) {
    output.line(name + u' ' + decimal(value));
}

int run_load(const LogTables& log, const MasterTable& master, const QueryOutput& output) {
    print_count(output, u"qso_count"_s, log.contact_count());
    print_count(output, u"mode_count"_s, log.modes.mode_count);
    print_count(output, u"city_raw_count"_s, master.city_raw_count);
    print_count(output, u"city_count"_s, master.city_count);
    for (int g = 1; g <= kind_list_count; ++g)
        print_count(output, u"kind_count"_s + decimal(g), master.kind_count(g));
    return query_exit::found;
}

int run_modes(const ModeList& modes, const QueryOutput& output) {
    for (int16_t i = 1; i <= modes.mode_count; ++i)
        output.line(modes.mode_list[i]);
    return query_exit::found;
}

// The callsign search as the callsign window runs it, printed as the window lists it.
int run_calls(AppData& data, const QString& raw_keyword, const QueryOutput& output) {
    if (!run_contact_search(data, raw_keyword, output)) {
        output.line(keyword_too_long_hit_line(data.search));
        return query_exit::nothing_found;
    }
    if (data.search.call_hits.call_hit_count == 0) {
        output.line(no_match_line());
        return query_exit::nothing_found;
    }
    output.line(hit_column_header(data.log, data.search));
    for (int32_t row = 0; row < data.search.call_hits.call_hit_count; ++row) {
        if (const std::optional<int32_t> k = hit_contact(data.log, data.search, row))
            output.line(hit_line(data.log, data.search, *k));
    }
    return query_exit::found;
}

int run_qso(const LogTables& log, const QString& number, const QueryOutput& output) {
    bool ok = false;
    const int32_t k = number.toInt(&ok);
    const std::optional<std::array<QString, 16>> texts =
        ok ? contact_detail_texts(log, k) : std::nullopt;
    if (!texts) {
        output.error(u"ruskel-query: no contact "_s + number + u" (the log holds "_s +
                     decimal(log.contact_count()) + u" contacts)"_s);
        return query_exit::nothing_found;
    }
    for (const QString& text : *texts)
        output.line(text);
    return query_exit::found;
}

} // namespace

bool run_contact_search(AppData& data, const QString& raw_keyword, const QueryOutput& output) {
    const CallKeyword keyword = call_keyword(data.search.conditions, raw_keyword);
    search_contacts(data.log, data.search, data.settings.paths.cfg_path, keyword,
                    [&output](const QString& message) { output.error(message); });
    return keyword.fits;
}

void apply_condition_overrides(SearchConditions& conditions, const QueryOptions& options) {
    if (options.call_search_item)
        conditions.call_search_item = *options.call_search_item;
    if (options.date_relation)
        conditions.date_relation = *options.date_relation;
    if (options.search_date)
        conditions.search_date = *options.search_date;
    if (options.band_digit1)
        conditions.band_digit1 = *options.band_digit1;
    if (options.band_digit2)
        conditions.band_digit2 = *options.band_digit2;
    if (options.mode_filter)
        conditions.mode_filter = *options.mode_filter;
    if (options.city_class)
        conditions.city_class = *options.city_class;
    if (options.deleted_city_select)
        conditions.deleted_city_select = *options.deleted_city_select;
}

bool command_reads_work_table(const QString& command) {
    return is_city_command(command);
}

bool command_reads_remarks(const QString& command) {
    return command == u"qso"_s || command == u"export"_s;
}

int run_query_command(AppData& data, const QueryOptions& options, const QueryOutput& output) {
    if (is_city_command(options.command))
        return run_city_command(data, options, output);
    if (options.command == u"load"_s)
        return run_load(data.log, data.cities.master, output);
    if (options.command == u"modes"_s)
        return run_modes(data.log.modes, output);
    if (options.command == u"calls"_s)
        return run_calls(data, options.arguments.at(0), output);
    if (options.command == u"export"_s)
        return run_export(data, options, output);
    return run_qso(data.log, options.arguments.at(0), output);
}

} // namespace ruskel
