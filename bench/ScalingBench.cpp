// How a battle frame grows with what is on screen: the wave phase and the boss
// phase made k = 1, 2, 4, 8, 16, 32 times as crowded (enemies, missiles in
// flight and pickups together), and a bullet storm of 10,000 missiles against
// 1,000 enemies. Each reports the median and 95th-percentile frame; the fit
// reports the exponent of frame time against k (1 is linear). Goals: exponent
// at most 1.15 in both phases, k = 16 under 0.5 ms, the storm under 2 ms on
// one core. Reported, never checked:
//   scripts/bench.sh --benchmark_filter='Scaling|Storm'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "BattleStage.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchsupport::BattleStage;
using benchsupport::Moment;

constexpr int kWarmFrames = 240;
constexpr int kTimedFrames = 600;
constexpr int kScales[] = {1, 2, 4, 8, 16, 32};

struct FrameTimes {
    double medianUs = 0;
    double p95Us = 0;
    int enemies = 0, missiles = 0, tokens = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// Only the frame is timed; keep() between frames is the player's input.
FrameTimes measure(const Moment& moment) {
    BattleStage stage(moment);
    FrameTimes out;
    if (!stage.ready()) return out;
    for (int i = 0; i < kWarmFrames; ++i) {
        stage.keep();
        stage.step();
    }
    std::vector<double> samples;
    samples.reserve(kTimedFrames);
    for (int i = 0; i < kTimedFrames; ++i) {
        stage.keep();
        if (i == kTimedFrames - 1) {
            // What the frames face: counted as a frame starts.
            out.enemies = stage.enemiesOnScreen() + stage.escortsOnScreen();
            out.missiles = stage.missilesInFlight();
            out.tokens = stage.tokensOnScreen();
        }
        const auto t0 = Clock::now();
        stage.step();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    out.medianUs = percentile(samples, 0.5);
    out.p95Us = percentile(samples, 0.95);
    return out;
}

// Measured once per run and shared by the per-k figures and the fit.
const FrameTimes& crowded(Moment::Phase phase, int k) {
    static std::map<std::pair<int, int>, FrameTimes> done;
    const auto key = std::make_pair(static_cast<int>(phase), k);
    auto it = done.find(key);
    if (it == done.end()) it = done.emplace(key, measure(Moment::crowded(phase, k))).first;
    return it->second;
}

void report(benchmark::State& state, const FrameTimes& t) {
    state.SetIterationTime(t.medianUs * 1e-6);
    state.counters["median_us"] = t.medianUs;
    state.counters["p95_us"] = t.p95Us;
    state.counters["enemies"] = t.enemies;
    state.counters["missiles"] = t.missiles;
    state.counters["tokens"] = t.tokens;
}

void BM_BattleScaling(benchmark::State& state) {
    const auto phase = static_cast<Moment::Phase>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const FrameTimes& t = crowded(phase, k);
        if (t.medianUs == 0) {
            state.SkipWithError("battle could not be set up (assets missing?)");
            return;
        }
        report(state, t);
    }
}
BENCHMARK(BM_BattleScaling)
    ->ArgsProduct({{Moment::Waves, Moment::Boss}, {1, 2, 4, 8, 16, 32}})
    ->ArgNames({"boss", "k"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The least-squares slope of log(median frame) against log(k).
void BM_BattleScalingExponent(benchmark::State& state) {
    const auto phase = static_cast<Moment::Phase>(state.range(0));
    for (auto _ : state) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double n = std::size(kScales);
        for (int k : kScales) {
            const double x = std::log(static_cast<double>(k));
            const double y = std::log(std::max(crowded(phase, k).medianUs, 1e-3));
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        state.counters["exponent"] = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        state.counters["k1_us"] = crowded(phase, 1).medianUs;
        state.counters["k16_us"] = crowded(phase, 16).medianUs;
        state.counters["k32_us"] = crowded(phase, 32).medianUs;
        state.SetIterationTime(1e-6);
    }
}
BENCHMARK(BM_BattleScalingExponent)->Arg(Moment::Waves)->Arg(Moment::Boss)->ArgNames({"boss"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 missiles in flight against 1,000 enemies, in the wave phase.
void BM_BattleStorm(benchmark::State& state) {
    for (auto _ : state) {
        const FrameTimes t = measure(Moment{Moment::Waves, 1000, 10000, 32});
        if (t.medianUs == 0) {
            state.SkipWithError("battle could not be set up (assets missing?)");
            return;
        }
        report(state, t);
    }
}
BENCHMARK(BM_BattleStorm)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
