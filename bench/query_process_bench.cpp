// SPDX-License-Identifier: MIT
// `ruskel-query load` as a whole process, start to exit, on a folder of 10,000 contacts
// (the default capacity), against the same program ending at once with its usage error:
// what loading adds to starting a process at all. "ratio" is load over usage error.
//
//   build/bench/query_process_bench

#include "support/bench_logs.h"

#include <QCoreApplication>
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
    state.counters["contacts"] = contacts;
    state.counters["floor_ms"] = floor / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = load / floor;
    state.counters["goal_ratio"] = 1.5;
}

BENCHMARK(BM_QueryLoadProcess)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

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
