// The battle's figures against their goals in one place, and in one run:
// the ratio to the flat loop at k = 1, 8, 32, 128 and for the storm (goal: at
// most 3 each), the storm's early and late frames (goal: under 0.5 ms, late
// within 1.2 times early), the fitted exponent from k = 1 to 128 (goal: at
// most 1.05) and the heap allocations over 10,000 steady frames at k = 1, 32
// and the storm (goal: none). Every figure is measured once per run and shared
// with the benchmarks that report it in detail. Printed as a table after its
// counters; reported, never checked:
//   scripts/bench.sh --benchmark_filter=Summary
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BattleFigures.h"

namespace {

using benchsupport::Moment;

void BM_BattleSummary(benchmark::State& state) {
    for (auto _ : state) {
        const int scales[] = {1, 8, 32, 128};
        std::printf("\nbattle frame against the flat loop (wave phase; medians, p95 in brackets)\n");
        std::printf("%8s %22s %22s %7s\n", "k", "battle us", "flat us", "ratio");
        for (int k : scales) {
            const benchsupport::Paired& p = benchsupport::crowded(Moment::Waves, k);
            if (!p.battle.ok()) {
                state.SkipWithError("battle could not be set up (assets missing?)");
                return;
            }
            std::printf("%8d %12.1f (%7.1f) %12.2f (%7.2f) %7.2f\n", k, p.battle.medianUs, p.battle.p95Us,
                        p.flat.medianUs, p.flat.p95Us, p.ratio());
            state.counters["ratio_k" + std::to_string(k)] = p.ratio();
        }
        const benchsupport::StormFigures& s = benchsupport::storm();
        std::printf("%8s %12.1f (%7.1f) %12.2f (%7.2f) %7.2f\n", "storm", s.whole.battle.medianUs,
                    s.whole.battle.p95Us, s.whole.flat.medianUs, s.whole.flat.p95Us, s.whole.ratio());
        const double lateOverEarly = s.early.medianUs > 0 ? s.late.medianUs / s.early.medianUs : 0;
        std::printf("storm early (frames 100-300) %.1f us (p95 %.1f), late (1,000-1,200) %.1f us (p95 %.1f), "
                    "late/early %.2f\n",
                    s.early.medianUs, s.early.p95Us, s.late.medianUs, s.late.p95Us, lateOverEarly);
        const double waves = benchsupport::scalingExponent(Moment::Waves);
        const double boss = benchsupport::scalingExponent(Moment::Boss);
        const double flatWaves = benchsupport::scalingExponent(Moment::Waves, true);
        const double flatBoss = benchsupport::scalingExponent(Moment::Boss, true);
        std::printf("exponent k = 1..128: waves %.3f, boss %.3f (flat loop: waves %.3f, boss %.3f)\n", waves, boss,
                    flatWaves, flatBoss);
        const benchsupport::Allocations& a1 = benchsupport::allocations(Moment::crowded(Moment::Waves, 1));
        const benchsupport::Allocations& a32 = benchsupport::allocations(Moment::crowded(Moment::Waves, 32));
        const benchsupport::Allocations& as = benchsupport::allocations(benchsupport::stormMoment());
        std::printf("allocations in %llu steady frames: k = 1: %llu, k = 32: %llu, storm: %llu\n\n",
                    static_cast<unsigned long long>(a1.frames), static_cast<unsigned long long>(a1.count),
                    static_cast<unsigned long long>(a32.count), static_cast<unsigned long long>(as.count));
        std::fflush(stdout);
        state.counters["ratio_storm"] = s.whole.ratio();
        state.counters["storm_early_us"] = s.early.medianUs;
        state.counters["storm_late_us"] = s.late.medianUs;
        state.counters["late_over_early"] = lateOverEarly;
        state.counters["exponent_waves"] = waves;
        state.counters["exponent_boss"] = boss;
        state.counters["flat_exponent_waves"] = flatWaves;
        state.counters["flat_exponent_boss"] = flatBoss;
        state.counters["allocs_k1"] = static_cast<double>(a1.count);
        state.counters["allocs_k32"] = static_cast<double>(a32.count);
        state.counters["allocs_storm"] = static_cast<double>(as.count);
    }
}
BENCHMARK(BM_BattleSummary)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
