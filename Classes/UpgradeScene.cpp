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

// A kind outside the hangar (an edited file) must not index past the tables.
int32_t validKind(int32_t kind) {
    return kind >= 0 && kind < PLAYER_APPERANCE_COUNT ? kind : 0;
}

// The saved level as the screen shows and upgrades it: a value edited outside
// the table (with a forged checksum) is held to 0..39, so it can neither index
// outside the table nor be paid for again and again without moving.
int32_t savedLevelOf(int32_t kind) {
    const int32_t level = MyUtil::getInt(SavedKeys::levelOf(kind), SavedKeys::defaultLevelOf(kind));
    return std::clamp<int32_t>(level, 0, MAX_PLAYER_LEVEL);
}

} // namespace

int UpgradeScene::pressCount() { return gUpgradePresses; }

engine::RefPtr<engine::Scene> UpgradeScene::createScene() { return SceneFactory::createScene<UpgradeScene>(); }

engine::RefPtr<UpgradeScene> UpgradeScene::create() { return SceneFactory::create(new UpgradeScene()); }

bool UpgradeScene::init() {
    if (!Layer::init()) return false;
    const MenuScreen::Measures screen = MenuScreen::addDimmedBackground(this);
    const float W = screen.width, m = screen.margin;
    const float s = mScale = screen.scale;

    auto back = MenuScreen::backButton(s, [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    auto upgrade = MenuScreen::localizedButton("btn_upgrade", s,
                                               [this](engine::MenuItem* sender) { menuUpgradeCallback(sender); });
    // The arrows of the store only lend their size: this screen shows none.
    auto next = engine::Sprite::create("next.png");

    const MenuScreen::Frame frame =
        MenuScreen::addFrame(this, next->getContentSize().width * s, back->getContentSize().height * s);
    const float frameY = frame.y, frameW = frame.width;
    const float frameLeft = frame.left(), frameRight = frame.right(), frameBottom = frame.bottom();

    mHeliIndex = -1;
    auto priceIcon = engine::Sprite::create("ic_gold.png");
    auto currentPanel = engine::Sprite::create(MyUtil::getLocalizedImage("level_data_current"));
    auto nextPanel = engine::Sprite::create(MyUtil::getLocalizedImage("level_data_next"));
    const MenuScreen::Balance balance = MenuScreen::addBalance(this, s, MyUtil::getInt(SavedKeys::GOLD_NUM, 0));
    mGoldIcon = balance.icon;
    mGoldLabel = balance.label;

    back->setPositionY(mGoldLabel->getPositionY() + 2 * s);

    mCurrentPanel = currentPanel.get();
    mCurrentPanel->setScale(s);
    mCurrentPanel->setPosition(mCurrentPanel->getContentSize().width * s / 2 + frameLeft + 2 * m,
                               static_cast<float>(frameY + 1.3 * m));
    addChild(mCurrentPanel, 0);
    mNextPanel = nextPanel.get();
    mNextPanel->setScale(s);
    mNextPanel->setPosition(frameLeft + frameW / 2 + mNextPanel->getContentSize().width * s / 2 + 2 * m,
                            mCurrentPanel->getPositionY());
    addChild(mNextPanel, 0);

    // Placeholder texts: the first refresh puts the bare values in.
    static const char* const kCurrentTexts[8] = {
        "Current level: 2",      "Missle power: 4",         "Missle payload: 400",
        "Missle number on launch: 4", "Armor thickness: 89", "Shield time: 8.88 sec",
        "Shield CD time: 180 sec", "Laser level: 2"};
    static const char* const kNextTexts[8] = {
        "Next level: 3",         "Missle power: 4",         "Missle payload: 400",
        "Missle number on launch: 4", "Armor thickness: 83", "Shield time: 8.88 sec",
        "Shield CD time: 180 sec", "Laser level: 3"};
    for (int k = 0; k < 8; ++k) {
        const float size = k == 0 ? 26.0f : 22.0f;
        auto current = engine::TextLabel::create(kCurrentTexts[k], kFont, size);
        auto nextValue = engine::TextLabel::create(kNextTexts[k], kFont, size);
        current->setScale(s);
        nextValue->setScale(s);
        mCurrentValues[k] = current.get();
        mNextValues[k] = nextValue.get();
        addChild(current.get(), 1);
        addChild(nextValue.get(), 1);
    }

    mUpgradeButton = upgrade.get();
    mUpgradeButton->setScale(s);
    const engine::Size upSize = mUpgradeButton->getContentSize();
    mUpgradeButton->setPosition(W / 2 - upSize.width * s - 2 * m, upSize.height * s / 2 + frameBottom + m);
    auto menu = engine::Menu::create();
    menu->addItem(back.get());
    menu->addItem(mUpgradeButton);
    menu->setPosition(0, 0);
    addChild(menu.get(), 1);

    auto priceLabel = engine::TextLabel::create("100", kFont, 22);
    mPriceLabel = priceLabel.get();
    mPriceLabel->setScale(s);
    mPriceLabel->setPosition(frameRight - frameW / 4, mUpgradeButton->getPositionY());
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
    mNotEnoughLabel->setPosition(mPriceLabel->getPositionX(),
                                 static_cast<float>(mPriceLabel->getPositionY() -
                                                    0.7 * mPriceLabel->getContentSize().height * s));
    mNotEnoughLabel->setVisible(false);
    addChild(mNotEnoughLabel, 0);

    mHeliIndex = validKind(MyUtil::getInt(SavedKeys::UPGRADE_HELI_INDEX, 0));
    updateUI();
    return true;
}

void UpgradeScene::placeGoldLabel() { MenuScreen::placeBalance({mGoldIcon, mGoldLabel}, mScale); }

void UpgradeScene::updateUI() {
    const float s = mScale;
    const int32_t level = savedLevelOf(mHeliIndex);
    const _heliInfo& current = playerHeliInfo[level];

    const float top = mCurrentPanel->getPositionY() + mCurrentPanel->getContentSize().height * s / 2;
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

    if (level == MAX_PLAYER_LEVEL) {
        mPriceLabel->setVisible(false);
        mPriceIcon->setVisible(false);
        mUpgradeButton->setVisible(false);
        mNextPanel->setVisible(false);
        for (int k = 0; k < 8; ++k) mNextValues[k]->setVisible(k == 3);
        mNextValues[3]->setText("Top level reached.");
        mNextValues[3]->setPositionX(mNextPanel->getPositionX());
        return;
    }

    const _heliInfo& next = playerHeliInfo[level + 1];
    fill(mNextValues, next, level + 2,
         mNextPanel->getPositionX() + mNextPanel->getContentSize().width * s / 2 + 45 * s);
    mUpgradePrice = next.upgradePrice;
    mPriceLabel->setText(std::to_string(mUpgradePrice));
    const float m = GameUtils::getVisibleHeight() / 40;
    mPriceIcon->setPositionX(static_cast<float>(
        mPriceLabel->getPositionX() + mPriceLabel->getContentSize().width * mPriceLabel->getScale() * 0.5 + m));
}

void UpgradeScene::menuUpgradeCallback(engine::MenuItem*) {
    int32_t gold = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
    gUpgradePresses += 1;
    if (gUpgradePresses > kPressesForStats - 1) {
        gUpgradePresses = 0;
        engine::sceneManager().setShowStats(true);
    }
    if (mUpgradePrice > gold) {
        mNotEnoughLabel->setVisible(true);
        return;
    }
    engine::audio().playEffect("upgrade.mp3");
    gold -= mUpgradePrice;
    MyUtil::setInt(SavedKeys::GOLD_NUM, gold);
    const int32_t level = savedLevelOf(mHeliIndex);
    MyUtil::setInt(SavedKeys::levelOf(mHeliIndex), level + 1);
    engine::store().flush();
    mGoldLabel->setText(std::to_string(gold));
    placeGoldLabel();
    updateUI();
}

void UpgradeScene::menuBackCallback(engine::MenuItem*) {
    engine::log("BACK");
    engine::sceneManager().replaceScene(StoreScene::createScene().get());
    engine::audio().playEffect("btn_click3.mp3");
}
