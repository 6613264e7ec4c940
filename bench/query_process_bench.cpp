// SPDX-License-Identifier: MIT
// `ruskel-query load` as a whole process, start to exit, on a folder of 10,000 contacts
// (the default capacity), against the same program ending at once with its usage error:
// what loading adds to starting a process at all. "ratio" is load over usage error. And
// `ruskel-query calls` over 300,000 contacts against load plus the scan.
//
//   build/bench/query_process_bench

#include "callsign/search_call.h"
#include "conditions/date_rules.h"
#include "hamlog/loaders.h"
#include "support/bench_logs.h"
#include "support/silent_feedback.h"
#include "text/keyword.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using Clock = std::chrono::steady_clock;

// Runs ruskel-query with the arguments in the folder; the time until it has exited.
double run_query(const QString& folder, const QStringList& arguments, int expected_exit) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(QStringLiteral(RUSKEL_QUERY_PATH), arguments);
    const bool finished = process.waitForFinished(60000);
    const auto end = Clock::now();
    if (!finished || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != expected_exit)
        std::abort();
    return std::chrono::duration<double>(end - start).count();
}

// The counters of a command timed against its floor: the seconds of both over every
// iteration, and the ratio the goal allows.
void report(benchmark::State& state, int contacts, double measured, double floor,
            double goal_ratio) {
    state.counters["contacts"] = contacts;
    state.counters["floor_ms"] = floor / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = measured / floor;
    state.counters["goal_ratio"] = goal_ratio;
}

void BM_QueryLoadProcess(benchmark::State& state) {
    const auto contacts = static_cast<int>(state.range(0));
    const QString folder = bench::folder_of(contacts).dir.path();
    constexpr int usage_error = 64;
    double load = 0;
    double floor = 0;
    for (auto _ : state) {
        floor += run_query(folder, {u"--no-such-option"_s}, usage_error);
        const double t = run_query(folder, {u"load"_s}, 0);
        load += t;
        state.SetIterationTime(t);
    }
    report(state, contacts, load, floor, 1.4);
}

BENCHMARK(BM_QueryLoadProcess)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ruskel-query calls over 300,000 contacts, start to exit, against load of the same folder as a
// process plus the scan itself (search_call over the same contacts, in this process): what the
// command adds beyond reading the files and looking at every contact once. The keyword finds
// nothing (the command then ends with status 1), so that no listing is timed: "ratio" is calls
// over load + scan (the goal: at most 1).
void BM_QueryCallsProcess(benchmark::State& state) {
    const auto contacts = static_cast<int>(state.range(0));
    const bench::Folder& folder = bench::folder_of(contacts);
    const QString path = folder.dir.path();
    // A log of this size needs its capacity from RUSKEL.CFG.
    QFile cfg(folder.dir.filePath(u"RUSKEL.CFG"_s));
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        cfg.write("#90:" + QByteArray::number(contacts) + "\r\n") < 0)
        std::abort();
    cfg.close();

    QsoTable table;
    ModeList modes;
    bench::SilentFeedback feedback;
    if (!read_dbs(folder.dbs(), contacts, table, modes, feedback).ok())
        std::abort();
    const QString keyword = u"9ZZ9ZZ"_s;
    const SearchConditions conditions = default_search_conditions(u"2024-05-07"_s);
    CallHitList hits;
    hits.call_hit_index.allocate(contacts);
    const auto scan = [&] {
        const auto start = Clock::now();
        search_call(normalise_keyword(keyword), keyword, table, table.size(), conditions, hits, {},
                    u"RUSKEL.CFG");
        benchmark::DoNotOptimize(hits.call_hit_count);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    double calls = 0;
    double floor = 0;
    for (auto _ : state) {
        floor += run_query(path, {u"load"_s}, 0) + scan();
        constexpr int nothing_found = 1;
        const double t = run_query(path, {u"calls"_s, keyword}, nothing_found);
        calls += t;
        state.SetIterationTime(t);
    }
    report(state, contacts, calls, floor, 1.0);
}

BENCHMARK(BM_QueryCallsProcess)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
