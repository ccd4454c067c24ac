#include "SpriteMissle.h"

#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/Platform.h"

using engine::RefPtr;

RefPtr<SpriteMissle> SpriteMissle::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) return nullptr;
    RefPtr<SpriteMissle> missle(new SpriteMissle());
    if (!missle->initWithFrame(frame)) return nullptr;
    missle->mBoomed = false;
    missle->mDamage = 1;
    missle->mAimed = false;
    return missle;
}

SpriteMissle::~SpriteMissle() = default;

void SpriteMissle::boom(const MyUtil::FrameList& frames) {
    setRotation(static_cast<float>(engine::random01() * 360.0));
    stopAllActions();
    if (frames.empty()) {
        // Nothing to show: the missile is gone at once rather than left
        // visible and "booming" for ever.
        boomCallBack();
    } else {
        constexpr float kBoomDelay = 0.03f;
        // The animation is the one every missile exploding alike shares; the
        // play is data in the scene manager, nothing is made per hit.
        mBoomAnimation = engine::sceneManager().sharedAnimation(frames, kBoomDelay, mBoomAnimation.get());
        playFramesOnce(mBoomAnimation.get(), [](engine::Sprite& s) { static_cast<SpriteMissle&>(s).boomCallBack(); });
    }
    mBoomed = true;
}

void SpriteMissle::boomCallBack() {
    setVisible(false);
    setLocalOrder(1);
}
