// SPDX-License-Identifier: MIT
#include "query/query_run.h"

#include "conditions/date_rules.h"
#include "query/query_commands.h"
#include "query/query_load.h"
#include "query/query_options.h"

using namespace Qt::StringLiterals;

namespace ruskel {

int run_query(const QStringList& arguments, const QString& working_dir, FILE* out, FILE* err,
              AppData& data) {
    QueryOutput output{out, err};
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
    const QString failure = load_for_query(data, working_dir, options.config_path, output,
                                           work_table ? WorkTable::build : WorkTable::leave_out);
    if (!failure.isEmpty()) {
        output.error(failure);
        return query_exit::load_failed;
    }
    const SearchConditions saved = data.conditions;
    apply_condition_overrides(data.conditions, options);
    // The relation in force may come from the state file, so this is judged after loading.
    if (const std::optional<QString> refusal =
            date_without_effect(options, data.conditions.date_relation)) {
        output.error(u"ruskel-query: "_s + *refusal);
        output.error(usage_pointer());
        return query_exit::usage;
    }
    if (options.reading_initial)
        data.reading_initial = *options.reading_initial;
    // The work table counts the contacts under the date condition, as the condition dialog
    // rebuilds it.
    if (work_table &&
        needs_work_table_rebuild(saved.search_date, saved.date_relation,
                                 data.conditions.search_date, data.conditions.date_relation))
        rebuild_work_table(data, output);
    return run_query_command(data, options, output);
}

} // namespace ruskel
