// A battle's frames allocate nothing once its pools and lists have grown.
// Every allocation of the game test binary goes through the counter below; it
// counts only while a test asks it to. (One such counter per test binary.)
#include <cstdlib>
#include <new>

#include "BattleTestSupport.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
} // namespace

// GCC sees malloc in new and free in delete once both are inlined here and
// takes them for a mismatch; they are the matching pair by construction.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

namespace {

class BattleAllocationTest : public battletest::BattleTest {};

TEST_F(BattleAllocationTest, FramesWithoutEventsAllocateNothing) {
    // The first stage flying in: waves, the parked boss and escorts, the HUD
    // refreshed every frame, missiles in flight; no hits, dives or drops yet.
    startBattle();
    battle->menuFireCallback(nullptr);
    battle->menuFireCallback(nullptr);
    stepFrames(5); // lists, labels and scratch copies reach their size
    gAllocations = 0;
    gCounting = true;
    stepFrames(40);
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_TRUE(battle->mPlayer->isVisible());
}

} // namespace
