// A battle's frames allocate nothing once its pools and lists have grown.
// Every allocation of the game test binary goes through the shared counter
// (AllocationCounter.cpp); it counts only while a test asks it to.
#include "AllocationCounter.h"
#include "BattleTestSupport.h"

namespace {

class BattleAllocationTest : public battletest::BattleTest {};

TEST_F(BattleAllocationTest, FramesWithoutEventsAllocateNothing) {
    // The first stage flying in: waves, the parked boss and escorts, the HUD
    // refreshed every frame, missiles in flight; no hits, dives or drops yet.
    startBattle();
    battle->menuFireCallback(nullptr);
    battle->menuFireCallback(nullptr);
    stepFrames(5); // lists, labels and scratch copies reach their size
    alloccounter::startCounting();
    stepFrames(40);
    const uint64_t allocations = alloccounter::stopCounting();
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(rec().mPlayer->isVisible());
}

} // namespace
