// SPDX-License-Identifier: MIT
#pragma once
// The three HAMLOG files and the city-code work table, loaded on a thread of their own while the
// toolkit starts and the first window is made. The load sequence then takes the tables step by
// step instead of reading the files a second time, and shows in the progress window what the
// reading reported (its texts, its count, its notices), so the user sees the steps as before.
//
// The read-ahead runs the same load sequence over the same folder and command line, with a
// feedback of its own that only records. A step is taken from it only when it read the same
// paths at the same capacities (and built the work table under the same date condition); any
// other step (a failure, a first run, settings that changed in between) the load sequence runs
// itself, as it would without a read-ahead. Before the first-run notice nothing is read: on a
// first run the read-ahead stops after the state file.

#include "app/app_data.h"
#include "hamlog/load_feedback.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ruskel {

class ReadAhead {
public:
    // Starts reading at once. Without a thread to spare it reads nothing, and every step is left
    // to the load sequence.
    ReadAhead(const QString& working_dir, const QString& cfg_path);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The step of the load sequence that ends at stage (dbs_loaded, dbr_loaded, master_loaded or
    // work_table_built): waits for the read-ahead to finish it, showing its progress through
    // feedback and letting window events run meanwhile. True when the step is taken: data gets
    // its tables by finish() at the latest, and app_stage is left to the caller. False when the
    // caller must run the step itself; the tables of the steps taken before are in data then,
    // and every later step is refused too.
    [[nodiscard]] bool take_step(AppData& data, RunStage stage, LoadFeedback& feedback);

    // Waits for the read-ahead to end and moves into data the tables of the steps taken. The load
    // sequence calls it before it returns; a second call does nothing.
    void finish(AppData& data);

    // Waits for the read-ahead to end and gives the last stage it finished; for tests.
    [[nodiscard]] RunStage stage_at_its_end();

private:
    enum class EventKind { open, count, close, notice };
    struct Event {
        EventKind kind;
        RunStage during; // the stage before the step that reported it
        QString text1;   // the count and the notice come in text1
        QString text2;
        QString text3;
    };
    // What decides the tables: a step is taken only when the load sequence has the same.
    struct Inputs {
        DataPaths paths;
        Capacities capacities;
        DateRelation date_relation;
        QString search_date;
    };
    enum class Progress { shown, left_out };
    class Recorder;
    class Steps;

    void run(const QString& working_dir, const QString& cfg_path);
    void record(Event event);
    void publish_inputs(const AppData& loaded);
    void publish_stage(RunStage stage, bool ended);

    bool wait_for_inputs(LoadFeedback& feedback);
    bool same_inputs(const AppData& data, RunStage stage) const;
    bool finished(RunStage stage);
    using Clock = std::chrono::steady_clock;
    void wait_for(RunStage stage, LoadFeedback& feedback, Progress progress,
                  std::optional<Clock::time_point> until);
    // With the mutex held: the inputs are known and the reading has finished stage (starting:
    // the inputs alone, which are known before any step begins).
    bool passed(RunStage stage) const { return m_inputs && m_reached >= stage; }
    void replay_events_before(RunStage stage, LoadFeedback& feedback, Progress progress);
    void move_tables_taken(AppData& data);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
    std::optional<Inputs> m_inputs;
    RunStage m_reached = RunStage::starting;
    bool m_ended = false;

    // Touched by the reading thread until it ends, then by the load sequence.
    std::unique_ptr<AppData> m_loaded;
    std::thread m_thread;

    // The load sequence's side.
    std::size_t m_replayed = 0;
    RunStage m_taken = RunStage::starting;
    std::optional<Clock::time_point> m_first_wait;
    bool m_finished = false; // every later step is refused
};

} // namespace ruskel
