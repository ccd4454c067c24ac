#include "BattleFigures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

#include "AllocationCounter.h"
#include "FlatBattle.h"

namespace benchsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmFrames = 240;
constexpr int kTimedFrames = 600;
constexpr int kStormFrames = 1200;
constexpr int kAllocationWarmFrames = 3000;
constexpr int kAllocationFrames = 10000;

// A frame at k = 1 takes a few microseconds, so 600 of them are over in a
// few milliseconds: shorter than the spells in which this machine runs every
// loop up to 1.7 times slower for some milliseconds (the flat loop as much as
// the battle, in the same process), so one such spell moved the whole median
// of k = 1 and not that of k = 128, whose frames span half a second. Every k
// warms and times as many more frames as it is less crowded than the largest,
// so each median is taken over about as long a stretch of the machine's time.
int spanScale(int k) { return std::max(1, kLargestScale / k); }

double since(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

FrameTimes summarise(const std::vector<double>& samples, size_t from, size_t to) {
    FrameTimes t;
    to = std::min(to, samples.size());
    if (from >= to) return t;
    std::vector<double> part(samples.begin() + static_cast<std::ptrdiff_t>(from),
                             samples.begin() + static_cast<std::ptrdiff_t>(to));
    t.medianUs = percentile(part, 0.5);
    t.p95Us = percentile(part, 0.95);
    return t;
}

// Times `frames` battle frames, then as many flat-loop frames over a copy of
// the world as it stood when the battle's timing began.
void timeBoth(BattleStage& stage, int frames, int warmFrames, std::vector<double>& battle,
              std::vector<double>& flat, FrameTimes& counts) {
    FlatBattle reference(stage);
    battle.clear();
    battle.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const BattleStage::Shortfall need = stage.shortfall();
        if (i == frames - 1) {
            // What the frames face: counted as a frame starts.
            counts.enemies = stage.enemiesOnScreen() + stage.escortsOnScreen();
            counts.missiles = stage.missilesInFlight();
            counts.tokens = stage.tokensOnScreen();
        }
        const auto t0 = Clock::now();
        stage.supply(need);
        stage.step();
        battle.push_back(since(t0));
    }
    for (int i = 0; i < warmFrames; ++i) reference.step();
    flat.clear();
    flat.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        reference.step();
        flat.push_back(since(t0));
    }
}

Paired measure(const Moment& moment, int scale) {
    BattleStage stage(moment);
    Paired out;
    if (!stage.ready()) return out;
    const int warmFrames = kWarmFrames * scale;
    for (int i = 0; i < warmFrames; ++i) {
        stage.keep();
        stage.step();
    }
    std::vector<double> battle, flat;
    FrameTimes counts;
    timeBoth(stage, kTimedFrames * scale, warmFrames, battle, flat, counts);
    out.battle = summarise(battle, 0, battle.size());
    out.flat = summarise(flat, 0, flat.size());
    out.battle.enemies = out.flat.enemies = counts.enemies;
    out.battle.missiles = out.flat.missiles = counts.missiles;
    out.battle.tokens = out.flat.tokens = counts.tokens;
    return out;
}

} // namespace

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

const Paired& crowded(Moment::Phase phase, int k) {
    static std::map<std::pair<int, int>, Paired> done;
    const auto key = std::make_pair(static_cast<int>(phase), k);
    auto it = done.find(key);
    if (it == done.end()) it = done.emplace(key, measure(Moment::crowded(phase, k), spanScale(k))).first;
    return it->second;
}

Moment stormMoment() { return Moment{Moment::Waves, 1000, 10000, 32}; }

const StormFigures& storm() {
    static StormFigures figures;
    static bool measured = false;
    if (measured) return figures;
    measured = true;
    // The frames are counted from the end of the stage's own settling.
    BattleStage stage(stormMoment());
    if (!stage.ready()) return figures;
    std::vector<double> battle, flat;
    FrameTimes counts;
    timeBoth(stage, kStormFrames, kWarmFrames, battle, flat, counts);
    figures.whole.battle = summarise(battle, 0, battle.size());
    figures.whole.flat = summarise(flat, 0, flat.size());
    figures.whole.battle.enemies = counts.enemies;
    figures.whole.battle.missiles = counts.missiles;
    figures.whole.battle.tokens = counts.tokens;
    figures.early = summarise(battle, 100, 300);
    figures.late = summarise(battle, 1000, 1200);
    return figures;
}

double scalingExponent(Moment::Phase phase, bool flat) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
    for (int k = 1; k <= kLargestScale; k *= 2) {
        const double x = std::log(static_cast<double>(k));
        const Paired& p = crowded(phase, k);
        const double y = std::log(std::max(flat ? p.flat.medianUs : p.battle.medianUs, 1e-3));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        n += 1;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

const Allocations& allocations(const Moment& moment) {
    static std::map<std::tuple<int, int, int, int>, Allocations> done;
    const auto key = std::make_tuple(static_cast<int>(moment.phase), moment.enemies, moment.missiles, moment.tokens);
    auto it = done.find(key);
    if (it != done.end()) return it->second;
    Allocations a;
    {
        BattleStage stage(moment);
        if (stage.ready()) {
            for (int i = 0; i < kAllocationWarmFrames; ++i) { // every pool reaches its size
                stage.keep();
                stage.step();
            }
            for (int i = 0; i < kAllocationFrames; ++i) {
                const BattleStage::Shortfall need = stage.shortfall();
                alloccounter::startCounting();
                stage.supply(need);
                stage.step();
                a.count += alloccounter::stopCounting();
            }
            a.frames = kAllocationFrames;
        }
    }
    return done.emplace(key, a).first->second;
}

} // namespace benchsupport
