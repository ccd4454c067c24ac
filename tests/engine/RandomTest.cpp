// The random source: a fixed sequence per seed, on every platform.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"

// Seeds the shared random source and compares what it draws with pinned numbers, with the integer
// and fraction made from the same bits, and with a second run from the same seed. The source is
// global, so each case seeds it first.
TEST(Random, SequencePinnedPerSeed) {
    // Saved runs and scenario tests replay on these exact numbers.
    struct Case { uint64_t seed; std::vector<uint32_t> bits; };
    const Case cases[] = {
        {1, {1412771199u, 1791099446u, 124312908u, 1968572995u}},
        {0, {3894649422u, 2055130073u}},
        {12345, {1411482639u, 3165192603u, 3360792183u}},
    };
    for (const Case& c : cases) {
        engine::seedRandom(c.seed);
        for (uint32_t expected : c.bits) EXPECT_EQ(engine::randomBits(), expected) << "seed " << c.seed;
    }
}

TEST(Random, DerivedDrawsComeFromTheSameBits) {
    engine::seedRandom(12345);
    EXPECT_EQ(engine::randomInt(), 705741319);             // 1411482639 >> 1
    // The second draw divided by 2^32, about 0.737; the largest 32-bit value still gives less than
    // 1.
    EXPECT_DOUBLE_EQ(engine::random01(), 3165192603.0 / 4294967296.0);
    EXPECT_EQ(engine::randomDraws(), 2u);
    engine::seedRandom(12345);
    EXPECT_EQ(engine::randomDraws(), 0u);
}

TEST(Random, StaysInRangeAndReseedingRepeats) {
    engine::seedRandom(7);
    std::vector<double> first;
    double lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const double r = engine::random01();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_GE(engine::randomInt(), 0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        if (i < 16) first.push_back(r);
    }
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
    engine::seedRandom(7);
    for (double r : first) {
        EXPECT_EQ(engine::random01(), r);
        (void)engine::randomInt();
    }
}
