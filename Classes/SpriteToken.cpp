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
    if (seconds == mFlightSeconds && restartMove(to)) return;
    // None under way (ended, stopped, another length), or the actions are
    // being stepped right now: a new one, while any older one runs on.
    mFlightSeconds = seconds;
    startMove(seconds, to);
}
