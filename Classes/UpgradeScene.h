// The upgrade screen: raises one owned kind's level by one step per press in
// exchange for crystals, showing the current and the next level's stats side
// by side. Opened from the store, which saves the kind in UPGRADE_HELI_INDEX.
#pragma once
#include <array>
#include <cstdint>

#include "MenuScreen.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class UpgradeScene : public engine::Layer {
public:
    // Every this many presses of the upgrade button in one run (failed ones
    // included) switch the on-screen frame statistics on.
    static constexpr int kPressesForStats = 30;

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<UpgradeScene> create();
    ~UpgradeScene() override = default;
    bool init() override;

    // Fills both panels, the price and the top-level state.
    void updateUI();
    void menuUpgradeCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

    // Presses counted since the program started, modulo kPressesForStats.
    static int pressCount();
    int32_t heliIndex() const { return mHeliIndex; }
    int32_t upgradePrice() const { return mUpgradePrice; }

protected:
    UpgradeScene() = default;
    void placeGoldLabel();

    // The build steps of init, in order.
    MenuScreen::Frame buildFrame(engine::MenuItem* back);
    void buildBalance(engine::MenuItem* back);
    void buildPanels(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame);
    void buildValueLabels();
    void buildMenu(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame, engine::MenuItem* back,
                   engine::MenuItem* upgrade);
    void buildPrice(const MenuScreen::Frame& frame);

    float mScale = 0;
    // The scale of both panels and their values: mScale where they fit.
    float mPanelScale = 0;
    // Children of the layer, alive as long as it is.
    engine::TextLabel* mNotEnoughLabel = nullptr;
    engine::Sprite* mPriceIcon = nullptr;
    engine::TextLabel* mPriceLabel = nullptr;
    engine::Sprite* mGoldIcon = nullptr;
    engine::TextLabel* mGoldLabel = nullptr;
    // By stats row, top to bottom: level, power, payload, number, armor,
    // shield time, shield cool-down, laser level.
    std::array<engine::TextLabel*, 8> mCurrentValues{};
    std::array<engine::TextLabel*, 8> mNextValues{};
    engine::MenuItem* mUpgradeButton = nullptr;
    int32_t mHeliIndex = -1;
    int32_t mUpgradePrice = 0;
    engine::Sprite* mCurrentPanel = nullptr;
    engine::Sprite* mNextPanel = nullptr;
};
