// SPDX-License-Identifier: MIT
#include "query/query_run.h"

#include "query/query_commands.h"
#include "query/query_load.h"
#include "query/query_options.h"

using namespace Qt::StringLiterals;

namespace ruskel {

int run_query(const QStringList& arguments, const QString& working_dir, FILE* out, FILE* err) {
    QueryOutput output{out, err};
    const ParsedQuery parsed = parse_query_arguments(arguments);
    if (!parsed.information.isEmpty()) {
        output.line(parsed.information);
        return query_exit::found;
    }
    if (!parsed.options) {
        output.error(u"ruskel-query: "_s + parsed.error);
        output.error(query_usage());
        return query_exit::usage;
    }
    const QueryOptions& options = *parsed.options;

    AppData data;
    const QString failure = load_for_query(data, working_dir, options.config_path, output);
    if (!failure.isEmpty()) {
        output.error(failure);
        return query_exit::load_failed;
    }
    apply_condition_overrides(data.conditions, options);
    return run_query_command(data, options, output);
}

} // namespace ruskel
