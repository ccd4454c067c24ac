// The hangar: page through the sixteen helicopter kinds, see each one's
// preview, price and the stats of its current level, buy kinds with
// crystals, choose the flown kind, and open the upgrade screen. While it is
// shown the host's product panel is up, and a host gold grant reaches the
// balance label within one frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HeliInfo.h"
#include "MenuScreen.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class StoreScene : public engine::Layer {
public:
    static constexpr int kKindCount = 16;

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<StoreScene> create();
    ~StoreScene() override = default;
    bool init() override;
    // Re-reads the balance in a frame that finds the refresh flag raised.
    void update(float dt) override;

    // Shows kind mCurrentIndex: picture, price, stats and buttons.
    void updateUI();
    // Kind 0 is always owned; the others by their "#%d," item in OWN_HELI.
    bool inOwnList(int index);
    // The purchase's sound and saved part: OWN_HELI += the item, SELECT_HELI.
    void buy(int index);

    void menuLastHeliCallback(engine::MenuItem* sender);
    void menuNextHeliCallback(engine::MenuItem* sender);
    void menuBuyCallback(engine::MenuItem* sender);
    void menuSelectCallback(engine::MenuItem* sender);
    void menuUpgradeCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

    // The text of stats row k (0 level .. 7 laser level, top to bottom) for a
    // table row shown as level `shownLevel`; the upgrade screen shares it.
    static std::string statText(const _heliInfo& row, int k, int32_t shownLevel);
    static constexpr int kStatRows = 8;

    int32_t currentIndex() const { return mCurrentIndex; }
    int32_t selectIndex() const { return mSelectIndex; }

protected:
    StoreScene() = default;
    // Keeps the balance's right edge on the crystal icon.
    void placeGoldLabel();
    // Places a stats value with its right edge on `right`, row k from the top.
    void placeRow(engine::TextLabel* label, int k, float right, float top);
    // Where the stats values' right edges line up.
    float statsRight() const;
    // Scales the preview down where it would be too wide (see the source).
    void fitPreview(float frameW);

    // The build steps of init, in order.
    engine::RefPtr<engine::MenuItem> buildBackButton();
    void buildArrows(const MenuScreen::Measures& screen, engine::MenuItem* back);
    MenuScreen::Frame buildFrame(engine::MenuItem* back);
    void readSelection();
    void buildPreview(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame);
    void buildPrice(const MenuScreen::Measures& screen);
    void buildBalance(engine::MenuItem* back);
    void buildStatsPanel(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame);
    void buildKindButtons(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame);
    // Once the stats and the buttons stand: the preview, the price and the
    // failed-purchase message move clear of them where they would meet.
    void keepClearOfStats(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame);
    void buildMenu(engine::MenuItem* back);

    // The price two margins under the preview, its icon beside it and the
    // failed-purchase message under it; the price no lower than `lowest`.
    void placeUnderPreview(float m, float lowest);
    float priceYUnderPreview(float m) const;

    int32_t mCurrentIndex = 0;
    int32_t mSelectIndex = 0;
    std::string mCurrentImage;
    float mScale = 0;
    // Children of the layer, alive as long as it is.
    engine::Sprite* mPreview = nullptr;
    engine::TextLabel* mNotEnoughLabel = nullptr;
    engine::Sprite* mPriceIcon = nullptr;
    engine::TextLabel* mPriceLabel = nullptr;
    engine::Sprite* mGoldIcon = nullptr;
    engine::TextLabel* mGoldLabel = nullptr;
    engine::TextLabel* mLevelValue = nullptr;
    engine::TextLabel* mPayloadValue = nullptr;
    engine::TextLabel* mPowerValue = nullptr;
    engine::TextLabel* mNumberValue = nullptr;
    engine::TextLabel* mArmorValue = nullptr;
    engine::TextLabel* mShieldValue = nullptr;
    engine::TextLabel* mShieldCDValue = nullptr;
    engine::TextLabel* mLaserValue = nullptr;
    engine::MenuItem* mLastButton = nullptr;
    engine::MenuItem* mNextButton = nullptr;
    engine::MenuItem* mSelectButton = nullptr;
    engine::MenuItem* mBuyButton = nullptr;
    engine::MenuItem* mUpgradeButton = nullptr;
    engine::Sprite* mLevelPanel = nullptr;
    // The buttons between their making and their menu's.
    std::vector<engine::RefPtr<engine::MenuItem>> mButtons;
};
