// The one random source of the game. Seeded once; the same seed gives the same
// sequence on every platform (a 64-bit permuted congruential generator).
#pragma once
#include <cstdint>

namespace engine {

void seedRandom(uint64_t seed);
double random01();          // uniform in [0, 1)
int32_t randomInt();        // uniform over 0 .. 2^31 - 1
uint32_t randomBits();      // uniform 32 bits
uint64_t randomDraws();     // how many draws since seeding

} // namespace engine
