// SPDX-License-Identifier: MIT
// The contact search over logs of 32767 and 300000 contacts: a plain keyword, a wildcard
// keyword, a city code with its ward codes, and every condition on at once. The scan should
// stay well under a millisecond per 32767 contacts for a plain keyword and grow linearly.

#include "callsign/search_call.h"
#include "conditions/date_rules.h"
#include "support/bench_logs.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using bench::make_log;

const QsoTable& log_of(int32_t count) {
    static const QsoTable small = make_log(32767);
    static const QsoTable large = make_log(300000);
    return count == 32767 ? small : large;
}

void run_search(benchmark::State& state, const QString& typed, const SearchConditions& conditions) {
    const auto count = static_cast<int32_t>(state.range(0));
    const QsoTable& table = log_of(count);
    CallHitList hits;
    hits.call_hit_capacity = count;
    hits.call_hit_index.allocate(count);
    for (auto _ : state) {
        search_call(typed, typed, table, count, conditions, hits, {}, u"RUSKEL.CFG");
        benchmark::DoNotOptimize(hits.call_hit_count);
    }
    state.counters["hits"] = hits.call_hit_count;
    state.SetItemsProcessed(state.iterations() * count);
}

SearchConditions defaults() {
    return default_search_conditions(u"2024-05-07");
}

void BM_PlainKeyword(benchmark::State& state) {
    run_search(state, u"JA1ABC"_s, defaults());
}

void BM_WildcardKeyword(benchmark::State& state) {
    run_search(state, u"J?1*C"_s, defaults());
}

void BM_CityCodeWithWards(benchmark::State& state) {
    SearchConditions conditions = defaults();
    conditions.call_search_item = 2;
    run_search(state, u"0101"_s, conditions);
}

void BM_AllConditions(benchmark::State& state) {
    SearchConditions conditions = defaults();
    conditions.date_relation = 1;
    conditions.search_date = u"2002-06-15"_s;
    conditions.band_digit1 = 3;
    conditions.band_digit2 = 5;
    conditions.mode_filter = u"CW"_s;
    run_search(state, u"J*"_s, conditions);
}

// The floor under every search: reading the first character of each contact's call once.
void BM_ReadOneFieldOfEachContact(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const QsoTable& table = log_of(count);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const QsoRecord& qso : table)
            sum += qso.call.view()[0].unicode();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ReadOneFieldOfEachContact)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeyword)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WildcardKeyword)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityCodeWithWards)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllConditions)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
