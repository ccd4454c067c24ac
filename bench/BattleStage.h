// A battle held in its heaviest moment, for the benchmarks: the boss on
// screen with its eight escorts, both waves in view, sixty-odd missiles in
// flight and thirty-odd pickups drifting about.
//
// It is built deterministically: a seeded Platform, the battle started at
// mission 8 (boss row 16, so all eight escorts fly), then its fields set so
// the moment lasts: every enemy holds its place and cannot be shot down, the
// player cannot be shot down and never runs out of missiles. Between frames
// keep() gives back what the last frame used up (a volley when too few
// missiles are in flight, pickups when too few are on screen), the way a
// player pressing fire and enemies dropping pickups would.
#pragma once
#include <cstdint>
#include <memory>

#include "GameScene.h"
#include "engine/Engine.h"

namespace benchsupport {

// Plays nothing: a device mixes sounds, it does not keep a list of them.
class SilentAudio : public engine::Audio {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void playEffect(const std::string&) override {}
    float effectsVolume() const override { return mVolume; }
    void setEffectsVolume(float v) override { mVolume = v; }
private:
    float mVolume = 1;
};

class BattleStage {
public:
    static constexpr int kMissilesInFlight = 64;
    static constexpr int kTokensOnScreen = 32;
    static constexpr int kStartMission = 8;

    BattleStage();
    ~BattleStage();
    BattleStage(const BattleStage&) = delete;
    BattleStage& operator=(const BattleStage&) = delete;

    bool ready() const { return mBattle != nullptr; }
    GameScene* battle() const { return mBattle; }

    // Between frames: a volley or pickups where the moment has thinned out.
    void keep();
    // One frame of the world (the battle's update, then every running action).
    void step() { engine::sceneManager().stepFrame(); }

    // What is in play right now.
    int missilesInFlight() const;
    int tokensOnScreen() const;
    int enemiesOnScreen() const;
    int escortsOnScreen() const;
    bool bossOnScreen() const;

private:
    void hold(SpriteHelicopter* heli, float x, float y);

    engine::Platform mPlatform;
    engine::RefPtr<engine::Scene> mScene;
    GameScene* mBattle = nullptr;
};

} // namespace benchsupport
