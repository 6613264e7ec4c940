// SPDX-License-Identifier: MIT
// ruskel-query export of 300,000 contacts (every contact with its QTH and remarks) in each
// format, against `ruskel-query calls '*'` listing the same contacts from the same table in
// the same run: both commands as the query runs them after loading, written to /dev/null.
// "ratio" is the export's time over the listing's (the goals: ADI at most 2, ADX 3, CSV 1.5).
//
//   build/bench/export_bench

#include "app/app_data.h"
#include "query/query_commands.h"
#include "support/bench_logs.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

constexpr int32_t contacts = 300000;

// The tables as loading leaves them, with remarks as a real log has them.
AppData& loaded_log() {
    static AppData data = [] {
        AppData d;
        d.settings.version_text = u"1.4a"_s;
        d.log.qso_table = bench::make_log(contacts);
        d.log.remarks.qso_qth.allocate(contacts);
        d.log.remarks.qso_remarks1.allocate(contacts);
        d.log.remarks.qso_remarks2.allocate(contacts);
        for (int32_t k = 1; k <= contacts; ++k) {
            d.log.remarks.qso_qth[k] = u"東京都千代田区"_s;
            d.log.remarks.qso_remarks1[k] = u"TNX QSO ﾘｸﾞ: IC-7300 100W"_s;
            if (k % 3 == 0)
                d.log.remarks.qso_remarks2[k] = u"QSLはJARL経由"_s;
        }
        d.search.conditions.search_date = u"2024-05-07"_s;
        d.search.call_hits.call_hit_index.allocate(contacts);
        return d;
    }();
    return data;
}

double seconds_of(const QStringList& arguments, FILE* sink) {
    QueryOptions options;
    options.command = arguments.at(0);
    options.arguments = arguments.mid(1, 1);
    if (arguments.size() > 3)
        options.export_format = arguments.at(3);
    const QueryOutput output{sink, sink};
    const auto start = std::chrono::steady_clock::now();
    const int status = run_query_command(loaded_log(), options, output);
    const auto end = std::chrono::steady_clock::now();
    if (status != 0)
        std::abort();
    return std::chrono::duration<double>(end - start).count();
}

void BM_ExportOverCallsListing(benchmark::State& state, const QString& format) {
    FILE* sink = std::fopen("/dev/null", "w");
    // Once each before timing, so that neither pays for the first touch of the table.
    seconds_of({u"calls"_s, u"*"_s}, sink);
    seconds_of({u"export"_s, u"*"_s, u"--format"_s, format}, sink);
    double listing = 0;
    double exporting = 0;
    for (auto _ : state) {
        listing += seconds_of({u"calls"_s, u"*"_s}, sink);
        const double t = seconds_of({u"export"_s, u"*"_s, u"--format"_s, format}, sink);
        exporting += t;
        state.SetIterationTime(t);
    }
    std::fclose(sink);
    const auto n = static_cast<double>(state.iterations());
    state.counters["contacts"] = contacts;
    state.counters["calls_ms"] = 1000 * listing / n;
    state.counters["ratio"] = exporting / listing;
    // ADX spells every field name twice and indents it; CSV has no names at all.
    state.counters["goal_ratio"] = format == u"adx"_s ? 3.0 : format == u"csv"_s ? 1.5 : 2.0;
}

BENCHMARK_CAPTURE(BM_ExportOverCallsListing, adi, u"adi"_s)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportOverCallsListing, adx, u"adx"_s)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportOverCallsListing, csv, u"csv"_s)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
