// A real battle for tests, built through the front door: the saved keys a
// battle starts from (mission, kind, level, gold), the battle scene created
// and running, frames stepped one by one. A test reads the battle through
// rec() and changes it through the game's own calls (its helicopters and
// their missiles, addToken and the other pickup calls, the button handlers)
// or the handful of setters below (BattleTestHook) for states no call
// reaches in a few steps.
//
//   class MyTest : public battletest::BattleTest {};
//   GameScene* battle = startBattle({.mission = 1, .level = 4});
//   SpriteHelicopter* e = rec().mEnemyWave1[0];
//   stepFrames(60);
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "BattleTestHook.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "MyUtil.h"
#include "SavedKeys.h"

namespace battletest {

struct BattleStart {
    int32_t mission = 0; // "START_MISSION_INDEX"
    int32_t level = 0;   // upgrade level of the selected kind
    int32_t heli = 0;    // "SELECT_HELI"
    int32_t gold = 0;    // "GOLD_NUM"
};

class BattleTest : public gametest::GameTest {
protected:
    GameScene* startBattle(const BattleStart& start = {}) {
        MyUtil::setInt(SavedKeys::START_MISSION_INDEX, start.mission);
        MyUtil::setInt(SavedKeys::SELECT_HELI, start.heli);
        MyUtil::setInt(SavedKeys::levelOf(start.heli), start.level);
        MyUtil::setInt(SavedKeys::GOLD_NUM, start.gold);
        env.clearLog();
        scene = GameScene::createScene();
        engine::sceneManager().runWithScene(scene.get());
        battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        EXPECT_NE(battle, nullptr);
        return battle;
    }

    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine::sceneManager().stepFrame();
    }

    // Steps until the battle has handed over to the next scene (or `limit`).
    bool stepUntilBattleLeft(int limit) {
        for (int i = 0; i < limit; ++i) {
            engine::sceneManager().stepFrame();
            if (engine::sceneManager().runningScene() != scene.get()) return true;
        }
        return false;
    }

    // The player cannot be shot down during a long test (a life pickup only
    // tops it up to its full life).
    void makePlayerTough() { rec().mPlayer->mLife = rec().mPlayer->mMaxLife = 1000000000; }

    // Keeps the per-frame function from running, so a test drives the pieces.
    void freezeLoop() { battle->unscheduleUpdate(); }

    // The battle's record, to read.
    const BattleRecord& rec() const { return battle->record(); }

    // States no game call reaches in a few steps (see BattleTestHook).
    void setScore(int32_t score) { BattleTestHook::setScore(*battle, score); }
    void setGold(int32_t gold) { BattleTestHook::setGold(*battle, gold); }
    void setEnemyIndex(int32_t index) { BattleTestHook::setEnemyIndex(*battle, index); }
    void setBossIndex(int32_t index) { BattleTestHook::setBossIndex(*battle, index); }
    void setBossRound(int32_t round) { BattleTestHook::setBossRound(*battle, round); }
    void setScale(float scale) { BattleTestHook::setScale(*battle, scale); }
    void setBlueMissleFrames(MyUtil::FrameList frames) {
        BattleTestHook::setBlueMissleFrames(*battle, std::move(frames));
    }

    static int visibleCount(SpriteHelicopter* const* list, int count) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += list[i]->isVisible() ? 1 : 0;
        return n;
    }

    int effectCount(const std::string& file) {
        return static_cast<int>(env.audio().effectFrames(file).size());
    }

    engine::RefPtr<engine::Scene> scene;
    GameScene* battle = nullptr;
};

} // namespace battletest
