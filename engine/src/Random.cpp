// A PCG32 generator (XSH-RR output of a 64-bit linear congruential state):
// small, fast, and the same sequence on every platform for a given seed.
#include "engine/Random.h"

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL; // odd: one fixed stream

uint64_t gState = 0;
uint64_t gDraws = 0;

uint32_t step() {
    const uint64_t old = gState;
    gState = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

struct Seeded {
    Seeded() { seedRandom(1); }
} gSeededAtStart;

} // namespace

void seedRandom(uint64_t seed) {
    // The reference seeding: the state is advanced once before and after the
    // seed is added, so nearby seeds start far apart.
    gState = 0;
    step();
    gState += seed;
    step();
    gDraws = 0;
}

uint32_t randomBits() {
    ++gDraws;
    return step();
}

int32_t randomInt() { return static_cast<int32_t>(randomBits() >> 1); }

double random01() { return randomBits() * (1.0 / 4294967296.0); }

uint64_t randomDraws() { return gDraws; }

} // namespace engine
