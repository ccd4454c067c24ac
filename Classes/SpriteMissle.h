// One shot of the game, normal or special: an animated sprite that flies in a
// straight horizontal line by a fixed step per frame, carries a damage value
// and explodes on a hit. Missiles are pooled by the helicopter that fired them
// (SpriteHelicopter::mMissleList) and are never destroyed during a battle: an
// exploded or departed missile is only hidden or left where it is, and taken
// again by a later shot of the same helicopter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MyUtil.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

class SpriteMissle : public engine::Sprite {
public:
    // Null when the frame cannot be used.
    static engine::RefPtr<SpriteMissle> createWithSpriteFrame(engine::SpriteFrame* frame);
    ~SpriteMissle() override;
    // Storage of their own (NodeStorage.cpp): missiles lie one after another
    // in the order made, each on whole cache lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // The missile's own step: x += mSpeedX (its y never changes here). The
    // battle and the owner's updateHeliAndMissle call it; it is not scheduled.
    using engine::Node::update;
    void update() { setPositionX(getPositionX() + mSpeedX); }

    // Starts the explosion: a random rotation, every action stopped (flight
    // animation, steering curve), `frames` played once at 0.03 s per frame and
    // then boomCallBack. mSpeedX is left alone, so an unsteered missile keeps
    // drifting while it explodes.
    void boom(const MyUtil::FrameList& frames);
    // End of the explosion: hidden, back to drawing order 1.
    void boomCallBack();

    float mSpeedX = 0;       // x step per frame; 0 once steered (the curve moves it)
    bool mBoomed = false;    // the explosion has started
    int32_t mDamage = 1;     // damage still carried; the battle lowers it on contact
    int32_t mInitDamage = 0; // damage at launch
    bool mAimed = false;     // already steered at a target
    bool mCanAim = false;    // may be steered at a target
    bool mPenetrate = false; // piercing: faster, drawn above, survives its first hit
    uint32_t mPoolIndex = 0; // its place in the pool of the helicopter that made it

protected:
    SpriteMissle() = default;

private:
    // The explosion's frames, shared by the missiles exploding alike.
    engine::RefPtr<engine::FrameAnimation> mBoomAnimation;
};

// The pool of a shooter; holding a reference to each missile.
using MissleList = std::vector<engine::RefPtr<SpriteMissle>>;

// What the battle's passes over a pool read of one missile, kept in a flat
// array beside the pool (SpriteHelicopter::hotMissles) so that a pass over
// thousands of missiles reads 24 bytes each instead of their nodes. Of a
// hidden missile only that it is hidden is kept: no pass reads more of it.
struct MissleHot {
    float x = 0, y = 0;
    float width = 0, height = 0; // content size, unscaled
    bool visible = false;
    bool boomed = false;
    bool penetrate = false;
    bool canAim = false;

    void copy(const SpriteMissle& m) {
        visible = m.isVisible();
        if (!visible) return;
        const engine::Vec2 p = m.getPosition();
        const engine::Size size = m.getContentSize();
        x = p.x;
        y = p.y;
        width = size.width;
        height = size.height;
        boomed = m.mBoomed;
        penetrate = m.mPenetrate;
        canAim = m.mCanAim;
    }
};
