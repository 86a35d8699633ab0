// One draw of the game's random generator, at the default log threshold (no trace).
#include <benchmark/benchmark.h>

#include "mirovane/mvutilities/randomizer.h"

static void BM_YDRandomizerRoll(benchmark::State& state) {
    YDRandomizer r(1234567);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.Roll(99, "SRandom"));
}
BENCHMARK(BM_YDRandomizerRoll);

static void BM_YDRandomizerNext(benchmark::State& state) {
    YDRandomizer r(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.Next());
}
BENCHMARK(BM_YDRandomizerNext);
