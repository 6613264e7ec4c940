// SPDX-License-Identifier: MIT
#include "query/query_run.h"

#include "conditions/date_rules.h"
#include "query/query_commands.h"
#include "query/query_load.h"
#include "query/query_options.h"
#include "query/saved_conditions.h"

#include "app/file_writer.h"

#include <QDate>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

int run_parsed_query(const QStringList& arguments, const QString& working_dir,
                     const QueryOutput& output, AppData& data) {
    const ParsedQuery parsed = parse_query_arguments(arguments);
    if (!parsed.information.isEmpty()) {
        output.line(parsed.information);
        return query_exit::found;
    }
    if (!parsed.options) {
        output.error(u"ruskel-query: "_s + parsed.error);
        output.error(usage_pointer());
        return query_exit::usage;
    }
    const QueryOptions& options = *parsed.options;

    const bool work_table = command_reads_work_table(options.command);
    const Result<> loaded = load_for_query(
        data, working_dir, options.config_path, output,
        work_table ? WorkTable::build : WorkTable::leave_out,
        command_reads_remarks(options.command) ? RemarksTexts::keep : RemarksTexts::check_only);
    if (!loaded.ok()) {
        output.error(loaded.message());
        return query_exit::load_failed;
    }
    const SearchConditions saved = data.search.conditions;
    // An export takes every contact unless asked for the saved conditions; the listings start
    // from them, as the windows do.
    if (options.command == u"export"_s && !options.saved_conditions)
        data.search.conditions = default_search_conditions(today_text(QDate::currentDate()));
    apply_condition_overrides(data.search.conditions, options);
    if (uses_saved_conditions(options)) {
        const Result<> in_range =
            check_condition_ranges(data.search.conditions, data.settings.paths.ini_path);
        if (!in_range.ok()) {
            output.error(in_range.message());
            return query_exit::load_failed;
        }
    }
    // The relation in force may come from the state file, so this is judged after loading.
    if (const std::optional<QString> refusal =
            date_without_effect(options, data.search.conditions.date_relation)) {
        output.error(u"ruskel-query: "_s + *refusal);
        output.error(usage_pointer());
        return query_exit::usage;
    }
    if (options.reading_initial)
        data.search.reading_initial = *options.reading_initial;
    // The work table counts the contacts under the date condition, as the condition dialog
    // rebuilds it.
    if (work_table && needs_work_table_rebuild(saved.search_date, saved.date_relation,
                                               data.search.conditions.search_date,
                                               data.search.conditions.date_relation))
        rebuild_work_table(data, output);
    return run_query_command(data, options, output);
}

} // namespace

int run_query(const QStringList& arguments, const QString& working_dir, FILE* out, FILE* err,
              AppData& data) {
    const QueryOutput output{out, err};
    const int status = run_parsed_query(arguments, working_dir, output, data);
    // What was printed must have arrived: a full disk or a closed pipe is no success. An export
    // has said so already.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    const int error = errno;
    if ((flushed && std::ferror(out) == 0) || status == query_exit::write_failed)
        return status;
    output.error(u"ruskel-query: standard output could not be written ("_s +
                 system_error_text(error) + u')');
    return query_exit::write_failed;
}

} // namespace ruskel
