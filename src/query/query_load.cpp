// SPDX-License-Identifier: MIT
#include "query/query_load.h"

#include "app/check_files.h"
#include "app/init_data.h"
#include "app/program_hooks.h"
#include "app/startup.h"
#include "app/work_table_step.h"
#include "conditions/date_rules.h"
#include "hamlog/loaders.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// No progress output; the notices the program shows with an OK box go to standard error.
class SilentFeedback : public LoadFeedback {
public:
    explicit SilentFeedback(const QueryOutput& output) : m_output(output) {}
    void progress_open(const QString&, const QString&, const QString&) override {}
    void progress_count(const QString&) override {}
    void progress_close() override {}
    void progress_abort() override {}
    void yield() override {}
    void notice(const QString& message) override { m_output.error(message); }

private:
    const QueryOutput& m_output;
};

QString read_settings(AppData& data, const QString& config_path) {
    if (!config_path.isEmpty())
        data.paths.cfg_path = config_path;
    // The query never writes the state file, so only the reading hooks are taken.
    const ProgramHooks hooks = program_hooks();
    if (hooks.read_cfg) {
        const QString failure = hooks.read_cfg(data);
        if (!failure.isEmpty())
            return failure;
    }
    if (hooks.read_state_file)
        hooks.read_state_file(data);
    return {};
}

QString allocate_and_check(AppData& data) {
    const QString refused = settle_capacities(data.capacities, data.crlf);
    if (!refused.isEmpty())
        return refused;
    if (!allocate_tables(data))
        return u"ruskel-query: not enough memory for the configured capacities"_s;
    return missing_file_message(data.paths, data.crlf);
}

QString read_data_files(AppData& data, const QueryOutput& output) {
    SilentFeedback feedback(output);
    LoadResult result = read_dbs(data.paths.dbs_path, data.capacities.qso_capacity, data.qso_table,
                                 data.modes, feedback);
    if (!result.ok())
        return result.failure;
    data.qso_count = data.qso_table.size();
    result = read_dbr(data.paths.dbr_path, data.qso_table, data.remarks, feedback);
    if (!result.ok())
        return result.failure;
    result = read_mas(data.paths.mas_path, data.capacities, data.master, data.city_status_text,
                      feedback);
    if (!result.ok())
        return result.failure;
    set_code_data(data, feedback);
    return {};
}

} // namespace

void rebuild_work_table(AppData& data, const QueryOutput& output) {
    SilentFeedback feedback(output);
    set_code_data(data, feedback);
}

QString load_for_query(AppData& data, const QString& working_dir, const QString& config_path,
                       const QueryOutput& output) {
    set_titles(data);
    init_data(data, working_dir);
    data.conditions = default_search_conditions(today_text(QDate::currentDate()));
    QString failure = read_settings(data, config_path);
    if (failure.isEmpty())
        failure = allocate_and_check(data);
    if (failure.isEmpty())
        failure = read_data_files(data, output);
    return failure;
}

} // namespace ruskel
