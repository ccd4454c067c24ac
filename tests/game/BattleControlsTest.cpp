// Dragging the helicopter and the HUD buttons: cool-downs, the shield's
// time-out and the hints of the locked buttons.
#include "BattleTestSupport.h"

namespace {

class BattleControlsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        startBattle();
        makePlayerTough();
    }

    // A finger that goes down at `from` and moves once by `d`.
    void dragOnce(engine::Vec2 from, engine::Vec2 d) {
        auto& scenes = engine::sceneManager();
        scenes.dispatchTouch(engine::TouchPhase::Began, from);
        scenes.dispatchTouch(engine::TouchPhase::Moved, from + d);
        scenes.dispatchTouch(engine::TouchPhase::Ended, from + d);
    }
};

TEST_F(BattleControlsTest, DragMovesByTheFingersStepAndDropsBigStepsRightOrUp) {
    const engine::Vec2 start(400, 300);
    struct Case { engine::Vec2 step; engine::Vec2 expected; };
    const Case cases[] = {
        {{100, 100}, {500, 400}},   // the largest step allowed
        {{101, 0}, {400, 300}},     // too far right: dropped
        {{0, 100.5f}, {400, 300}},  // too far up: dropped
        {{-350, 0}, {50, 300}},     // any step left applies
        {{0, -280}, {400, 20}},     // any step down applies
        {{-600, -600}, {0, 0}},     // clamped at the bottom-left corner
        {{101, -50}, {400, 300}},   // one axis too far drops the whole step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << "," << c.step.y);
        rec().mPlayer->setPosition(start);
        // The finger may be anywhere away from the buttons.
        dragOnce({600, 400}, c.step);
        EXPECT_EQ(rec().mPlayer->getPosition(), c.expected);
    }
}

TEST_F(BattleControlsTest, DragAgainstTheTopRightKeepsTheCentreOnTheEdge) {
    const engine::Size screen = rec().mVisibleSize;
    rec().mPlayer->setPosition(screen.width - 30, screen.height - 30);
    dragOnce({300, 200}, {90, 90});
    EXPECT_EQ(rec().mPlayer->getPosition(), engine::Vec2(screen.width, screen.height));
    EXPECT_TRUE(env.logged("BEGGG"));
}

TEST_F(BattleControlsTest, TouchOnAButtonPressesItAndDoesNotDrag) {
    const auto& items = rec().mHudMenu->getChildren();
    engine::Vec2 fire = items[0]->worldPosition();
    engine::Vec2 before = rec().mPlayer->getPosition();
    int fired = effectCount("fire.mp3");
    dragOnce(fire, {-3, -3});
    // Ended off the button's centre but still on it: the press counts.
    EXPECT_EQ(effectCount("fire.mp3"), fired + 1);
    EXPECT_EQ(rec().mPlayer->getPosition(), before);
}

// The first player row: shieldTime 225, shieldCDTime 4500, big fire cool-downs
// 960 and 1320 frames; cool-downs are whole seconds.
TEST_F(BattleControlsTest, CoolDownsOfTheFirstRowLastWholeSeconds) {
    struct Case {
        const char* name;
        void (*press)(GameScene*);
        bool (*cooling)(GameScene*);
        engine::ProgressOverlay* (*overlay)(GameScene*);
        int frames;
    };
    const Case cases[] = {
        {"big fire 1", [](GameScene* b) { b->menuBigFireCallback(nullptr); },
         [](GameScene* b) { return b->record().mBigFire1Cooling; },
         [](GameScene* b) { return b->record().mBigFire1CDTimer; }, 16 * 60},
        {"big fire 2", [](GameScene* b) { b->menuBigFire2Callback(nullptr); },
         [](GameScene* b) { return b->record().mBigFire2Cooling; },
         [](GameScene* b) { return b->record().mBigFire2CDTimer; }, 22 * 60},
        {"big fire 3", [](GameScene* b) { b->menuBigFire3Callback(nullptr); },
         [](GameScene* b) { return b->record().mBigFire3Cooling; },
         [](GameScene* b) { return b->record().mBigFire3CDTimer; }, 22 * 60},
        {"shield", [](GameScene* b) { b->menuShieldCallback(nullptr); },
         [](GameScene* b) { return b->record().mShieldCooling; },
         [](GameScene* b) { return b->record().mShieldCDTimer; }, 75 * 60},
    };
    // Only the overlays' own timing matters here, not the fight around it.
    freezeLoop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ProgressOverlay* overlay = c.overlay(battle);
        c.press(battle);
        EXPECT_TRUE(c.cooling(battle));
        EXPECT_TRUE(overlay->isVisible());
        stepFrames(c.frames / 2);
        EXPECT_NEAR(overlay->getPercentage(), 50, 1);
        stepFrames(c.frames / 2 - 1);
        EXPECT_TRUE(c.cooling(battle));
        stepFrames(1);
        EXPECT_FALSE(c.cooling(battle));
        EXPECT_FALSE(overlay->isVisible());
    }
}

TEST_F(BattleControlsTest, TwoQuickPressesStartOneAttack) {
    struct Case { void (*press)(GameScene*); const char* sound; };
    const Case cases[] = {
        {[](GameScene* b) { b->menuBigFireCallback(nullptr); }, "skill1.mp3"},
        {[](GameScene* b) { b->menuBigFire2Callback(nullptr); }, "skill2.mp3"},
        {[](GameScene* b) { b->menuShieldCallback(nullptr); }, "skill3.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        int before = effectCount(c.sound);
        c.press(battle);
        stepFrames(1);
        c.press(battle);
        EXPECT_EQ(effectCount(c.sound), before + 1);
    }
}

TEST_F(BattleControlsTest, CoolDownUnderOneSecondIsReadyOnTheNextFrame) {
    struct Case { int coolDown; int framesToReady; };
    for (const Case& c : {Case{59, 1}, Case{1, 1}, Case{60, 60}, Case{119, 60}}) {
        SCOPED_TRACE(c.coolDown);
        rec().mPlayer->mBigFire2CDTime = c.coolDown;
        battle->menuBigFire2Callback(nullptr);
        stepFrames(c.framesToReady - 1);
        EXPECT_TRUE(rec().mBigFire2Cooling);
        stepFrames(1);
        EXPECT_FALSE(rec().mBigFire2Cooling);
    }
}

TEST_F(BattleControlsTest, ShieldTimesOutAfterItsWholeSecondsPlusOne) {
    SpriteHelicopter* p = rec().mPlayer;
    battle->menuShieldCallback(nullptr); // 225 frames: a time-out after 3 + 1 s
    // Keep the helicopter's own timeline from ending the shield first.
    p->mShieldTime = 1000000;
    stepFrames(4 * 60 - 1);
    EXPECT_TRUE(p->mShieldOn);
    stepFrames(1);
    EXPECT_FALSE(p->mShieldOn);
    EXPECT_FALSE(p->mShield->isVisible());
}

TEST_F(BattleControlsTest, CrashCancelsThePendingShieldTimeOut) {
    SpriteHelicopter* p = rec().mPlayer;
    battle->menuShieldCallback(nullptr);
    p->mShieldTime = 1000000;
    battle->gameOver();
    stepFrames(4 * 60);
    EXPECT_TRUE(p->mShieldOn);
    // The cool-down runs on its overlay and still ends.
    EXPECT_TRUE(rec().mShieldCooling);
}

TEST_F(BattleControlsTest, LockedButtonsShowTheirHintFor180Frames) {
    battle->menuBigFire2LockedCallback(nullptr);
    EXPECT_TRUE(rec().mLevel2TipLabel->isVisible());
    EXPECT_FALSE(rec().mLevel5TipLabel->isVisible());
    EXPECT_EQ(rec().mLevel2TipLabel->getText(), "Unlocked on level 2");
    stepFrames(179);
    EXPECT_TRUE(rec().mLevel2TipLabel->isVisible());
    stepFrames(1);
    EXPECT_FALSE(rec().mLevel2TipLabel->isVisible());

    battle->menuBigFire2LockedCallback(nullptr);
    stepFrames(10);
    // The other hint replaces it at once.
    battle->menuBigFire3LockedCallback(nullptr);
    EXPECT_FALSE(rec().mLevel2TipLabel->isVisible());
    EXPECT_TRUE(rec().mLevel5TipLabel->isVisible());
    EXPECT_EQ(rec().mLevel5TipFrames, GameScene::kTipFrames);
    // The lock buttons play nothing.
    EXPECT_TRUE(env.audio().effectFrames("btn_click3.mp3").empty());
}

TEST_F(BattleControlsTest, FireButtonLaunchesAVolleyFromThePayload) {
    SpriteHelicopter* p = rec().mPlayer;
    int payload = p->mMisslePayload;
    battle->menuFireCallback(nullptr);
    EXPECT_EQ(p->mMisslePayload, payload - p->mMissleNumber);
    EXPECT_EQ(static_cast<int>(p->mMissleList.size()), p->mMissleNumber);
    stepFrames(1);
    EXPECT_EQ(rec().mBulletLabel->getText(), std::to_string(payload - p->mMissleNumber));
}

} // namespace
