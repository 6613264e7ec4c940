// SPDX-License-Identifier: MIT
// The city-code work table rebuild and the city-code search, each against a floor timed in the
// same run.
//
//   build/bench/work_table_bench
//
// BM_WorkTableOverFloor: set_code_data on logs of 32,767 and 300,000 contacts against a full
// master of 4,350 places, with and without a date condition, warm (the contacts' targets kept
// from the first build, as the condition dialog's rebuilds run) and cold (found again, as the
// build at start-up runs); the floor is one plain pass over the same contacts that only reads
// the code, frequency and date fields. Counters: ratio (rebuild over floor; the goal is at most
// 2 warm and 3 cold, at 32,767 and at 300,000 contacts), rebuild_ns_per_contact (flat from one size
// to the other when the rebuild grows linearly). BM_CodeSearchAllOverFloor: the code search "*"
// with both status columns shown, every place listed, against building one plain line (code and
// name) per place. BM_TotalsOverRebuild and BM_StatusFilterOverSearch: the award totals against a
// rebuild, and the status filter's share of a code search (see each).

#include "citycode/award_totals.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "citycode/status_filter.h"
#include "citycode/work_table.h"
#include "conditions/date_rules.h"
#include "hamlog/loaders.h"
#include "support/bench_logs.h"
#include "support/silent_feedback.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

QString two_digits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// A master shaped like the real one, as full as the default capacities allow: 750 cities, 650
// counties, 250 wards, 2,100 towns and 600 villages spread over the 47 prefectures, in code
// order (so each prefecture's entries lie together, as in the real file).
std::vector<fixture::CityFixture> full_master() {
    std::vector<fixture::CityFixture> places;
    auto add = [&places](int p, const QString& rest, char kind, const QString& name) {
        places.push_back({two_digits(p) + rest, u"北海道"_s + name, {}, kind, u"み"_s, '8'});
    };
    for (int i = 0; i < 750; ++i)
        add(1 + i % 47, two_digits(1 + i / 47), '4', u"見本市"_s);
    for (int i = 0; i < 650; ++i)
        add(1 + i % 47, u"0"_s + two_digits(1 + i / 47), '5', u"見本郡"_s);
    for (int i = 0; i < 250; ++i)
        add(1 + i % 47, u"01"_s + two_digits(1 + i / 47), '6', u"見本区"_s);
    auto county = [](int c) { return u"0"_s + two_digits(1 + c / 47); };
    for (int i = 0; i < 2100; ++i)
        add(1 + (i % 650) % 47, county(i % 650) + QChar(u'A' + i / 650), '7', u"見本町"_s);
    for (int i = 0; i < 600; ++i)
        add(1 + i % 47, county(i) + u"V"_s, '8', u"見本村"_s);
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.code < b.code; });
    return places;
}

struct Master {
    Capacities capacities = bench::master_capacities();
    MasterTable master;
    OneBased<QString> status;
    Master() {
        capacities.city_capacity = 750 + 650 + 250 + 2700;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"HAMLOG.MAS"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(fixture::build_master(full_master())) < 0)
            std::abort();
        file.close();
        bench::SilentFeedback feedback;
        if (!read_mas(path, capacities, master, status, feedback).ok())
            std::abort();
    }
};

const Master& master() {
    static const Master m;
    return m;
}

// The frequency as the reader stores that of every contact of a real log: a packed number of six
// significant digits, somewhere on one of the bands, so that nearly every contact's has a
// fraction of its own.
void set_packed_frequency(QsoRecord& qso, uint32_t r) {
    struct Band {
        double low_mhz;
        double width_mhz;
    };
    static constexpr std::array<Band, 13> bands{{{1.810, 0.015},
                                                 {3.500, 0.2},
                                                 {7.000, 0.2},
                                                 {10.100, 0.05},
                                                 {14.000, 0.35},
                                                 {18.068, 0.1},
                                                 {21.000, 0.45},
                                                 {24.890, 0.1},
                                                 {28.000, 1.7},
                                                 {50.000, 4.0},
                                                 {144.00, 2.0},
                                                 {430.00, 10.0},
                                                 {1260.0, 40.0}}};
    const Band& band = bands[r % bands.size()];
    const double mhz = band.low_mhz + band.width_mhz * static_cast<double>(r / 16 % 1000) / 1000;
    const uint32_t digits = mhz < 10 ? 1 : mhz < 100 ? 2 : mhz < 1000 ? 3 : 4;
    qso.freq.set_packed(static_cast<uint32_t>(std::lround(mhz * std::pow(10.0, 6 - digits))),
                        digits);
}

// A log whose codes are those of the master (nine in ten), unknown or empty otherwise, with a
// QSL mark on every third contact and frequencies stored as the reader stores them.
QsoTable log_with_master_codes(int32_t count) {
    QsoTable table = bench::make_log(count);
    const MasterTable& m = master().master;
    std::mt19937 random(20241220);
    int32_t i = 0;
    for (QsoRecord& qso : table) {
        const uint32_t r = random();
        if (r % 10 == 0)
            qso.code = (r / 10) % 2 == 0 ? u"4799Z"_s : QString();
        else
            qso.code =
                m.city_code.view(static_cast<int32_t>(1 + r % static_cast<uint32_t>(m.city_count)))
                    .toString();
        qso.qsl_rcvd = ++i % 3 == 0 ? u"J"_s : u" "_s;
        set_packed_frequency(qso, random());
    }
    return table;
}

const QsoTable& log_of(int32_t count) {
    static const QsoTable small = log_with_master_codes(32767);
    static const QsoTable large = log_with_master_codes(300000);
    return count == 32767 ? small : large;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor: the three fields the rebuild reads, read once per contact as they are stored (the
// code's length without its blanks, the first byte of the frequency, a byte of the date).
double floor_pass(const QsoTable& table) {
    const auto start = std::chrono::steady_clock::now();
    uint32_t sum = 0;
    for (const QsoRecord& qso : table) {
        const QByteArrayView code = qso.code.bytes();
        qsizetype length = code.size();
        while (length > 0 && code[length - 1] == ' ')
            --length;
        sum += static_cast<uint32_t>(length) + static_cast<unsigned char>(qso.freq.first_byte()) +
               static_cast<unsigned char>(qso.date.bytes()[4]);
    }
    benchmark::DoNotOptimize(sum);
    return seconds_since(start);
}

void BM_WorkTableOverFloor(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const QsoTable& table = log_of(count);
    const Master& m = master();
    SearchConditions conditions = default_search_conditions(u"2024-12-20");
    if (state.range(1) != 0) {
        conditions.date_relation = DateRelation::on_or_after;
        conditions.search_date = u"1990-01-01"_s;
    }
    CityWorkTable work;
    work.allocate(m.capacities.city_capacity);
    OneBased<QString> status = m.status;
    bench::SilentFeedback feedback;
    // Warm: the targets the first build found, as every rebuild of the condition dialog reads
    // them. Cold: found again each time, as the build at start-up does.
    const bool cold = state.range(2) != 0;
    ContactTargets kept;
    set_code_data(table, count, m.master, conditions, work, status, kept, feedback);
    double floor = 0;
    double rebuild = 0;
    for (auto _ : state) {
        floor += floor_pass(table);
        ContactTargets fresh;
        ContactTargets& targets = cold ? fresh : kept;
        // At start-up the rows' mode lists are the empty texts the master's reader made; freeing
        // the lists of the build before is no part of a first build.
        if (cold)
            status = m.status;
        const auto start = std::chrono::steady_clock::now();
        set_code_data(table, count, m.master, conditions, work, status, targets, feedback);
        benchmark::DoNotOptimize(work[1]);
        rebuild += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = rebuild / floor;
    state.counters["floor_ms"] = 1000 * floor / n;
    state.counters["rebuild_ms"] = 1000 * rebuild / n;
    state.counters["rebuild_ns_per_contact"] = 1e9 * rebuild / n / count;
}

void BM_CodeSearchAllOverFloor(benchmark::State& state) {
    const Master& m = master();
    CityWorkTable work;
    work.allocate(m.capacities.city_capacity);
    OneBased<QString> status = m.status;
    bench::SilentFeedback feedback;
    const SearchConditions conditions = default_search_conditions(u"2024-12-20"); // columns 16, 10
    const QsoTable& table = log_of(32767);
    ContactTargets targets;
    set_code_data(table, table.size(), m.master, conditions, work, status, targets, feedback);
    CityHitList hits;
    hits.city_hit_index.allocate(m.capacities.city_hit_capacity());
    const CityFilter filter = city_filter_of(conditions, u"全読"_s);
    double floor = 0;
    double search = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::vector<QString> plain;
        plain.reserve(static_cast<size_t>(m.master.city_count));
        for (int32_t k = 1; k <= m.master.city_count; ++k) {
            const QStringView code = m.master.city_code.view(k);
            const QStringView name = m.master.city_name.view(k);
            QString line;
            line.reserve(code.size() + 1 + name.size());
            line += code;
            line += u' ';
            line += name;
            plain.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(plain.data());
        floor += seconds_since(start);

        start = std::chrono::steady_clock::now();
        const CityScanResult scan = search_adrs_code(u"*"_s, m.master, filter, hits, u"c"_s);
        const CityResultDisplay display =
            adrs_disp_result(hits, m.master, work, status, conditions, u"×□■◇"_s, u"×○●◇"_s);
        benchmark::DoNotOptimize(display.lines.data());
        benchmark::DoNotOptimize(scan.overflowed());
        search += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["hits"] = hits.city_hit_count;
    state.counters["ratio"] = search / floor;
    state.counters["floor_ms"] = 1000 * floor / n;
    state.counters["search_ms"] = 1000 * search / n;
}

// BM_TotalsOverRebuild: the award totals (every class, every band, all places listed) over the
// work table of 300,000 contacts, against one warm rebuild of that table in the same run.
// Counters: ratio (totals over rebuild), with_rebuild (a rebuild and the totals, as ruskel-query
// totals with a changed date condition runs them, over the rebuild alone; the goal is at most 2).
void BM_TotalsOverRebuild(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const QsoTable& table = log_of(count);
    const Master& m = master();
    const SearchConditions conditions = default_search_conditions(u"2024-12-20");
    CityWorkTable work;
    work.allocate(m.capacities.city_capacity);
    OneBased<QString> status = m.status;
    bench::SilentFeedback feedback;
    ContactTargets targets;
    set_code_data(table, count, m.master, conditions, work, status, targets, feedback);
    const CityFilter filter = city_filter_of(conditions, u"全読"_s);
    double rebuild = 0;
    double totals = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        set_code_data(table, count, m.master, conditions, work, status, targets, feedback);
        benchmark::DoNotOptimize(work[1]);
        rebuild += seconds_since(start);

        start = std::chrono::steady_clock::now();
        const AwardTotals t = award_totals(m.master, work, status, filter, conditions.mode_filter);
        benchmark::DoNotOptimize(t.counts.data());
        totals += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals / rebuild;
    state.counters["with_rebuild"] = (rebuild + totals) / rebuild;
    state.counters["rebuild_ms"] = 1000 * rebuild / n;
    state.counters["totals_ms"] = 1000 * totals / n;
}

// The work table of the log of 32,767 contacts under the default conditions (status columns 16
// and 10), with an empty hit list, for the searches.
struct SearchedWork {
    const Master& m = master();
    const SearchConditions conditions = default_search_conditions(u"2024-12-20");
    CityWorkTable work;
    OneBased<QString> status = m.status;
    CityHitList hits;
    const CityFilter filter = city_filter_of(conditions, u"全読"_s);
    SearchedWork() {
        work.allocate(m.capacities.city_capacity);
        bench::SilentFeedback feedback;
        const QsoTable& table = log_of(32767);
        ContactTargets targets;
        set_code_data(table, table.size(), m.master, conditions, work, status, targets, feedback);
        hits.city_hit_index.allocate(m.capacities.city_hit_capacity());
    }
};

// BM_StatusFilterOverSearch: the code search "*" with its display, with the status filter
// not-confirmed on the first column between the scan and the display, against the same search
// without it, alternated in the same run. Counter: ratio (filtered over unfiltered; the filtered
// display has fewer lines, so at most 1 means the filter adds nothing).
void BM_StatusFilterOverSearch(benchmark::State& state) {
    SearchedWork searched;
    const Master& m = searched.m;
    const SearchConditions& conditions = searched.conditions;
    const CityWorkTable& work = searched.work;
    const OneBased<QString>& status = searched.status;
    CityHitList& hits = searched.hits;
    const CityFilter& filter = searched.filter;
    const auto search = [&](StatusFilter kept) {
        const auto start = std::chrono::steady_clock::now();
        const CityScanResult scan = search_adrs_code(u"*"_s, m.master, filter, hits, u"c"_s);
        keep_places_of_status(kept, conditions.band_digit1, work, status, conditions.mode_filter,
                              hits);
        const CityResultDisplay display =
            adrs_disp_result(hits, m.master, work, status, conditions, u"×□■◇"_s, u"×○●◇"_s);
        benchmark::DoNotOptimize(display.lines.data());
        benchmark::DoNotOptimize(scan.overflowed());
        return seconds_since(start);
    };
    double plain = 0;
    double filtered = 0;
    double filter_only = 0;
    int32_t kept = 0;
    for (auto _ : state) {
        plain += search(StatusFilter::all);
        filtered += search(StatusFilter::not_confirmed);
        kept = hits.city_hit_count;
        // The filter alone, over the full hit list.
        static_cast<void>(search_adrs_code(u"*"_s, m.master, filter, hits, u"c"_s));
        const auto start = std::chrono::steady_clock::now();
        keep_places_of_status(StatusFilter::not_confirmed, conditions.band_digit1, work, status,
                              conditions.mode_filter, hits);
        benchmark::DoNotOptimize(hits.city_hit_count);
        filter_only += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = filtered / plain;
    state.counters["filter_share"] = filter_only / plain;
    state.counters["search_ms"] = 1000 * plain / n;
    state.counters["kept"] = kept;
}

BENCHMARK(BM_WorkTableOverFloor)
    ->ArgNames({"contacts", "date", "cold"})
    ->Args({32767, 0, 0})
    ->Args({300000, 0, 0})
    ->Args({32767, 1, 0})
    ->Args({300000, 1, 0})
    ->Args({32767, 0, 1})
    ->Args({300000, 0, 1})
    ->Args({32767, 1, 1})
    ->Args({300000, 1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeSearchAllOverFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsOverRebuild)->ArgName("contacts")->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusFilterOverSearch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
