// A battle held in one of its heaviest moments, for the benchmarks.
//
// Two moments: the wave phase (both waves in view and being shot at, the boss
// waiting off screen: the costlier one, since while the boss is on screen the
// waves are not hit-tested) and the boss phase (the boss on screen with its
// eight escorts, the waves still in view). Either can be made k times as
// crowded: k times the enemies (extra wave enemies scattered over the waves'
// part of the screen), the missiles in flight and the pickups on screen.
//
// It is built deterministically: a seeded Platform, the battle started at
// mission 8 (boss row 16, so all eight escorts fly), then its fields set so
// the moment lasts: every enemy holds its place and cannot be shot down, the
// player cannot be shot down and never runs out of missiles. Between frames
// keep() gives back what the last frame used up (volleys, then single shots
// spread over the left of the screen, when too few missiles are in flight;
// pickups when too few are on screen), the way a player pressing fire and
// enemies dropping pickups would.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "engine/Engine.h"

namespace benchsupport {

struct Moment {
    enum Phase { Waves, Boss };
    Phase phase = Waves;
    int enemies = 36;  // wave enemies in view (36 are the battle's own)
    int missiles = 64; // player missiles in flight
    int tokens = 32;   // pickups on screen

    // The moment k times as crowded.
    static Moment crowded(Phase phase, int k) { return {phase, 36 * k, 64 * k, 32 * k}; }
};

class BattleStage {
public:
    static constexpr int kStartMission = 8;

    explicit BattleStage(Moment moment = Moment{});
    ~BattleStage();
    BattleStage(const BattleStage&) = delete;
    BattleStage& operator=(const BattleStage&) = delete;

    bool ready() const { return mBattle != nullptr; }
    GameScene* battle() const { return mBattle; }
    const Moment& moment() const { return mMoment; }

    // What the moment lacks right now: missiles in flight and pickups on
    // screen short of its numbers (counted by the benchmark, not the game).
    struct Shortfall {
        int missiles = 0;
        int tokens = 0;
    };
    Shortfall shortfall() const;
    // The player's fire presses and the enemies' drops that make it good:
    // a volley, then single shots spread over the left of the screen; pickups
    // where shot-down enemies would drop them. Timed with the frame.
    void supply(const Shortfall& need);
    // Both between frames.
    void keep() { supply(shortfall()); }
    // One frame of the world (the battle's update, then every running action).
    void step() { engine::sceneManager().stepFrame(); }

    // What is in play right now.
    int missilesInFlight() const;
    int tokensOnScreen() const;
    int enemiesOnScreen() const;
    int escortsOnScreen() const;
    bool bossOnScreen() const;
    const std::vector<SpriteHelicopter*>& extraEnemies() const { return mExtraEnemies; }

private:
    class ExtraEnemies;
    void hold(SpriteHelicopter* heli, float x, float y);
    void addExtraEnemies(int count);
    void launchShots(int count);
    double nextRandom();

    Moment mMoment;
    engine::Platform mPlatform;
    engine::RefPtr<engine::Scene> mScene;
    GameScene* mBattle = nullptr;
    engine::RefPtr<engine::Node> mExtraStepper;
    std::vector<SpriteHelicopter*> mExtraEnemies;
    std::vector<SpriteMissle*> mFreeMissles;
    uint64_t mRandom = 0x2545F4914F6CDD1DULL; // the layout's own draws, apart from the game's
};

} // namespace benchsupport
