#include "SpriteToken.h"

#include "engine/Platform.h"
#include "engine/Random.h"

// A drift step of magnitude below one point would leave the token hanging in
// place; such a step becomes a plain 2.5 to the right or up.
float SpriteToken::driftStep(double r) {
    float step = static_cast<float>(r * 5 - 2.5);
    if (static_cast<int32_t>(step) == 0) step = 2.5f;
    return step;
}

engine::RefPtr<SpriteToken> SpriteToken::createWithSpriteFrame(engine::SpriteFrame* frame) {
    engine::RefPtr<SpriteToken> token(new SpriteToken());
    if (!token->initWithFrame(frame)) return nullptr;
    engine::Size visible = engine::sceneManager().visibleSize();
    token->mBoundWidth = visible.width;
    token->mBoundHeight = visible.height;
    token->mSpeedX = driftStep(engine::random01());
    token->mSpeedY = driftStep(engine::random01());
    token->mSpeedScaled = false;
    return token;
}

void SpriteToken::update() {
    if (!mSpeedScaled) {
        // Speeds are in unscaled points until the token first moves, so a
        // token scaled after creation drifts in proportion to its size.
        mSpeedX *= getScale();
        mSpeedY *= getScale();
        mSpeedScaled = true;
    }
    engine::Vec2 p = getPosition() + engine::Vec2(mSpeedX, mSpeedY);
    float w = getContentSize().width * getScale();
    float h = getContentSize().height * getScale();
    if (p.x + w / 2 > mBoundWidth) {
        mSpeedX = -mSpeedX;
        p.x = mBoundWidth - w / 2;
    }
    if (p.y - h / 2 < 0) {
        mSpeedY = -mSpeedY;
        p.y = h / 2;
    }
    if (p.y + h / 2 > mBoundHeight) {
        mSpeedY = -mSpeedY;
        p.y = mBoundHeight - h / 2;
    }
    setPosition(p);
}

void SpriteToken::flyTo(float seconds, engine::Vec2 to) {
    if (!mFlight || mFlightSeconds != seconds) {
        mFlight = engine::MoveTo::create(seconds, to);
        mFlightSeconds = seconds;
    } else {
        mFlight->setDestination(to);
        if (restartAction(mFlight.get())) return;
    }
    // Not running here (ended or stopped): run again. A copy is run only
    // while the actions are being stepped and the flight is still under way.
    engine::Action* run = runAction(mFlight.get());
    if (run != mFlight.get()) mFlight = engine::RefPtr<engine::MoveTo>(static_cast<engine::MoveTo*>(run));
}
