// SPDX-License-Identifier: MIT
// The three HAMLOG readers against the floor: one pass that only reads the three files and
// converts their text fields from code page 932. Logs of 1,000, 32,767 and 300,000 contacts,
// each with a remarks entry, and a master of 4,350 places (the default capacities).
//
//   build/bench/loaders_bench
// The loaders are timed without the freeing of the tables they fill (see release_untimed).
// Two more at 300,000 contacts: the heap bytes held per contact once loaded, and the freeing
// of every table at the end against the loading.

#include "app/app_data.h"
#include "app/check_files.h"
#include "app/table_registry.h"
#include "hamlog/loaders.h"
#include "support/bench_logs.h"
#include "support/silent_feedback.h"
#include "text/cp932.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using bench::Folder;
using bench::folder_of;
using bench::master_capacities;

QByteArray read_all(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// The program frees its tables once, when it ends; that is not part of loading, so the
// tables of the previous iteration are freed with the clock stopped.
template <typename... Tables> void release_untimed(benchmark::State& state, Tables&... tables) {
    state.PauseTiming();
    ((tables = Tables{}), ...);
    state.ResumeTiming();
}

// The floor: the three files read and every text field converted, nothing else.
void BM_floor(benchmark::State& state) {
    const Folder& folder = folder_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QByteArray dbs = read_all(folder.dbs());
        const QByteArray dbr = read_all(folder.dbr());
        const QByteArray mas = read_all(folder.mas());
        qsizetype chars = 0;
        auto convert = [&](const char* p, qsizetype n) {
            chars += from_cp932(QByteArrayView(p, n)).size();
        };
        const qsizetype records = (dbs.size() - 450) / 58;
        for (qsizetype i = 0; i < records; ++i) {
            const char* r = dbs.constData() + 449 + 58 * i;
            convert(r + 1, 7);  // call
            convert(r + 8, 3);  // portable
            convert(r + 11, 6); // code
            convert(r + 17, 6); // grid locator
            if (!(static_cast<unsigned char>(r[26]) & 0x80))
                convert(r + 23, 4); // frequency as text
            convert(r + 27, 3);     // mode
            convert(r + 30, 12);    // name
            const auto pos = static_cast<qsizetype>(
                static_cast<unsigned char>(r[54]) | static_cast<unsigned char>(r[55]) << 8 |
                static_cast<unsigned char>(r[56]) << 16 | static_cast<unsigned char>(r[57]) << 24);
            if (pos == 0)
                continue;
            const char* e = dbr.constData() + pos;
            const int l1 = static_cast<unsigned char>(e[0]);
            const int l2 = static_cast<unsigned char>(e[1]);
            const int l3 = static_cast<unsigned char>(e[2]);
            convert(e + 3, l1);
            convert(e + 3 + l1, l2);
            convert(e + 3 + l1 + l2, l3);
        }
        const qsizetype places = (mas.size() - 258) / 43;
        for (qsizetype j = 0; j < places; ++j) {
            const char* r = mas.constData() + 257 + 43 * j;
            convert(r + 1, 6);
            convert(r + 7, 26);
            convert(r + 33, 2);
            convert(r + 36, 2);
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["contacts"] = static_cast<double>(state.range(0));
}

void BM_read_dbs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    bench::SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    for (auto _ : state) {
        release_untimed(state, table, modes);
        if (!read_dbs(folder.dbs(), n, table, modes, feedback).ok())
            state.SkipWithError("read_dbs failed");
        benchmark::DoNotOptimize(table);
    }
    state.counters["contacts"] = n;
}

void BM_read_dbr(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    bench::SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    if (!read_dbs(folder.dbs(), n, table, modes, feedback).ok())
        state.SkipWithError("read_dbs failed");
    QsoRemarks remarks;
    for (auto _ : state) {
        release_untimed(state, remarks);
        if (!read_dbr(folder.dbr(), table, remarks, feedback).ok())
            state.SkipWithError("read_dbr failed");
        benchmark::DoNotOptimize(remarks);
    }
    state.counters["contacts"] = n;
}

void BM_read_mas(benchmark::State& state) {
    const Folder& folder = folder_of(static_cast<int>(state.range(0)));
    const Capacities capacities = master_capacities();
    bench::SilentFeedback feedback;
    MasterTable master;
    OneBased<QString> status;
    for (auto _ : state) {
        release_untimed(state, master, status);
        if (!read_mas(folder.mas(), capacities, master, status, feedback).ok())
            state.SkipWithError("read_mas failed");
        benchmark::DoNotOptimize(master);
    }
}

// The three readers one after the other, as start-up runs them; compare with BM_floor.
void BM_all_loaders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    const Capacities capacities = master_capacities();
    bench::SilentFeedback feedback;
    QsoTable table;
    ModeList modes;
    QsoRemarks remarks;
    MasterTable master;
    OneBased<QString> status;
    for (auto _ : state) {
        release_untimed(state, table, modes, remarks, master, status);
        const bool ok = read_dbs(folder.dbs(), n, table, modes, feedback).ok() &&
                        read_dbr(folder.dbr(), table, remarks, feedback).ok() &&
                        read_mas(folder.mas(), capacities, master, status, feedback).ok();
        if (!ok)
            state.SkipWithError("a reader failed");
        benchmark::DoNotOptimize(master);
    }
    state.counters["contacts"] = n;
}

// Heap bytes in use, as the allocator counts them (small blocks and mapped ones).
double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The tables of a run as start-up leaves them: allocated at the capacities, filled by the
// three readers. The time to allocate and fill them is returned.
double load_run(AppData& data, const Folder& folder, int n, LoadFeedback& feedback) {
    const auto start = std::chrono::steady_clock::now();
    data.log.capacities.qso_capacity = n;
    bool ok = settle_capacities(data.log.capacities).ok() && allocate_tables(data);
    ok = ok && read_dbs(folder.dbs(), n, data.log.qso_table, data.log.modes, feedback).ok() &&
         read_dbr(folder.dbr(), data.log.qso_table, data.log.remarks, feedback).ok() &&
         read_mas(folder.mas(), data.log.capacities, data.cities.master,
                  data.cities.city_status_text, feedback)
             .ok();
    if (!ok)
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the program holds for each contact once the three files are loaded: the tables
// allocated as start-up allocates them at the log's size, then filled by the readers, with a
// remarks entry for every contact. The floor is what the contact and remarks files take on
// disk for each contact.
void BM_BytesHeldPerContact(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    bench::SilentFeedback feedback;
    double held = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        {
            AppData data;
            load_run(data, folder, n, feedback);
            held = heap_in_use() - before;
            state.PauseTiming(); // the freeing is not part of loading
        }
        state.ResumeTiming();
    }
    const double file_bytes =
        static_cast<double>(QFile(folder.dbs()).size() + QFile(folder.dbr()).size());
    state.counters["contacts"] = n;
    state.counters["bytes_per_contact"] = held / n;
    state.counters["file_bytes_per_contact"] = file_bytes / n;
    state.counters["ratio"] = held / file_bytes;
    state.counters["goal_bytes"] = 250;
}

// The end of the program frees every table (the termination countdown walks the same list);
// against the floor of loading them.
void BM_FreeEveryTable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Folder& folder = folder_of(n);
    bench::SilentFeedback feedback;
    double loading = 0;
    double freeing = 0;
    for (auto _ : state) {
        AppData data;
        loading += load_run(data, folder, n, feedback);
        const auto start = std::chrono::steady_clock::now();
        release_all_tables(data);
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        freeing += t;
        state.SetIterationTime(t);
    }
    state.counters["contacts"] = n;
    state.counters["load_ms"] = loading / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = freeing / loading;
}

#define RUSKEL_SIZES ->Arg(1000)->Arg(32767)->Arg(300000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_floor) RUSKEL_SIZES;
BENCHMARK(BM_all_loaders) RUSKEL_SIZES;
BENCHMARK(BM_read_dbs) RUSKEL_SIZES;
BENCHMARK(BM_read_dbr) RUSKEL_SIZES;
BENCHMARK(BM_BytesHeldPerContact)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeEveryTable)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_mas)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
