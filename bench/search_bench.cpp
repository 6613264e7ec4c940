// SPDX-License-Identifier: MIT
// The contact search over logs of 32767 and 300000 contacts: a plain keyword, a wildcard
// keyword, a city code with its ward codes, and every condition on at once. The scan should
// stay well under a millisecond per 32767 contacts for a plain keyword and grow linearly.

#include "callsign/search_call.h"
#include "conditions/date_rules.h"
#include "support/bench_logs.h"
#include "text/keyword.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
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

void BM_BeginningKeyword(benchmark::State& state) {
    run_search(state, u"JA1*"_s, defaults());
}

void BM_EveryContact(benchmark::State& state) {
    run_search(state, u"*"_s, defaults());
}

void BM_WildcardKeyword(benchmark::State& state) {
    run_search(state, u"J?1*C"_s, defaults());
}

void BM_CityCodeWithWards(benchmark::State& state) {
    SearchConditions conditions = defaults();
    conditions.call_search_item = SearchItem::code;
    run_search(state, u"0101"_s, conditions);
}

void BM_AllConditions(benchmark::State& state) {
    SearchConditions conditions = defaults();
    conditions.date_relation = DateRelation::on_or_before;
    conditions.search_date = u"2002-06-15"_s;
    conditions.band_digit1 = 3;
    conditions.band_digit2 = 5;
    conditions.mode_filter = u"CW"_s;
    run_search(state, u"J*"_s, conditions);
}

// What a keyword costs from the keyword box to the hit list: normalised, judged against the
// field, compiled and scanned.
double seconds_to_search(const QString& typed, const QsoTable& table, int32_t count,
                         CallHitList& hits) {
    const auto start = std::chrono::steady_clock::now();
    const QString keyword = normalise_keyword(typed);
    if (keyword_fits_field(keyword, SearchItem::call))
        search_call(keyword, typed, table, count, defaults(), hits, {}, u"RUSKEL.CFG");
    benchmark::DoNotOptimize(hits.call_hit_count);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keywords built to be slow, each timed against the plain keyword JA1ABC in the same run; the
// counter "ratio" is the pathological keyword's time over the plain one's (the goal: at most
// 10). 0: "*[" + 130,000 characters + "]*"; 1: a keyword of 32,767 characters, a bracket list
// of thousands of separate kanji; 2: 32,767 characters of "*A" and "?".
QString pathological_keyword(int64_t which) {
    QString list;
    switch (which) {
    case 0:
        for (int i = 0; i < 130000; ++i)
            list += QChar(u'!' + (i * 37) % 90);
        return u"*["_s + list + u"]*"_s;
    case 1:
        // Thousands of separate kanji: the list stays thousands of ranges long.
        for (int i = 0; list.size() < 32763; ++i)
            list += QChar(u'\u4E00' + (i * 2 * 7919) % 20000);
        return u"*["_s + list + u"]*"_s;
    default:
        while (list.size() < 32767)
            list += u"*A?"_s;
        return list.left(32767);
    }
}

void BM_PathologicalKeywordOverPlain(benchmark::State& state) {
    const int32_t count = 300000;
    const QsoTable& table = log_of(count);
    const QString keyword = pathological_keyword(state.range(0));
    CallHitList hits;
    hits.call_hit_index.allocate(count);
    double plain = 0;
    double pathological = 0;
    for (auto _ : state) {
        plain += seconds_to_search(u"JA1ABC"_s, table, count, hits);
        pathological += seconds_to_search(keyword, table, count, hits);
    }
    state.counters["ratio"] = pathological / plain;
    state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
}

// The floor under every search: reading the first byte of each contact's call once.
void BM_ReadOneFieldOfEachContact(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const QsoTable& table = log_of(count);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const QsoRecord& qso : table)
            sum += static_cast<unsigned char>(qso.call.bytes()[0]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ReadOneFieldOfEachContact)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeyword)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeginningKeyword)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryContact)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WildcardKeyword)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityCodeWithWards)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllConditions)->Arg(32767)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathologicalKeywordOverPlain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
