// The tests' one door into a battle's record, for states no game call
// reaches in a few steps: a chosen score or gold in the middle of a battle, a
// chosen enemy or boss index, boss round, scale or blue missile frames.
// Everything else a test sets up goes through the game's own calls (the saved
// keys a battle starts from, its helicopters, its pickups, its buttons).
#pragma once
#include <cstdint>
#include <utility>

#include "GameScene.h"
#include "MyUtil.h"

class BattleTestHook {
public:
    static void setScore(GameScene& b, int32_t score) { b.mScore = score; }
    static void setGold(GameScene& b, int32_t gold) { b.mGold = gold; }
    static void setEnemyIndex(GameScene& b, int32_t index) { b.mEnemyIndex = index; }
    static void setBossIndex(GameScene& b, int32_t index) { b.mBossIndex = index; }
    static void setBossRound(GameScene& b, int32_t round) { b.mBossRound = round; }
    // The scale every reach and speed is measured in (other screen shapes).
    static void setScale(GameScene& b, float scale) { b.mScale = scale; }
    static void setBlueMissleFrames(GameScene& b, MyUtil::FrameList frames) {
        b.mBlueMissleFrames = std::move(frames);
    }
};
