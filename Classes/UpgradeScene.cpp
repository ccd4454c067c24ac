/*
 * Sells level upgrades for one helicopter kind, showing the stats of its present level beside
 * those of the next. The kind arrives through the key-value store, where the store screen left it,
 * and both gold and level are written back there. init builds the widgets first and sets the kind
 * last, then updateUI fills both columns and records the price. A press on Upgrade charges that
 * recorded price, saves the new level and runs updateUI again, which sets up the following step or
 * the top-level message.
 */
#include "UpgradeScene.h"

#include <algorithm>

#include <string>

#include "GameUtils.h"
#include "HeliInfo.h"
#include "HeliRes.h"
#include "MenuScreen.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "StoreScene.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

const char* const kFont = "fonts/Marker Felt.ttf";

// Upgrade presses in this run of the program (main thread only).
int gUpgradePresses = 0;

// Deliberate: a kind outside the hangar (an edited file) must not index past the tables.
int32_t validKind(int32_t kind) {
    return kind >= 0 && kind < PLAYER_APPERANCE_COUNT ? kind : 0;
}

} // namespace

// The count belongs to the program, not to a scene, so it survives leaving and reopening this
// screen. It falls back to 0 when kPressesForStats is reached.
int UpgradeScene::pressCount() { return gUpgradePresses; }

engine::RefPtr<engine::Scene> UpgradeScene::createScene() { return SceneFactory::createScene<UpgradeScene>(); }

engine::RefPtr<UpgradeScene> UpgradeScene::create() { return SceneFactory::create(new UpgradeScene()); }

// buildPanels sets the scale that buildValueLabels uses, and buildMenu stores the upgrade button
// whose height buildPrice reads, so these steps can't be swapped. The two local button pointers
// keep the buttons alive until the menu holds them.
bool UpgradeScene::init() {
    if (!Layer::init()) return false;
    const MenuScreen::Measures screen = MenuScreen::addDimmedBackground(this);
    mScale = screen.scale;
    auto back = MenuScreen::backButton(mScale, [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    auto upgrade = MenuScreen::localizedButton("btn_upgrade", mScale,
                                               [this](engine::MenuItem* sender) { menuUpgradeCallback(sender); });
    const MenuScreen::Frame frame = buildFrame(back.get());
    // No kind is set while the widgets are built, and none of the build steps reads it. The real
    // index must be in place before updateUI, which looks up a level with it.
    mHeliIndex = -1;
    buildBalance(back.get());
    buildPanels(screen, frame);
    buildValueLabels();
    buildMenu(screen, frame, back.get(), upgrade.get());
    buildPrice(frame);

    mHeliIndex = validKind(MyUtil::getInt(SavedKeys::UPGRADE_HELI_INDEX, 0));
    updateUI();
    return true;
}

// The arrow sprite is measured and then released at the end of this method, as it is never added
// to the layer.
MenuScreen::Frame UpgradeScene::buildFrame(engine::MenuItem* back) {
    // The arrows of the store only lend their size: this screen shows none.
    auto next = engine::Sprite::create("next.png");
    const float s = mScale;
    return MenuScreen::addFrame(this, next->getContentSize().width * s, back->getContentSize().height * s);
}

void UpgradeScene::buildBalance(engine::MenuItem* back) {
    const MenuScreen::Balance balance =
        MenuScreen::addBalance(this, mScale, MyUtil::getInt(SavedKeys::GOLD_NUM, 0));
    mGoldIcon = balance.icon;
    mGoldLabel = balance.label;
    back->setPositionY(mGoldLabel->getPositionY() + 2 * mScale);
}

// Fixes mPanelScale for everything in the two columns, so it must run before the value labels are
// made.
void UpgradeScene::buildPanels(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame) {
    auto currentPanel = engine::Sprite::create(MyUtil::getLocalizedImage("level_data_current"));
    auto nextPanel = engine::Sprite::create(MyUtil::getLocalizedImage("level_data_next"));
    const float m = screen.margin;
    // Each panel and its values 45 points past its right edge take half the
    // frame, two margins in from its start.
    // Deliberate: on a narrow screen (4:3, 5:4) that half is too small at the
    // screen's scale; there both panels and their values shrink until the
    // next values end a margin inside the frame.
    const float half = frame.width / 2 - 3 * m;
    // The current panel's width stands for both panels. The added 45 keeps the divisor below above
    // zero.
    const float needed = currentPanel->getContentSize().width + 45;
    // With a frame 800 wide and m 20, half is 340; a panel 300 wide needs 345, so at screen scale
    // 1 the panels shrink to 340 / 345, about 0.986. The next column then starts at 440 and ends
    // at 780, a margin inside the frame.
    mPanelScale = needed * mScale > half ? half / needed : mScale;
    const float p = mPanelScale;

    mCurrentPanel = currentPanel.get();
    mCurrentPanel->setScale(p);
    mCurrentPanel->setPosition(mCurrentPanel->getContentSize().width * p / 2 + frame.left() + 2 * m,
                               static_cast<float>(frame.y + 1.3 * m));
    addChild(mCurrentPanel, 0);
    mNextPanel = nextPanel.get();
    mNextPanel->setScale(p);
    mNextPanel->setPosition(frame.left() + frame.width / 2 + mNextPanel->getContentSize().width * p / 2 + 2 * m,
                            mCurrentPanel->getPositionY());
    addChild(mNextPanel, 0);
}

void UpgradeScene::buildValueLabels() {
    // Placeholder texts: the first refresh puts the bare values in.
    static const char* const kCurrentTexts[8] = {
        "Current level: 2",      "Missle power: 4",         "Missle payload: 400",
        "Missle number on launch: 4", "Armor thickness: 89", "Shield time: 8.88 sec",
        "Shield CD time: 180 sec", "Laser level: 2"};
    static const char* const kNextTexts[8] = {
        "Next level: 3",         "Missle power: 4",         "Missle payload: 400",
        "Missle number on launch: 4", "Armor thickness: 83", "Shield time: 8.88 sec",
        "Shield CD time: 180 sec", "Laser level: 3"};
    // Index k means the same row as in StoreScene::statText, with the larger type for row 0. The
    // labels get no position here; updateUI sets it once the real text gives their width.
    for (int k = 0; k < 8; ++k) {
        const float size = k == 0 ? 26.0f : 22.0f;
        auto current = engine::TextLabel::create(kCurrentTexts[k], kFont, size);
        auto nextValue = engine::TextLabel::create(kNextTexts[k], kFont, size);
        current->setScale(mPanelScale);
        nextValue->setScale(mPanelScale);
        mCurrentValues[k] = current.get();
        mNextValues[k] = nextValue.get();
        addChild(current.get(), 1);
        addChild(nextValue.get(), 1);
    }
}

// Stores the upgrade button in its member, which buildPrice and updateUI rely on. With the menu at
// the origin, the buttons' positions are layer coordinates.
void UpgradeScene::buildMenu(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame,
                             engine::MenuItem* back, engine::MenuItem* upgrade) {
    const float W = screen.width, m = screen.margin, s = mScale;
    mUpgradeButton = upgrade;
    mUpgradeButton->setScale(s);
    const engine::Size upSize = mUpgradeButton->getContentSize();
    mUpgradeButton->setPosition(W / 2 - upSize.width * s - 2 * m, upSize.height * s / 2 + frame.bottom() + m);
    auto menu = engine::Menu::create();
    menu->addItem(back);
    menu->addItem(mUpgradeButton);
    menu->setPosition(0, 0);
    addChild(menu.get(), 1);
}

void UpgradeScene::buildPrice(const MenuScreen::Frame& frame) {
    auto priceIcon = engine::Sprite::create("ic_gold.png");
    const float s = mScale;
    auto priceLabel = engine::TextLabel::create("100", kFont, 22);
    mPriceLabel = priceLabel.get();
    mPriceLabel->setScale(s);
    // The price is centred on the right half of the frame, level with the button that spends it.
    mPriceLabel->setPosition(frame.right() - frame.width / 4, mUpgradeButton->getPositionY());
    addChild(mPriceLabel, 0);
    mPriceIcon = priceIcon.get();
    mPriceIcon->setScale(s);
    mPriceIcon->setPosition(mPriceLabel->getPositionX() + mPriceLabel->getContentSize().width * s / 2 +
                                mPriceIcon->getContentSize().width * s / 2,
                            mUpgradeButton->getPositionY());
    addChild(mPriceIcon, 0);

    auto notEnough = engine::TextLabel::create("Not enough crystal.", kFont, 14);
    mNotEnoughLabel = notEnough.get();
    mNotEnoughLabel->setScale(s);
    // With a price label 30 high at scale 1, the message is centred 21 points below the price.
    mNotEnoughLabel->setPosition(mPriceLabel->getPositionX(),
                                 static_cast<float>(mPriceLabel->getPositionY() -
                                                    0.7 * mPriceLabel->getContentSize().height * s));
    mNotEnoughLabel->setVisible(false);
    addChild(mNotEnoughLabel, 0);
}

void UpgradeScene::placeGoldLabel() { MenuScreen::placeBalance({mGoldIcon, mGoldLabel}, mScale); }

// Runs once at the end of init and again after each purchase, reading the level afresh from the
// saved data each time.
void UpgradeScene::updateUI() {
    // The panels' scale: the screen's, unless they had to shrink to fit.
    const float s = mPanelScale;
    const int32_t level = SavedKeys::tableLevelOf(mHeliIndex);
    const _heliInfo& current = playerHeliInfo[level];

    const float top = mCurrentPanel->getPositionY() + mCurrentPanel->getContentSize().height * s / 2;
    // Shared by both columns. The text is set before the position because the right alignment
    // needs the new width. The row spacing is the same as in StoreScene::placeRow, but at the
    // panels' scale, so the rows stay on a shrunken panel.
    const auto fill = [&](std::array<engine::TextLabel*, 8>& labels, const _heliInfo& row,
                          int32_t shown, float right) {
        for (int k = 0; k < StoreScene::kStatRows; ++k) {
            engine::TextLabel* label = labels[k];
            label->setText(StoreScene::statText(row, k, shown));
            label->setPosition(right - label->getContentSize().width * s / 2,
                               static_cast<float>(top - 14 * s - k * 32.5 * s));
        }
    };
    fill(mCurrentValues, current,
         level + 1, mCurrentPanel->getPositionX() + mCurrentPanel->getContentSize().width * s / 2 + 45 * s);

    // The top level has no next row, and the return in this branch keeps playerHeliInfo[level + 1]
    // from being read. Nothing shows the hidden widgets again, which is enough because the scene
    // stays with one kind and only raises its level.
    if (level == MAX_PLAYER_LEVEL) {
        mPriceLabel->setVisible(false);
        mPriceIcon->setVisible(false);
        mUpgradeButton->setVisible(false);
        mNextPanel->setVisible(false);
        // The label of row 3 is reused for the message, so it is the one value of the next column
        // left visible.
        for (int k = 0; k < 8; ++k) mNextValues[k]->setVisible(k == 3);
        mNextValues[3]->setText("Top level reached.");
        // Deliberate: in the row it has after the step to the top level, also
        // when the screen opens there.
        mNextValues[3]->setPosition(mNextPanel->getPositionX(),
                                    static_cast<float>(top - 14 * s - 3 * 32.5 * s));
        return;
    }

    const _heliInfo& next = playerHeliInfo[level + 1];
    fill(mNextValues, next, level + 2,
         mNextPanel->getPositionX() + mNextPanel->getContentSize().width * s / 2 + 45 * s);
    // The price of a step is kept in the row it leads to: going from table level 2 to 3 costs what
    // row 3 says. menuUpgradeCallback charges this stored value, so the amount shown is the amount
    // taken.
    mUpgradePrice = next.upgradePrice;
    mPriceLabel->setText(std::to_string(mUpgradePrice));
    const float m = GameUtils::getVisibleHeight() / 40;
    // The icon follows the width of the new price, its centre m past the text's right edge.
    mPriceIcon->setPositionX(static_cast<float>(
        mPriceLabel->getPositionX() + mPriceLabel->getContentSize().width * mPriceLabel->getScale() * 0.5 + m));
}

void UpgradeScene::menuUpgradeCallback(engine::MenuItem*) {
    int32_t gold = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
    // Counted before the gold check, so refused presses add to the total as well.
    gUpgradePresses += 1;
    if (gUpgradePresses > kPressesForStats - 1) {
        gUpgradePresses = 0;
        engine::sceneManager().setShowStats(true);
    }
    // Gold equal to the price is enough. A refusal leaves gold and level as they were.
    if (mUpgradePrice > gold) {
        mNotEnoughLabel->setVisible(true);
        return;
    }
    engine::audio().playEffect("upgrade.mp3");
    gold -= mUpgradePrice;
    MyUtil::setInt(SavedKeys::GOLD_NUM, gold);
    // Deliberate: the step starts from the level shown, not from a forged one.
    const int32_t level = SavedKeys::tableLevelOf(mHeliIndex);
    // Gold and level are both written before the flush that follows. With 500 gold, a price of 200
    // and table level 1, the store ends up with 300 and level 2.
    MyUtil::setInt(SavedKeys::levelOf(mHeliIndex), level + 1);
    engine::store().flush();
    mGoldLabel->setText(std::to_string(gold));
    placeGoldLabel();
    // Must follow the saved level, since it reads that level to show the new stats and to set the
    // price of the next press.
    updateUI();
}

void UpgradeScene::menuBackCallback(engine::MenuItem*) {
    engine::log("BACK");
    // A new store scene is built rather than an old one resumed, so it reads the reduced gold and
    // the raised level from the saved data.
    engine::sceneManager().replaceScene(StoreScene::createScene().get());
    engine::audio().playEffect("btn_click3.mp3");
}
