// SPDX-License-Identifier: MIT
#include "app/read_ahead.h"

#include "app/load_sequence.h"
#include "app/startup.h"

#include <QThread>
#include <chrono>
#include <system_error>
#include <utility>

namespace ruskel {

namespace {

constexpr std::chrono::milliseconds progress_grace{16};

} // namespace

// Records what the readers report, each report with the stage the reading had reached.
class ReadAhead::Recorder : public LoadFeedback {
public:
    Recorder(ReadAhead& ahead, const AppData& loaded) : m_ahead(ahead), m_loaded(loaded) {}

    void progress_open(const QString& text1, const QString& text2, const QString& text3) override {
        m_ahead.record({EventKind::open, m_loaded.app_stage, text1, text2, text3});
    }
    void progress_count(const QString& text2) override {
        m_ahead.record({EventKind::count, m_loaded.app_stage, text2, {}, {}});
    }
    void progress_close() override {
        m_ahead.record({EventKind::close, m_loaded.app_stage, {}, {}, {}});
    }
    // Only a step that fails closes this way, and a failed step is run again by the load
    // sequence, which shows the failure itself.
    void progress_abort() override {}
    void yield() override {}
    void notice(const QString& message) override {
        m_ahead.record({EventKind::notice, m_loaded.app_stage, message, {}, {}});
    }

private:
    ReadAhead& m_ahead;
    const AppData& m_loaded;
};

// The read-ahead's side of the load sequence: nothing is shown and nothing is asked. A fatal
// condition only stops it; the load sequence meets the same condition and reports it.
class ReadAhead::Steps : public LoadSteps {
public:
    Steps(ReadAhead& ahead, const AppData& loaded)
        : m_ahead(ahead), m_loaded(loaded), m_recorder(ahead, loaded) {}

    void fail(const Failure&, EndMode) override {}
    // On a first run the files are read only once the user has agreed to the notice.
    bool may_load(AppData& loaded) override {
        m_ahead.publish_inputs(loaded);
        return loaded.first_run_done != 0;
    }
    // Called before each step: the step before it has finished.
    void yield() override { m_ahead.publish_stage(m_loaded.app_stage, false); }
    LoadFeedback& feedback() override { return m_recorder; }

private:
    ReadAhead& m_ahead;
    const AppData& m_loaded;
    Recorder m_recorder;
};

ReadAhead::ReadAhead(const QString& working_dir, const QString& cfg_path)
    : m_loaded(std::make_unique<AppData>()) {
    // Qt takes the first thread that asks it for its thread as its main thread. Asked first by
    // the reading thread (its files are Qt objects), it would take that one, and the application
    // object the caller makes next would not be on Qt's main thread.
    (void)QThread::currentThread();
    try {
        m_thread = std::thread([this, working_dir, cfg_path] { run(working_dir, cfg_path); });
    } catch (const std::system_error&) {
        m_ended = true;
    }
}

ReadAhead::~ReadAhead() {
    if (m_thread.joinable())
        m_thread.join();
}

void ReadAhead::run(const QString& working_dir, const QString& cfg_path) {
    // Whatever stops the reading leaves the steps it had not finished to the load sequence.
    try {
        set_titles(m_loaded->settings);
        Steps steps(*this, *m_loaded);
        (void)run_load_sequence(*m_loaded, working_dir, cfg_path, steps);
    } catch (...) {
    }
    const RunStage reached = m_loaded->app_stage;
    publish_stage(reached, true);
}

void ReadAhead::record(Event event) {
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    m_changed.notify_all();
}

void ReadAhead::publish_inputs(const AppData& loaded) {
    {
        const std::lock_guard lock(m_mutex);
        m_inputs =
            Inputs{loaded.settings.paths, loaded.log.capacities,
                   loaded.search.conditions.date_relation, loaded.search.conditions.search_date};
    }
    m_changed.notify_all();
}

void ReadAhead::publish_stage(RunStage stage, bool ended) {
    {
        const std::lock_guard lock(m_mutex);
        m_reached = stage;
        m_ended = m_ended || ended;
    }
    m_changed.notify_all();
}

RunStage ReadAhead::stage_at_its_end() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_ended; });
    return m_reached;
}

bool ReadAhead::take_step(AppData& data, RunStage stage, LoadFeedback& feedback) {
    if (m_finished)
        return false;
    if (!wait_for_inputs(feedback) || !same_inputs(data, stage)) {
        finish(data);
        return false;
    }
    // A wait shorter than a frame could not even paint the progress window before it closed
    // again, so the window opens only once the start-up has waited that long; a step finished
    // sooner is taken without it (only its notices are shown).
    if (!m_first_wait)
        m_first_wait = Clock::now();
    wait_for(stage, feedback, Progress::left_out, *m_first_wait + progress_grace);
    Progress progress = Progress::left_out;
    if (!finished(stage)) {
        progress = Progress::shown;
        wait_for(stage, feedback, progress, std::nullopt);
    }
    if (!finished(stage)) {
        finish(data);
        return false;
    }
    replay_events_before(stage, feedback, progress);
    m_taken = stage;
    return true;
}

bool ReadAhead::finished(RunStage stage) {
    const std::lock_guard lock(m_mutex);
    return passed(stage);
}

bool ReadAhead::wait_for_inputs(LoadFeedback& feedback) {
    wait_for(RunStage::starting, feedback, Progress::left_out, std::nullopt);
    const std::lock_guard lock(m_mutex);
    return m_inputs.has_value();
}

bool ReadAhead::same_inputs(const AppData& data, RunStage stage) const {
    const DataPaths& paths = data.settings.paths;
    const Inputs& read = *m_inputs; // set once, before the first step, and never again
    const bool same_files =
        read.paths.dbs_path == paths.dbs_path && read.paths.dbr_path == paths.dbr_path &&
        read.paths.mas_path == paths.mas_path && read.capacities == data.log.capacities;
    if (stage != RunStage::work_table_built)
        return same_files;
    const SearchConditions& conditions = data.search.conditions;
    return same_files && read.date_relation == conditions.date_relation &&
           read.search_date == conditions.search_date;
}

// Lets window events run until the read-ahead has passed stage or ended, or until the time
// given. With the progress shown, the reports of the step are shown as they come, as the reader
// itself would show them.
void ReadAhead::wait_for(RunStage stage, LoadFeedback& feedback, Progress progress,
                         std::optional<Clock::time_point> until) {
    std::unique_lock lock(m_mutex);
    while (!passed(stage) && !m_ended && (!until || Clock::now() < *until)) {
        lock.unlock();
        if (progress == Progress::shown)
            replay_events_before(stage, feedback, progress);
        feedback.yield();
        lock.lock();
        m_changed.wait_for(lock, std::chrono::milliseconds(1), [&] {
            return m_events.size() > m_replayed || passed(stage) || m_ended;
        });
    }
}

// Counts that follow one another are shown as the last of them: a count the window could not
// have painted in between would only cost a label update.
void ReadAhead::replay_events_before(RunStage stage, LoadFeedback& feedback, Progress progress) {
    std::vector<Event> due;
    {
        const std::lock_guard lock(m_mutex);
        while (m_replayed < m_events.size() && m_events[m_replayed].during < stage) {
            const Event& event = m_events[m_replayed++];
            if (progress == Progress::left_out && event.kind != EventKind::notice)
                continue;
            if (event.kind == EventKind::count && !due.empty() &&
                due.back().kind == EventKind::count)
                due.back() = event;
            else
                due.push_back(event);
        }
    }
    for (const Event& event : due) {
        switch (event.kind) {
        case EventKind::open:
            feedback.progress_open(event.text1, event.text2, event.text3);
            break;
        case EventKind::count:
            feedback.progress_count(event.text1);
            break;
        case EventKind::close:
            feedback.progress_close();
            break;
        case EventKind::notice:
            feedback.notice(event.text1);
            break;
        }
    }
}

void ReadAhead::finish(AppData& data) {
    if (m_finished)
        return;
    m_finished = true;
    // With no step taken nothing waits for the reading; it ends on its own.
    if (m_taken == RunStage::starting)
        return;
    if (m_thread.joinable())
        m_thread.join();
    move_tables_taken(data);
    m_loaded.reset(); // what is left: tables of steps not taken
}

void ReadAhead::move_tables_taken(AppData& data) {
    AppData& loaded = *m_loaded;
    if (m_taken >= RunStage::dbs_loaded) {
        std::swap(data.log.qso_table, loaded.log.qso_table);
        std::swap(data.log.modes, loaded.log.modes);
    }
    if (m_taken >= RunStage::dbr_loaded)
        std::swap(data.log.remarks, loaded.log.remarks);
    if (m_taken >= RunStage::master_loaded) {
        std::swap(data.cities.master, loaded.cities.master);
        std::swap(data.cities.city_status_text, loaded.cities.city_status_text);
    }
    if (m_taken >= RunStage::work_table_built) {
        std::swap(data.cities.city_work_table, loaded.cities.city_work_table);
        std::swap(data.cities.city_code_targets, loaded.cities.city_code_targets);
    }
}

} // namespace ruskel
