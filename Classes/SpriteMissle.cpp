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

void SpriteMissle::update() { setPositionX(getPositionX() + mSpeedX); }

void SpriteMissle::boom(const MyUtil::FrameList& frames) {
    setRotation(static_cast<float>(engine::random01() * 360.0));
    stopAllActions();
    if (frames.empty()) {
        // Nothing to show: the missile is gone at once rather than left
        // visible and "booming" for ever.
        boomCallBack();
    } else {
        constexpr float kBoomDelay = 0.03f;
        // Every action was stopped above, so the one made before is free.
        // The animation is the one every missile exploding alike shares.
        engine::RefPtr<engine::FrameAnimation> animation =
            engine::sceneManager().sharedAnimation(frames, kBoomDelay, mBoomAnimation.get());
        if (!mBoomAction || animation.get() != mBoomAnimation.get()) {
            mBoomAnimation = std::move(animation);
            auto done = engine::CallBack::create([this] { boomCallBack(); });
            mBoomAction = engine::Sequence::create(
                {engine::PlayFrames::create(mBoomAnimation.get()).get(), done.get()});
        }
        runAction(mBoomAction.get());
    }
    mBoomed = true;
}

void SpriteMissle::boomCallBack() {
    setVisible(false);
    setLocalOrder(1);
}
