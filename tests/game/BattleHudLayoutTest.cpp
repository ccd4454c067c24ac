// Where the battle puts its buttons, cool-down overlays and hints, at several
// screen sizes. Expected values use the game's arithmetic: float products and
// sums, except that a term with a fractional constant (2.5, 1.5, 3.5 button
// widths) is computed in double and only the result is stored as a float.
// Positions are compared exactly: a term in the wrong precision moves a button
// by one float step at some of these sizes.
#include <string>

#include <gtest/gtest.h>

#include "BattleTestHook.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "MyUtil.h"
#include "SavedKeys.h"

namespace {

const engine::Size kSizes[] = {{1136, 640}, {1280, 720}, {1920, 1080}, {1334, 750}, {2400, 1080},
                               {800, 480},  {1024, 768}, {2960, 1440}, {1600, 1199}, {1560, 786}};

engine::PlatformOptions optionsAt(engine::Size size) {
    engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
    options.visibleSize = size;
    return options;
}

TEST(BattleHudLayout, ButtonsOverlaysAndHintsSitWhereTheRowRulesPutThem) {
    for (engine::Size size : kSizes) {
        for (int level : {0, 4}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                         std::to_string(static_cast<int>(size.height)) + " level " +
                         std::to_string(level));
            gametest::TestPlatform env(optionsAt(size));
            MyUtil::setInt(SavedKeys::SELECT_HELI, 0);
            MyUtil::setInt(SavedKeys::levelOf(0), level);
            auto scene = GameScene::createScene();
            auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
            ASSERT_NE(battle, nullptr);

            const auto& items = battle->record().mHudMenu->getChildren();
            ASSERT_EQ(items.size(), 5u);
            const float s = battle->record().mScale;
            const auto W = static_cast<float>(battle->record().mVisibleWidth);
            const float fw = items[0]->getContentSize().width * s;
            const float fh = items[0]->getContentSize().height * s;
            const float sw = items[1]->getContentSize().width * s;
            const auto row = [&](double widths) {
                return static_cast<float>(static_cast<double>(W - fw) - widths * sw);
            };
            // Menu order: fire, shield, big fire 1 (or lock), big fire 2, big fire 3 (or lock).
            const engine::Vec2 want[] = {
                {W - fw / 2, fh / 2},    {W - fw - sw / 2, fw / 2}, {row(2.5), fw / 2},
                {row(1.5), fw / 2},      {row(3.5), fw / 2},
            };
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(items[i]->getPositionX(), want[i].x) << "button " << i;
                EXPECT_EQ(items[i]->getPositionY(), want[i].y) << "button " << i;
            }
            // Each overlay covers its button exactly.
            const BattleRecord& r = battle->record();
            const engine::ProgressOverlay* overlays[] = {r.mShieldCDTimer, r.mBigFire1CDTimer, r.mBigFire2CDTimer,
                                                         r.mBigFire3CDTimer};
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(overlays[i]->getPosition(), items[i + 1]->getPosition()) << "overlay " << i;
            // Both hints over the middle, one hint height (scaled) above the bottom.
            const float tipY = battle->record().mLevel2TipLabel->getContentSize().height * s;
            EXPECT_EQ(battle->record().mLevel2TipLabel->getPosition(), engine::Vec2(size.width / 2, tipY));
            EXPECT_EQ(battle->record().mLevel5TipLabel->getPosition(), engine::Vec2(size.width / 2, tipY));
        }
    }
}

// The balance and missile count end at the gold icon's left edge, 1.1 and 2.2
// icon heights under the top, and grow to the left; the score is centred at
// the top, half its height and half an icon height down.
TEST(BattleHudLayout, CountersKeepTheirCornersAsTheyGrow) {
    for (engine::Size size : kSizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                     std::to_string(static_cast<int>(size.height)));
        gametest::TestPlatform env(optionsAt(size));
        MyUtil::setInt(SavedKeys::GOLD_NUM, 7);
        auto scene = GameScene::createScene();
        auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(battle, nullptr);
        const float s = battle->record().mScale;
        const float W = size.width, H = size.height;
        const engine::Node* icon = battle->record().mGoldIcon;
        const float iw = icon->getContentSize().width, ih = icon->getContentSize().height;
        EXPECT_NEAR(icon->getPositionX(), W - iw * s, 0.01);
        EXPECT_NEAR(icon->getPositionY(), H - 1.1 * ih * s, 0.01);
        const auto expectCorners = [&] {
            const engine::Node* gold = battle->record().mGoldLabel;
            const engine::Node* bullets = battle->record().mBulletLabel;
            const engine::Node* score = battle->record().mScoreLabel;
            EXPECT_NEAR(gold->getPositionX() + gold->getContentSize().width * s / 2, W - iw * s * 1.5, 0.01);
            EXPECT_NEAR(gold->getPositionY(), H - 1.1 * ih * s, 0.01);
            EXPECT_NEAR(bullets->getPositionX() + bullets->getContentSize().width * s / 2, W - iw * s * 1.5, 0.01);
            EXPECT_NEAR(bullets->getPositionY(), H - 2.2 * ih * s, 0.01);
            EXPECT_NEAR(score->getPositionX(), W / 2, 0.01);
            EXPECT_NEAR(score->getPositionY(), H - score->getContentSize().height * s / 2 - ih * s / 2, 0.01);
        };
        expectCorners();
        BattleTestHook::setGold(*battle, 1234567);
        BattleTestHook::setScore(*battle, 98765);
        battle->update(0);
        EXPECT_EQ(battle->record().mGoldLabel->getText(), "1234567");
        EXPECT_EQ(battle->record().mScoreLabel->getText(), "98765");
        expectCorners();
    }
}

} // namespace
