// How a battle frame grows with what is on screen: the wave phase and the boss
// phase made k = 1, 2, 4 ... 128 times as crowded (enemies, missiles in flight
// and pickups together), and a bullet storm of 10,000 missiles against 1,000
// enemies. Each reports the median and 95th-percentile frame (fire presses
// inside it), the flat loop's frame over the same moment and the ratio of the
// two; the fit reports the exponent of frame time against k (1 is linear).
// Goals on one core: ratio at most 3, exponent at most 1.05, the storm under
// 0.5 ms and its late frames within 1.2 times its early ones. Reported, never
// checked:
//   scripts/bench.sh --benchmark_filter='Scaling|Storm|Summary'
#include <benchmark/benchmark.h>

#include "BattleFigures.h"

namespace {

using benchsupport::Moment;

void report(benchmark::State& state, const benchsupport::Paired& t) {
    state.SetIterationTime(t.battle.medianUs * 1e-6);
    state.counters["median_us"] = t.battle.medianUs;
    state.counters["p95_us"] = t.battle.p95Us;
    state.counters["flat_us"] = t.flat.medianUs;
    state.counters["ratio"] = t.ratio();
    state.counters["enemies"] = t.battle.enemies;
    state.counters["missiles"] = t.battle.missiles;
    state.counters["tokens"] = t.battle.tokens;
}

void BM_BattleScaling(benchmark::State& state) {
    const auto phase = static_cast<Moment::Phase>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const benchsupport::Paired& t = benchsupport::crowded(phase, k);
        if (!t.battle.ok()) {
            state.SkipWithError("battle could not be set up (assets missing?)");
            return;
        }
        report(state, t);
    }
}
BENCHMARK(BM_BattleScaling)
    ->ArgsProduct({{Moment::Waves, Moment::Boss}, {1, 2, 4, 8, 16, 32, 64, 128}})
    ->ArgNames({"boss", "k"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BattleScalingExponent(benchmark::State& state) {
    const auto phase = static_cast<Moment::Phase>(state.range(0));
    for (auto _ : state) {
        state.counters["exponent"] = benchsupport::scalingExponent(phase);
        state.counters["k1_us"] = benchsupport::crowded(phase, 1).battle.medianUs;
        state.counters["k32_us"] = benchsupport::crowded(phase, 32).battle.medianUs;
        state.counters["k128_us"] = benchsupport::crowded(phase, 128).battle.medianUs;
        state.SetIterationTime(1e-6);
    }
}
BENCHMARK(BM_BattleScalingExponent)->Arg(Moment::Waves)->Arg(Moment::Boss)->ArgNames({"boss"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 missiles in flight against 1,000 enemies, in the wave phase, held
// for 1,200 frames: the whole run, its early frames (100-300) and its late
// ones (1,000-1,200).
void BM_BattleStorm(benchmark::State& state) {
    for (auto _ : state) {
        const benchsupport::StormFigures& s = benchsupport::storm();
        if (!s.whole.battle.ok()) {
            state.SkipWithError("battle could not be set up (assets missing?)");
            return;
        }
        report(state, s.whole);
        state.counters["early_us"] = s.early.medianUs;
        state.counters["early_p95_us"] = s.early.p95Us;
        state.counters["late_us"] = s.late.medianUs;
        state.counters["late_p95_us"] = s.late.p95Us;
        state.counters["late_over_early"] = s.early.medianUs > 0 ? s.late.medianUs / s.early.medianUs : 0;
    }
}
BENCHMARK(BM_BattleStorm)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
