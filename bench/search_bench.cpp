// SPDX-License-Identifier: MIT
// The contact search over logs of 32767 and 300000 contacts: a plain keyword, a wildcard
// keyword, a city code with its ward codes, and every condition on at once. The scan should
// stay well under a millisecond per 32767 contacts for a plain keyword and grow linearly.

#include "callsign/search_call.h"
#include "conditions/date_rules.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// A log that looks like a real one: many prefixes and call areas, the usual bands and modes,
// city codes of every length, dates over forty years.
QsoTable make_log(int32_t count) {
    static const std::array<QString, 8> prefixes{u"JA"_s, u"JH"_s, u"JR"_s, u"JE"_s,
                                                 u"JF"_s, u"7K"_s, u"JO"_s, u"JM"_s};
    static const std::array<QString, 12> freqs{u"1.910"_s,  u"3.525"_s,  u"7.050"_s,  u"10.120"_s,
                                               u"14.195"_s, u"18.100"_s, u"21.200"_s, u"28.500"_s,
                                               u"50.200"_s, u"144.52"_s, u"435.00"_s, u"1294.0"_s};
    static const std::array<QString, 5> modes{u"CW"_s, u"SSB"_s, u"FM"_s, u"RTY"_s, u"FT8"_s};
    std::mt19937 random(20240507);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto letter = [&pick] { return QChar(u'A' + pick(26)); };
    auto two_digits = [](int n) { return QString::number(n).rightJustified(2, u'0'); };

    QsoTable table;
    table.allocate(count);
    for (QsoRecord& qso : table) {
        qso.call = prefixes[static_cast<size_t>(pick(8))] + QChar(u'0' + pick(10)) + letter() +
                   letter() + letter();
        if (pick(10) == 0)
            qso.portable = u"/"_s + QChar(u'0' + pick(10));
        QString code = two_digits(1 + pick(47)) + two_digits(pick(30));
        switch (pick(3)) {
        case 0:
            code += two_digits(pick(20));
            break;
        case 1:
            code = code.left(2) + u"0"_s + two_digits(pick(20)) + letter();
            break;
        default:
            break;
        }
        qso.code = code;
        qso.grid_locator = u"PM"_s + QString::number(pick(100)).rightJustified(2, u'0') + u"AA"_s;
        qso.freq = freqs[static_cast<size_t>(pick(12))];
        qso.mode = modes[static_cast<size_t>(pick(5))];
        qso.name = u"OPERATOR"_s;
        qso.date = two_digits(pick(100)) + u'-' + two_digits(1 + pick(12)) + u'-' +
                   two_digits(1 + pick(28));
        qso.time = u"12:00J"_s;
    }
    // Some contacts that the plain and city-code keywords find.
    for (int32_t i = 1; i <= count; i += 997) {
        table[i].call = u"JA1ABC"_s;
        table[i].code = u"010105"_s;
    }
    return table;
}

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
