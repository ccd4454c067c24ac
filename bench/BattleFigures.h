// The battle's frame figures, each measured once per run of the benchmark
// program and shared by every benchmark that reports it (the scaling, the
// fit, the ratio to the flat loop, the storm, the summary).
//
// A timed frame is what a frame of play costs: the player's fire presses and
// the enemies' drops that keep the moment as crowded as it is (see
// BattleStage::supply), the battle's update and every running action. Only
// the benchmark's own counting of what is in play stays outside the clock.
#pragma once
#include <cstdint>
#include <vector>

#include "BattleStage.h"

namespace benchsupport {

struct FrameTimes {
    double medianUs = 0;
    double p95Us = 0;
    int enemies = 0, missiles = 0, tokens = 0;
    bool ok() const { return medianUs > 0; }
};

// The battle's frame and the flat loop's over the same moment.
struct Paired {
    FrameTimes battle, flat;
    double ratio() const { return flat.medianUs > 0 ? battle.medianUs / flat.medianUs : 0; }
};

// The storm: 10,000 missiles in flight against 1,000 enemies, held for
// 1,200 frames; its cost early (frames 100-300) and late (1,000-1,200).
struct StormFigures {
    Paired whole; // over all timed frames
    FrameTimes early, late;
};

constexpr int kLargestScale = 128;
// The moment k times as crowded, k = 1, 2, 4, ... 128, in either phase.
const Paired& crowded(Moment::Phase phase, int k);
const StormFigures& storm();
Moment stormMoment();
// The least-squares slope of log(median battle frame) against log(k) over
// k = 1 ... 128 (1 is linear); the flat loop's own with `flat`.
double scalingExponent(Moment::Phase phase, bool flat = false);

// Heap allocations over 10,000 frames once the pools have grown, fire
// presses and drops included.
struct Allocations {
    uint64_t frames = 0;
    uint64_t count = 0;
};
const Allocations& allocations(const Moment& moment);

double percentile(std::vector<double> v, double p);

} // namespace benchsupport
