// A battle as a player sees it, read-only: the helicopters, the enemy
// groups, the pickups, the HUD's cool-downs and buttons. The autopilot and
// the benchmarks read the battle through it and never reach into GameScene's
// fields; nothing here changes the battle.
#pragma once
#include <cstddef>
#include <vector>

#include "GameScene.h"
#include "SpriteHelicopter.h"
#include "SpriteToken.h"
#include "engine/Types.h"

namespace engine { class Node; }

class BattleView {
public:
    // The slots of one enemy group; a slot's helicopter may not be flying.
    class Group {
    public:
        Group(SpriteHelicopter* const* slots, int count) : mSlots(slots), mCount(count) {}
        int size() const { return mCount; }
        const SpriteHelicopter* operator[](int i) const { return mSlots[i]; }
        const SpriteHelicopter* const* begin() const { return mSlots; }
        const SpriteHelicopter* const* end() const { return mSlots + mCount; }

    private:
        SpriteHelicopter* const* mSlots;
        int mCount;
    };

    // The HUD buttons in the menu's order.
    enum class Button { Fire, Shield, BigFire1, BigFire2, BigFire3 };

    explicit BattleView(const GameScene& battle) : mBattle(battle) {}
    // The battle running in `scene` (a scene the scene manager runs), or null.
    static const GameScene* find(engine::Node* scene);

    const SpriteHelicopter& player() const { return *mBattle.record().mPlayer; }
    const SpriteHelicopter& boss() const { return *mBattle.record().mBoss; }
    Group wave1() const { return {mBattle.record().mEnemyWave1, GameScene::kWave1Slots}; }
    Group wave2() const { return {mBattle.record().mEnemyWave2, GameScene::kWave2Slots}; }
    Group bossGuards() const { return {mBattle.record().mBossGuards, GameScene::kBossGuardSlots}; }
    const std::vector<engine::RefPtr<SpriteToken>>& tokens() const { return mBattle.record().mTokenList; }

    engine::Size visibleSize() const { return mBattle.record().mVisibleSize; }
    float scale() const { return mBattle.record().mScale; }
    int manLevel() const { return mBattle.record().mManLevel; }
    bool cooling(Button b) const;
    // Where the button's centre is on screen; false when the HUD lacks it.
    bool buttonCentre(Button b, engine::Vec2& at) const;

private:
    const GameScene& mBattle;
};
