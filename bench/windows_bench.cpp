// SPDX-License-Identifier: MIT
// The program as the user meets it, with its real windows on the offscreen platform:
//  - start-up from the OK on the first-run notice to the callsign window shown, against the
//    three readers alone on the same files;
//  - a callsign search from the Enter in the keyword box to the result list filled and
//    painted, against the search over the contact table alone.
// Each iteration times the program and its floor one after the other; "ratio" is the
// program's time over the floor's, "goal_ms" the time the program should stay within.
//
//   build/bench/windows_bench
//   build/bench/windows_bench --benchmark_filter=Search

#include "app/init_data.h"
#include "app/settings_files.h"
#include "app/startup.h"
#include "callsign/search_call.h"
#include "conditions/date_rules.h"
#include "hamlog/loaders.h"
#include "support/bench_logs.h"
#include "support/silent_feedback.h"
#include "ui/callsign_window.h"
#include "ui/fonts.h"
#include "ui/ui_session.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The real windows; every box is answered with its first button at once, and the moment the
// first one (the first-run notice) was answered is kept.
class AnsweringSession : public UiSession {
public:
    using UiSession::UiSession;
    BoxAnswer message_box(const QString&, BoxButtons buttons, const bool, const QString&) override {
        if (!m_answered)
            m_answered = Clock::now();
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    [[noreturn]] void end_process(int) override {
        std::abort(); // start-up failed: no figure would mean anything
    }
    Clock::time_point answered() const { return *m_answered; }

private:
    std::optional<Clock::time_point> m_answered;
};

// The floor of start-up: the three readers on the same files, without windows.
double readers_alone(const bench::Folder& folder, int32_t contacts) {
    bench::SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    QsoRemarks remarks;
    MasterTable master;
    OneBased<QString> status;
    const auto start = Clock::now();
    const bool ok =
        read_dbs(folder.dbs(), contacts, table, modes, feedback).ok() &&
        read_dbr(folder.dbr(), table, remarks, feedback).ok() &&
        read_mas(folder.mas(), bench::master_capacities(), master, status, feedback).ok();
    const auto end = Clock::now();
    if (!ok)
        std::abort();
    return seconds_between(start, end);
}

// The program's start-up on the folder, whose RUSKEL.CFG holds the log's size as the capacity;
// the time from the notice's OK until the callsign window is shown and painted.
double startup_after_notice(const bench::Folder& folder) {
    QTemporaryDir lock_dir;
    AppData data;
    AnsweringSession session(data);
    StartupEnvironment environment;
    environment.working_dir = folder.dir.path();
    environment.lock_dir = lock_dir.path();
    run_startup(data, session, environment);
    QCoreApplication::processEvents();
    const auto shown = Clock::now();
    if (session.callsign() == nullptr || !session.callsign()->isVisible())
        std::abort();
    return seconds_between(session.answered(), shown);
}

// RUSKEL.CFG in the folder with the log's size as the contact capacity (key 90), as a user
// with a large log sets it.
void write_capacity_setting(const bench::Folder& folder, int32_t contacts) {
    QFile cfg(folder.dir.filePath(u"RUSKEL.CFG"_s));
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        cfg.write("#90:" + QByteArray::number(contacts) + "\r\n") < 0)
        std::abort();
}

void BM_StartupToCallsignWindow(benchmark::State& state) {
    const auto contacts = static_cast<int32_t>(state.range(0));
    const bench::Folder& folder = bench::folder_of(contacts);
    write_capacity_setting(folder, contacts);
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        floor += readers_alone(folder, contacts);
        const double t = startup_after_notice(folder);
        program += t;
        state.SetIterationTime(t);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["contacts"] = contacts;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ratio"] = program / floor;
    // Within 1.5 times the readers plus 10 ms; at 300,000 contacts under half a second.
    state.counters["goal_ms"] = contacts >= 300000 ? 500.0 : 1.5 * floor / n * 1e3 + 10.0;
}

// A keyword that no generated callsign has ("9Z" is no prefix of the generated log).
const QString hit_call = u"9ZZHIT"_s;

// The tables of a run over a generated log in which `hits` contacts, spread evenly, have the
// call hit_call; the callsign window is loaded over them.
struct SearchRun {
    std::unique_ptr<AppData> data;
    std::unique_ptr<AnsweringSession> session;

    SearchRun(int32_t contacts, int32_t hits) : data(std::make_unique<AppData>()) {
        AppData& d = *data;
        init_data(d, QDir::tempPath());
        set_titles(d.settings);
        // The window places and conditions of a run without a state file.
        default_setting(state_file_targets(d), u"2024-05-07", default_prefecture);
        d.search.conditions = default_search_conditions(u"2024-05-07"_s);
        d.log.qso_table = bench::make_log(contacts);
        for (int32_t j = 0; j < hits; ++j)
            d.log.qso_table[1 + static_cast<int32_t>(int64_t{j} * contacts / hits)].call = hit_call;
        d.log.remarks.qso_qth.allocate(contacts);
        d.log.remarks.qso_remarks1.allocate(contacts);
        d.log.remarks.qso_remarks2.allocate(contacts);
        d.search.call_hits.call_hit_index.allocate(contacts);
        d.windows.log_visible = 0;
        session = std::make_unique<AnsweringSession>(d);
        session->load_window(callsign_window);
        QCoreApplication::processEvents();
    }
    ~SearchRun() { session.reset(); }
    CallsignWindow& callsign() const { return *session->callsign(); }
};

double search_alone(const AppData& d, const QString& keyword) {
    CallHitList hits;
    hits.call_hit_index.allocate(d.log.contact_count());
    const auto start = Clock::now();
    search_call(keyword, keyword, d.log.qso_table, d.log.contact_count(), d.search.conditions, hits,
                {}, d.settings.paths.cfg_path);
    const auto end = Clock::now();
    benchmark::DoNotOptimize(hits.call_hit_count);
    return seconds_between(start, end);
}

// Enter in the keyword box (the search, the list filled, the first line selected, the focus
// placed) and the window painted.
double search_in_window(CallsignWindow& callsign) {
    const auto start = Clock::now();
    callsign.on_keyword_char('\r');
    QCoreApplication::processEvents();
    return seconds_between(start, Clock::now());
}

void run_window_search(benchmark::State& state, int32_t contacts, int32_t hits,
                       const QString& keyword) {
    SearchRun run(contacts, hits);
    run.callsign().keyword_box()->setText(keyword);
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        floor += search_alone(*run.data, keyword);
        const double t = search_in_window(run.callsign());
        program += t;
        state.SetIterationTime(t);
    }
    if (run.data->search.call_hits.call_hit_count != hits)
        state.SkipWithError("the search found another number of hits");
    if (run.callsign().width() == 0 || run.callsign().height() == 0)
        state.SkipWithError("the callsign window has no size: nothing was painted");
    const auto n = static_cast<double>(state.iterations());
    state.counters["contacts"] = contacts;
    state.counters["hits"] = run.data->search.call_hits.call_hit_count;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ratio"] = program / floor;
    // Up to 1,000 hits within one frame; everything over 300,000 contacts within 100 ms.
    state.counters["goal_ms"] = hits <= 1000 ? 16.0 : hits >= 300000 ? 100.0 : 0.0;
}

void BM_SearchToListFilled(benchmark::State& state) {
    run_window_search(state, static_cast<int32_t>(state.range(0)),
                      static_cast<int32_t>(state.range(1)), hit_call);
}

void BM_SearchEverythingToListFilled(benchmark::State& state) {
    const auto contacts = static_cast<int32_t>(state.range(0));
    run_window_search(state, contacts, contacts, u"*"_s);
}

BENCHMARK(BM_StartupToCallsignWindow)
    ->Arg(10000)
    ->Arg(32767)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchToListFilled)
    ->Args({10000, 127})
    ->Args({10000, 1000})
    ->Args({32767, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEverythingToListFilled)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ruskel::install_font_substitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
