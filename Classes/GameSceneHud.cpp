// The player's helicopter, dragging it, and the five HUD buttons with their
// cool-downs and the hints of the locked ones.
#include <cstring>

#include "GameScene.h"
#include "engine/Engine.h"

namespace {

// Seconds of a cool-down stored in frames; whole seconds, as the overlay's
// sweep is started with an integer count.
float wholeSeconds(int32_t frames) { return static_cast<float>(frames / 60); }

} // namespace

// Builds the helicopter from two independent tables: heliIndex picks the pictures and level picks
// the fighting numbers. Both are used as direct array indexes, so the caller must pass values
// inside those tables. It also sets mShieldScale and mShieldInset for the whole battle.
SpriteHelicopter* GameScene::createPlayerHeli(int heliIndex, int level) {
    const _playerApperance& looks = playerApperanceTable[heliIndex];
    const _heliRes* set = nullptr;
    // The first entry with a matching id wins; with no match, set stays null and the fallback
    // pictures are used.
    for (const _heliRes& res : heliResTable) {
        if (res.id == looks.heliResId) {
            set = &res;
            break;
        }
    }
    static const char* const kFallbackFrames[] = {"man_white2.png", "man_white3.png",
                                                  "man_white4.png", "man_white5.png", ""};
    const char* const* names = set ? set->frames : kFallbackFrames;

    auto heli = SpriteHelicopter::create(names[0]);
    engine::Size size = heli->getContentSize();
    // This rectangle, measured on the first picture, is used for every frame, so the pictures of
    // one set need to share a size.
    engine::Rect r(0, 0, size.width, size.height);
    MyUtil::FrameList frames;
    // The walk has no count to go by: it stops at the first empty name, so each list of names must
    // end with one.
    for (int i = 0; names[i][0] != '\0'; ++i)
        frames.push_back(engine::SpriteFrame::create(engine::textureCache().texture(names[i]), r, names[i]));

    const _heliInfo& info = playerHeliInfo[level];
    heli->mLife = heli->mMaxLife = info.life;
    heli->mMisslePayload = heli->mInitMisslePayload = info.misslePayload;
    heli->mMissleNumber = info.missleNumber;
    heli->mShieldTick = heli->mShieldTime = info.shieldTime;
    heli->mShieldCDTime = info.shieldCDTime;
    heli->mBigFireCDTime = info.bigFireCDTime;
    heli->mBigFire2CDTime = info.bigFire2CDTime;
    heli->mBigFire3CDTime = info.bigFire3CDTime;
    heli->mBigFirePower = info.bigFirePower;
    heli->mBigFire2Power = info.bigFire2Power;
    heli->mBigFire3Power = info.bigFire3Power;
    heli->mMisslePower = info.misslePower;

    // Looks 14 and 15 hold each frame three times as long as the others.
    float delay = (heliIndex == 14 || heliIndex == 15) ? 0.06f : 0.02f;
    MyUtil::playAnim(heli.get(), frames, delay, true);

    // Integer division drops the fraction first: a visible width of 1138 puts the helicopter at x
    // = 227.
    heli->setPosition(static_cast<float>(mVisibleWidth / 5), static_cast<float>(mVisibleHeight / 2));
    heli->setScale(mScale);
    heli->mMoveType = 0;

    addChild(heli.get(), 2);
    // The life bar parts and the shield are children of the layer, not of the helicopter, so they
    // don't inherit its position or scale.
    addChild(heli->mLifeBarBack.get(), 3);
    addChild(heli->mLifeBarFrame.get(), 3);
    addChild(heli->mLifeBarFill.get(), 3);
    addChild(heli->mShield.get(), 2);

    // The inner five sixths of the shield picture span 1.3 helicopter widths.
    float hw = heli->getContentSize().width;
    float sw = heli->mShield->getContentSize().width;
    // With a helicopter 100 wide and a shield picture 120 wide, the inner part is 100 and k is
    // 1.3, so the inner part is drawn 130 wide before mScale.
    float k = static_cast<float>(hw / (sw * 5 / 6) * 1.3);
    mShieldScale = mScale * k;
    heli->mShield->setScale(mShieldScale);
    // The remaining sixth of the picture's width, in scaled points: 120 / 6 * 1.3 = 26 when mScale
    // is 1.
    mShieldInset = sw / 6 * mShieldScale;

    heli->showLifeBar();
    return heli.get();
}

// --- Dragging ------------------------------------------------------------------

bool GameScene::onTouchBegan(const engine::Touch& touch) {
    (void)touch;
    engine::log("BEGGG");
    return true;
}

void GameScene::onTouchMoved(const engine::Touch& touch) {
    // The drag is relative: the helicopter moves by the finger's step and never jumps to the
    // finger itself.
    engine::Vec2 d = touch.location - touch.previous;
    // A jump of more than 100 points right or up is a stray touch, not a drag.
    if (d.x > 100 || d.y > 100) return;
    engine::Vec2 p = mPlayer->getPosition() + d;
    // Each axis is clamped on its own, so a drag along an edge still slides. From x = 20, a step
    // of -50 gives -30 and is set to 0; the excess is not remembered.
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    if (p.x > mVisibleSize.width) p.x = mVisibleSize.width;
    if (p.y > mVisibleSize.height) p.y = mVisibleSize.height;
    mPlayer->setPosition(p);
}

void GameScene::onTouchEnded(const engine::Touch& touch) { (void)touch; }

// --- Buttons -----------------------------------------------------------------

void GameScene::menuFireCallback(engine::MenuItem* sender) {
    (void)sender;
    mPlayer->fire(mRedMissleFrames, mBlueMissleFrames);
}

// Picks the flag, overlay, attack and time-out by n, where anything but 1 or 2 means the third
// attack. The flag stays set until the overlay's sweep ends and its callback clears it.
void GameScene::startBigFire(int n) {
    bool* cooling = n == 1 ? &mBigFire1Cooling : (n == 2 ? &mBigFire2Cooling : &mBigFire3Cooling);
    engine::ProgressOverlay* overlay =
        n == 1 ? mBigFire1CDTimer : (n == 2 ? mBigFire2CDTimer : mBigFire3CDTimer);
    // Must come before the attack, so that a press during the cool-down neither fires nor restarts
    // the sweep.
    if (*cooling) return;
    int32_t coolDown;
    void (GameScene::*timeOut)();
    if (n == 1) {
        mPlayer->bigFire();
        coolDown = mPlayer->mBigFireCDTime;
        timeOut = &GameScene::bigFire1CDTimeOut;
    } else if (n == 2) {
        mPlayer->bigFire2();
        coolDown = mPlayer->mBigFire2CDTime;
        timeOut = &GameScene::bigFire2CDTimeOut;
    } else {
        mPlayer->bigFire3();
        coolDown = mPlayer->mBigFire3CDTime;
        timeOut = &GameScene::bigFire3CDTimeOut;
    }
    // The previous sweep left the overlay at 0 and its time-out hid it, so both are set again
    // before a new one starts.
    overlay->setPercentage(100);
    overlay->setVisible(true);
    *cooling = true;
    // The callback follows the sweep in one sequence, so the button is released exactly when the
    // overlay has emptied. A cool-down of 150 frames sweeps for 150 / 60 = 2 seconds.
    overlay->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(wholeSeconds(coolDown), 0).get(),
         engine::CallBack::create([this, timeOut] { (this->*timeOut)(); }).get()}).get());
}

void GameScene::menuBigFireCallback(engine::MenuItem* sender) {
    (void)sender;
    startBigFire(1);
}

void GameScene::menuBigFire2Callback(engine::MenuItem* sender) {
    (void)sender;
    startBigFire(2);
}

void GameScene::menuBigFire3Callback(engine::MenuItem* sender) {
    (void)sender;
    startBigFire(3);
}

void GameScene::menuBigFire2LockedCallback(engine::MenuItem* sender) {
    (void)sender;
    // Pressing again restarts the full count, 180 frames or three seconds.
    mLevel2TipFrames = kTipFrames;
    mLevel2TipLabel->setVisible(true);
    mLevel5TipLabel->setVisible(false);
}

void GameScene::menuBigFire3LockedCallback(engine::MenuItem* sender) {
    (void)sender;
    mLevel5TipFrames = kTipFrames;
    mLevel5TipLabel->setVisible(true);
    // Both hints are never left showing together: each locked button hides the other's.
    mLevel2TipLabel->setVisible(false);
}

// Starts two separate timers: the cool-down on the overlay, which frees the button, and the
// shield's own duration on the helicopter, which switches the shield off.
void GameScene::menuShieldCallback(engine::MenuItem* sender) {
    (void)sender;
    if (mShieldCooling) return;
    mShieldCDTimer->setPercentage(100);
    mShieldCDTimer->setVisible(true);
    mShieldCooling = true;
    // The shield's end is scheduled below at its whole seconds plus one: an mShieldTime of 300
    // frames gives 5 + 1 = 6 seconds.
    mPlayer->launchShield();
    mShieldCDTimer->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(wholeSeconds(mPlayer->mShieldCDTime), 0).get(),
         engine::CallBack::create([this] { shieldCDTimeOut(); }).get()}).get());
    // Runs on the helicopter, so a crash (which stops its actions) cancels it.
    mPlayer->runAction(engine::Sequence::create(
        {engine::Delay::create(wholeSeconds(mPlayer->mShieldTime) + 1).get(),
         engine::CallBack::create([this] { shieldTimeOut(); }).get()}).get());
}

void GameScene::bigFire1CDTimeOut() {
    mBigFire1Cooling = false;
    mBigFire1CDTimer->setVisible(false);
}

void GameScene::bigFire2CDTimeOut() {
    mBigFire2Cooling = false;
    mBigFire2CDTimer->setVisible(false);
}

void GameScene::bigFire3CDTimeOut() {
    mBigFire3Cooling = false;
    mBigFire3CDTimer->setVisible(false);
}

// Frees the button only; the shield itself is ended by shieldTimeOut.
void GameScene::shieldCDTimeOut() {
    mShieldCooling = false;
    mShieldCDTimer->setVisible(false);
}

// Leaves mShieldCooling alone, so the shield can be down while its button is still cooling.
void GameScene::shieldTimeOut() {
    mPlayer->stopShield();
    mPlayer->mShieldOn = false;
}
