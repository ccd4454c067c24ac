// One shot of the game, normal or special: an animated sprite that flies in a
// straight horizontal line by a fixed step per frame, carries a damage value
// and explodes on a hit. Missiles are pooled by the helicopter that fired them
// (SpriteHelicopter::mMissleList) and are never destroyed during a battle: an
// exploded or departed missile is only hidden or left where it is, and taken
// again by a later shot of the same helicopter.
#pragma once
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

    // The missile's own step: x += mSpeedX (its y never changes here). The
    // battle and the owner's updateHeliAndMissle call it; it is not scheduled.
    using engine::Node::update;
    void update();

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

protected:
    SpriteMissle() = default;

private:
    // The explosion's frames, shared by the missiles exploding alike.
    engine::RefPtr<engine::FrameAnimation> mBoomAnimation;
};

// The pool of a shooter; holding a reference to each missile.
using MissleList = std::vector<engine::RefPtr<SpriteMissle>>;
