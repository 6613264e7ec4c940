// SPDX-License-Identifier: MIT
#include "query/query_load.h"

#include "app/load_sequence.h"
#include "app/startup.h"
#include "app/work_table_step.h"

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

// The query's side of the load sequence: the first fatal message is kept and the load stops,
// no notice is asked, nothing waits for windows.
class QuerySteps : public LoadSteps {
public:
    QuerySteps(const QueryOutput& output, WorkTable work_table, RemarksTexts remarks)
        : m_feedback(output), m_work_table(work_table), m_remarks(remarks) {}

    void fail(const Failure& failure, EndMode) override { m_failure = failure; }
    bool may_load(AppData&) override { return true; }
    void yield() override {}
    LoadFeedback& feedback() override { return m_feedback; }
    bool builds_work_table() const override { return m_work_table == WorkTable::build; }
    bool keeps_remarks() const override { return m_remarks == RemarksTexts::keep; }

    const Failure& failure() const { return m_failure; }

private:
    SilentFeedback m_feedback;
    WorkTable m_work_table;
    RemarksTexts m_remarks;
    Failure m_failure;
};

} // namespace

void rebuild_work_table(AppData& data, const QueryOutput& output) {
    SilentFeedback feedback(output);
    set_code_data(data, feedback);
}

Result<> load_for_query(AppData& data, const QString& working_dir, const QString& config_path,
                        const QueryOutput& output, WorkTable work_table, RemarksTexts remarks) {
    set_titles(data.settings);
    QuerySteps steps(output, work_table, remarks);
    // The state file is read for its search conditions; the query never writes it.
    if (!run_load_sequence(data, working_dir, config_path, steps))
        return steps.failure();
    return {};
}

} // namespace ruskel
