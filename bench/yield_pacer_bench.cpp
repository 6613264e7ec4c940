// SPDX-License-Identifier: MIT
// The yields the loaders offer: one after every contact, 600,000 while a log of 300,000
// contacts loads (its QSO file and its remarks file), each asking the pacer whether a frame
// has passed. Measured per offer on the program's ticking clock and on the coarse system clock
// the pacer read before; the floor is a loop that only counts the offers. Compare the three in
// one run:
//
//   build/bench/yield_pacer_bench

#include "app/yield_pacer.h"

#include <benchmark/benchmark.h>

namespace ruskel {
namespace {

void BM_CountOffersOnly(benchmark::State& state) {
    int offers = 0;
    for (auto _ : state) {
        ++offers;
        benchmark::DoNotOptimize(offers);
    }
}
BENCHMARK(BM_CountOffersOnly);

void offer_each_iteration(benchmark::State& state, YieldPacer& pacer) {
    int yields = 0;
    for (auto _ : state) {
        if (pacer.offer())
            ++yields;
        benchmark::DoNotOptimize(yields);
    }
}

void BM_OffersOnTheTickingClock(benchmark::State& state) {
    YieldPacer pacer;
    offer_each_iteration(state, pacer);
}
BENCHMARK(BM_OffersOnTheTickingClock);

void BM_OffersOnTheCoarseClock(benchmark::State& state) {
    YieldPacer pacer(&YieldPacer::coarse_now);
    offer_each_iteration(state, pacer);
}
BENCHMARK(BM_OffersOnTheCoarseClock);

} // namespace
} // namespace ruskel

BENCHMARK_MAIN();
