/*
 * Runs the shop for helicopter kinds on two indices: the kind on display and the kind chosen to
 * fly. init builds the widgets in a fixed order, because later steps read the sizes and positions
 * of earlier ones, then updateUI fills them in. The paging handlers move the displayed index and
 * call updateUI again, while buying and selecting copy it to the chosen index and save that. Gold,
 * ownership and levels live in the key-value store, which this scene shares with the upgrade
 * screen. Each frame, update checks a stored flag and rereads the gold balance when the flag is 1.
 */
#include "StoreScene.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "EntryScene.h"
#include "GameUtils.h"
#include "HeliRes.h"
#include "HostBridge.h"
#include "MenuScreen.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "UpgradeScene.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

const char* const kClick = "btn_click3.mp3";
const char* const kFont = "fonts/Marker Felt.ttf";

} // namespace

// Rows 0 and 7 both print the shown level, so the laser level has no table value of its own. The
// row order here must match the label arrays in updateUI and in the upgrade screen.
std::string StoreScene::statText(const _heliInfo& row, int k, int32_t shownLevel) {
    char text[48];
    switch (k) {
    case 0: std::snprintf(text, sizeof text, "%d", shownLevel); break;
    case 1: std::snprintf(text, sizeof text, "%d", row.misslePower); break;
    case 2: std::snprintf(text, sizeof text, "%d", row.misslePayload); break;
    case 3: std::snprintf(text, sizeof text, "%d", row.missleNumber); break;
    case 4: std::snprintf(text, sizeof text, "%d", row.life); break;
    // The table holds sixtieths of a second: 533 becomes "8.88 sec".
    case 5: std::snprintf(text, sizeof text, "%.2f sec", static_cast<double>(row.shieldTime) / 60.0); break;
    // Integer division drops the remainder, so 200 reads "3 sec".
    case 6: std::snprintf(text, sizeof text, "%d sec", row.shieldCDTime / 60); break;
    default: std::snprintf(text, sizeof text, "%d", shownLevel); break;
    }
    return text;
}

engine::RefPtr<engine::Scene> StoreScene::createScene() { return SceneFactory::createScene<StoreScene>(); }

engine::RefPtr<StoreScene> StoreScene::create() { return SceneFactory::create(new StoreScene()); }

// The order of the steps matters. The frame takes its width from the next arrow, the preview needs
// the image name set by readSelection, and keepClearOfStats needs the stats panel and the buttons
// in place. buildMenu comes after the last button is made, and updateUI after every widget it
// touches exists. The local back pointer keeps that button alive until the menu takes it.
bool StoreScene::init() {
    if (!Layer::init()) return false;
    const MenuScreen::Measures screen = MenuScreen::addDimmedBackground(this);
    mScale = screen.scale;
    const engine::RefPtr<engine::MenuItem> back = buildBackButton();
    buildArrows(screen, back.get());
    const MenuScreen::Frame frame = buildFrame(back.get());
    readSelection();
    buildPreview(screen, frame);
    buildPrice(screen);
    buildBalance(back.get());
    buildStatsPanel(screen, frame);
    buildKindButtons(screen, frame);
    keepClearOfStats(screen, frame);
    buildMenu(back.get());

    updateUI();
    scheduleUpdate();
    showProduct();
    return true;
}

engine::RefPtr<engine::MenuItem> StoreScene::buildBackButton() {
    return MenuScreen::backButton(mScale, [this](engine::MenuItem* sender) { menuBackCallback(sender); });
}

// Only the size of the back button is used here, so it doesn't matter that buildBalance moves that
// button later.
void StoreScene::buildArrows(const MenuScreen::Measures& screen, engine::MenuItem* back) {
    const float W = screen.width, H = screen.height, m = screen.margin, s = mScale;
    // The arrows' pictures are the same in every language.
    const auto arrow = [this, s](const std::string& normal, const std::string& selected,
                                 void (StoreScene::*handler)(engine::MenuItem*)) {
        // The handler comes in as a member pointer, so one lambda builds both arrows and each
        // click is forwarded to its own method.
        auto item = engine::MenuItem::createWithImages(
            normal, selected, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
        item->setScale(s);
        return item;
    };
    auto last = arrow("last.png", "last_sel.png", &StoreScene::menuLastHeliCallback);
    auto next = arrow("next.png", "next_sel.png", &StoreScene::menuNextHeliCallback);
    mLastButton = last.get();
    mNextButton = next.get();
    // The menu made by buildMenu holds them from then on.
    mButtons = {last, next};

    // Half the back button's height below the middle of the screen: with H 640 and a scaled height
    // of 80, the arrows stand at 280.
    const float arrowY = (H - back->getContentSize().height * s) / 2;
    mLastButton->setPosition(mLastButton->getContentSize().width * s / 2 + m, arrowY);
    const float nextW = mNextButton->getContentSize().width * s;
    mNextButton->setPosition(W - (nextW / 2 + m), arrowY);
}

MenuScreen::Frame StoreScene::buildFrame(engine::MenuItem* back) {
    // The frame fills the space between the arrows, level with them.
    const float s = mScale;
    return MenuScreen::addFrame(this, mNextButton->getContentSize().width * s, back->getContentSize().height * s);
}

// Buy and Select use the same formula and so share a place right of the middle, which works
// because updateUI shows at most one of them. Upgrade stands on the left. With W 960, a scaled
// button width of 120 and a margin of 16, Buy is centred at 480 + 120 + 32 = 632.
void StoreScene::buildKindButtons(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame) {
    const float W = screen.width, m = screen.margin, s = mScale;
    auto buyButton = MenuScreen::localizedButton("btn_buy", s, [this](engine::MenuItem* b) { menuBuyCallback(b); });
    auto select = MenuScreen::localizedButton("btn_select", s, [this](engine::MenuItem* b) { menuSelectCallback(b); });
    auto upgrade =
        MenuScreen::localizedButton("btn_upgrade", s, [this](engine::MenuItem* b) { menuUpgradeCallback(b); });
    mBuyButton = buyButton.get();
    mSelectButton = select.get();
    mUpgradeButton = upgrade.get();
    // These references keep the buttons alive until buildMenu runs; the raw member pointers hold
    // nothing.
    mButtons.insert(mButtons.end(), {buyButton, select, upgrade});

    const float frameBottom = frame.bottom();
    const float buyW = mBuyButton->getContentSize().width * s, buyH = mBuyButton->getContentSize().height * s;
    mBuyButton->setPosition(W / 2 + buyW + 2 * m, buyH / 2 + frameBottom + m);
    const float selW = mSelectButton->getContentSize().width * s,
                selH = mSelectButton->getContentSize().height * s;
    mSelectButton->setPosition(W / 2 + selW + 2 * m, selH / 2 + frameBottom + m);
    const float upW = mUpgradeButton->getContentSize().width * s,
                upH = mUpgradeButton->getContentSize().height * s;
    mUpgradeButton->setPosition(W / 2 - upW - 2 * m, upH / 2 + frameBottom + m);
}

void StoreScene::readSelection() {
    mSelectIndex = MyUtil::getInt(SavedKeys::SELECT_HELI, 0);
    // Deliberate: a selection outside the hangar (an edited file) shows the first kind.
    if (mSelectIndex < 0 || mSelectIndex >= kKindCount) mSelectIndex = 0;
    // Paging starts at the chosen kind, so the screen opens on the helicopter being flown.
    mCurrentIndex = mSelectIndex;

    for (int i = 0; i < kKindCount; ++i) {
        const std::string& name = playerApperanceTable[i].sampleImage;
        // Every kind's picture is registered under its file name now, so updateUI can find it in
        // the frame cache while paging.
        engine::frameCache().addImageAsFrame(name);
        engine::log("%s", name.c_str());
        if (i == mSelectIndex) mCurrentImage = name;
    }
}

// Needs mCurrentImage from readSelection. This first scaling looks at half the frame only, since
// the stats panel doesn't exist yet; fitPreview applies the stricter limit later.
void StoreScene::buildPreview(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame) {
    auto preview = engine::Sprite::createWithFrameName(mCurrentImage);
    mPreview = preview.get();
    mPreview->setPosition(frame.x + frame.width / 4 - screen.margin, frame.y);
    const float width = mPreview->getContentSize().width;
    if (width > frame.width / 2) mPreview->setScale(frame.width / 2 / width);
    addChild(mPreview, 0);
}

// The limit is worked out from the unscaled picture width, so the result doesn't depend on the
// scale set before.
void StoreScene::fitPreview(float frameW) {
    // A preview wider than half the frame shrinks to that width.
    // Deliberate: on a narrow screen (4:3, 5:4) it would still reach under
    // the stats values; there it shrinks until it ends a margin right of them.
    const float m = GameUtils::getVisibleHeight() / 40;
    // The preview is centred on its x, so its full width may be twice the free distance on its
    // left. With x 700, stats ending at 500 and m 20, clear is 360; if half the frame is 400, a
    // picture 450 wide gets scale 0.8.
    const float clear = 2 * (mPreview->getPositionX() - statsRight() - m);
    // The floor of zero keeps the scale from going negative when the stats reach past the
    // preview's centre.
    const float widest = std::max(0.0f, std::min(frameW / 2, clear));
    const float width = mPreview->getContentSize().width;
    if (width > widest) mPreview->setScale(widest / width);
}

void StoreScene::buildPrice(const MenuScreen::Measures& screen) {
    auto priceLabel = engine::TextLabel::create("100", kFont, 22);
    mPriceLabel = priceLabel.get();
    mPriceLabel->setScale(mScale);
    addChild(mPriceLabel, 0);

    auto priceIcon = engine::Sprite::create("ic_gold.png");
    mPriceIcon = priceIcon.get();
    mPriceIcon->setScale(mScale);
    addChild(mPriceIcon, 0);

    auto notEnough = engine::TextLabel::create("Not enough crystal.", kFont, 16);
    mNotEnoughLabel = notEnough.get();
    // Deliberate: under the price it falls on the buy button, so it is drawn
    // above the buttons, outlined and shadowed so it reads on them.
    mNotEnoughLabel->enableOutline({0, 0, 0, 120}, 1);
    mNotEnoughLabel->enableShadow({0, 0, 0, 255}, {2, -2});
    mNotEnoughLabel->setScale(mScale);
    mNotEnoughLabel->setVisible(false);
    addChild(mNotEnoughLabel, 2);

    // No buttons exist yet, so there is no floor for the price: the maximum with minus infinity is
    // the position under the preview. keepClearOfStats places the price again with a real floor.
    placeUnderPreview(screen.margin, -std::numeric_limits<float>::infinity());
}

// Uses the preview's current scale, so fitPreview has to run first. With y 300, height 200, scale
// 0.8 and m 10, the price is centred at 300 - 80 - 20 = 200.
float StoreScene::priceYUnderPreview(float m) const {
    return mPreview->getPositionY() - mPreview->getContentSize().height * mPreview->getScale() / 2 - 2 * m;
}

// Icon and message are placed relative to the price, so a price lifted by `lowest` takes both with
// it.
void StoreScene::placeUnderPreview(float m, float lowest) {
    const float s = mScale;
    mPriceLabel->setPosition(mPreview->getPositionX(), std::max(priceYUnderPreview(m), lowest));
    mPriceIcon->setPosition(mPriceLabel->getPositionX() + mPriceLabel->getContentSize().width * s / 2 +
                                mPriceIcon->getContentSize().width * s / 2,
                            mPriceLabel->getPositionY());
    mNotEnoughLabel->setPosition(mPriceLabel->getPositionX(),
                                 mPriceLabel->getPositionY() - mPriceLabel->getContentSize().height * s);
}

// Runs after buildStatsPanel and buildKindButtons, whose widgets it measures. The preview is
// fitted first because the price hangs from its lower edge.
void StoreScene::keepClearOfStats(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame) {
    const float m = screen.margin, s = mScale;
    fitPreview(frame.width);
    // Deliberate: the preview keeps its own size, so on a low screen the
    // price would drop onto the buy button; there it stays just above it.
    const float buttonsTop = std::max(mBuyButton->getPositionY() + mBuyButton->getContentSize().height * s / 2,
                                      mSelectButton->getPositionY() + mSelectButton->getContentSize().height * s / 2);
    // Half the label's height is added because positions are centres; at this floor the price's
    // lower edge touches the top of the taller button.
    placeUnderPreview(m, buttonsTop + mPriceLabel->getContentSize().height * s / 2);
    // Deliberate: on a narrow screen the message would reach into the
    // values' column; it keeps its left edge a margin right of that column.
    const float valuesRight = statsRight() + m;
    // For example, a message centred at 420 with half width 90 starts at 330; if valuesRight is
    // 350, its centre moves to 440.
    const float messageHalf = mNotEnoughLabel->getContentSize().width * s / 2;
    if (mNotEnoughLabel->getPositionX() - messageHalf < valuesRight)
        mNotEnoughLabel->setPositionX(valuesRight + messageHalf);
}

// Lines the back button up with the balance, which is only possible once the gold label has its
// position.
void StoreScene::buildBalance(engine::MenuItem* back) {
    const float s = mScale;
    const MenuScreen::Balance balance = MenuScreen::addBalance(this, s, MyUtil::getInt(SavedKeys::GOLD_NUM, 0));
    mGoldIcon = balance.icon;
    mGoldLabel = balance.label;
    back->setPositionY(mGoldLabel->getPositionY() + 2 * s);
}

void StoreScene::buildStatsPanel(const MenuScreen::Measures& screen, const MenuScreen::Frame& frame) {
    const float m = screen.margin, s = mScale;
    auto panel = engine::Sprite::create(MyUtil::getLocalizedImage("level_data"));
    mLevelPanel = panel.get();
    mLevelPanel->setScale(s);
    mLevelPanel->setPosition(mLevelPanel->getContentSize().width * s / 2 + frame.left() + 2 * m,
                             static_cast<float>(frame.y + 1.3 * m));
    addChild(mLevelPanel, 0);

    // Placeholder texts: the first refresh puts the bare values in.
    const struct { engine::TextLabel** label; const char* text; float size; } rows[kStatRows] = {
        {&mLevelValue, "Current level: 2", 26},
        {&mPowerValue, "Missle power: 4", 22},
        {&mPayloadValue, "Missle payload: 400", 22},
        {&mNumberValue, "Missle number on launch: 4", 22},
        {&mArmorValue, "Armor thickness: 83", 22},
        {&mShieldValue, "Shield time: 8.88 sec", 22},
        {&mShieldCDValue, "Shield CD time: 180 sec", 22},
        {&mLaserValue, "Laser level: 2", 22},
    };
    // Each entry carries the address of a member pointer, so the loop fills the members in as it
    // makes the labels. No positions are set here; updateUI gives them through placeRow.
    for (const auto& row : rows) {
        auto label = engine::TextLabel::create(row.text, kFont, row.size);
        label->setScale(s);
        *row.label = label.get();
        addChild(label.get(), 1);
    }
}

// With the menu at the origin, the positions already given to the buttons hold as layer
// coordinates. Clearing mButtons drops the scene's own references; the menu, a child of the layer,
// then keeps the buttons alive for the raw pointers.
void StoreScene::buildMenu(engine::MenuItem* back) {
    auto menu = engine::Menu::create();
    menu->addItem(back);
    for (const auto& item : mButtons) menu->addItem(item.get());
    mButtons.clear();
    menu->setPosition(0, 0);
    addChild(menu.get(), 1);
}

// The values end 45 scaled points past the panel's right edge: a panel centred at 200, 300 wide at
// scale 1, gives 200 + 150 + 45 = 395.
float StoreScene::statsRight() const {
    return mLevelPanel->getPositionX() + mLevelPanel->getContentSize().width * mScale / 2 + 45 * mScale;
}

// Call this after every change of the balance text, since a new text can change the label's width.
void StoreScene::placeGoldLabel() { MenuScreen::placeBalance({mGoldIcon, mGoldLabel}, mScale); }

// Call it after setText, because the label's own width decides its centre. At scale 2, row 3 lies
// 28 + 195 = 223 points under the panel's top.
void StoreScene::placeRow(engine::TextLabel* label, int k, float right, float top) {
    const float s = mScale;
    label->setPosition(right - label->getContentSize().width * s / 2,
                       static_cast<float>(top - 14 * s - k * 32.5 * s));
}

// Safe to call repeatedly: it derives everything from mCurrentIndex, mSelectIndex and the saved
// data. It only ever hides the arrows, so a handler that leaves an end must show the opposite
// arrow itself.
void StoreScene::updateUI() {
    if (mCurrentIndex > kKindCount - 1 || mCurrentIndex < 0) mCurrentIndex = 0;
    if (mCurrentIndex == 0) mLastButton->setVisible(false);
    else if (mCurrentIndex > kKindCount - 2) mNextButton->setVisible(false);

    const float s = mScale;
    const float m = GameUtils::getVisibleHeight() / 40;
    // The frame made in init isn't kept, so its width is worked out again as the screen less an
    // arrow and a margin on each side.
    const float frameW = GameUtils::getVisibleWidth() - 2 * (mNextButton->getContentSize().width * s + m);

    const _playerApperance& kind = playerApperanceTable[mCurrentIndex];
    mCurrentImage = kind.sampleImage;
    if (engine::SpriteFrame* picture = engine::frameCache().frame(mCurrentImage)) {
        mPreview->setFrame(picture);
        fitPreview(frameW);
    }

    mPriceLabel->setText(std::to_string(kind.price));
    // The price's width changes with its digits, so the icon moves along, its centre m past the
    // text's right edge.
    mPriceIcon->setPositionX(static_cast<float>(
        mPriceLabel->getPositionX() + mPriceLabel->getContentSize().width * mPriceLabel->getScale() * 0.5 + m));

    // The level is a zero-based row of playerHeliInfo; the player sees it one higher, so row 0
    // reads as level 1.
    const int32_t level = SavedKeys::tableLevelOf(mCurrentIndex);
    const _heliInfo& row = playerHeliInfo[level];
    const float top = mLevelPanel->getPositionY() + mLevelPanel->getContentSize().height * s / 2;
    const float right = statsRight();
    // This order ties each label to its statText row, and placeRow uses the same k for its height.
    engine::TextLabel* labels[kStatRows] = {mLevelValue, mPowerValue,  mPayloadValue,  mNumberValue,
                                            mArmorValue, mShieldValue, mShieldCDValue, mLaserValue};
    for (int k = 0; k < kStatRows; ++k) {
        labels[k]->setText(statText(row, k, level + 1));
        placeRow(labels[k], k, right, top);
    }

    // Three cases, tested in this order: the chosen kind offers only Upgrade, another owned kind
    // offers Select, plus Upgrade below the top level, and a kind not owned offers Buy with its
    // price.
    if (mCurrentIndex == mSelectIndex) {
        mBuyButton->setVisible(false);
        mSelectButton->setVisible(false);
        mPriceIcon->setVisible(false);
        mPriceLabel->setVisible(false);
        mUpgradeButton->setVisible(true);
    } else if (inOwnList(mCurrentIndex)) {
        mBuyButton->setVisible(false);
        mSelectButton->setVisible(true);
        mPriceIcon->setVisible(false);
        mPriceLabel->setVisible(false);
        mUpgradeButton->setVisible(SavedKeys::tableLevelOf(mCurrentIndex) < MAX_PLAYER_LEVEL);
    } else {
        mBuyButton->setVisible(true);
        mSelectButton->setVisible(false);
        mPriceIcon->setVisible(true);
        mPriceLabel->setVisible(true);
        mUpgradeButton->setVisible(false);
    }
}

bool StoreScene::inOwnList(int index) {
    if (index == 0) return true;
    const std::string list = engine::store().getText(SavedKeys::OWN_HELI);
    const std::string item = SavedKeys::ownItem(index);
    engine::log("ownList-- %s", list.c_str());
    engine::log("str    -- %s", item.c_str());
    // The item's leading # and closing comma make the search exact: "#1," is not found inside
    // "#11,". An empty list leaves only kind 0 owned.
    return list.find(item) != std::string::npos;
}

// Charges nothing and checks nothing; the price is taken in menuBuyCallback. Appending a kind
// twice wouldn't change what inOwnList answers.
void StoreScene::buy(int index) {
    engine::audio().playEffect("buy.mp3");
    std::string list = engine::store().getText(SavedKeys::OWN_HELI);
    list += SavedKeys::ownItem(index);
    engine::store().setText(SavedKeys::OWN_HELI, list);
    engine::store().flush();
    // The saved choice comes from mSelectIndex, not from `index`, so the caller must set the
    // member first.
    MyUtil::setInt(SavedKeys::SELECT_HELI, mSelectIndex);
    engine::store().flush();
}

// Paging stops at the ends instead of wrapping round. A press at kind 0 returns without a sound or
// a refresh.
void StoreScene::menuLastHeliCallback(engine::MenuItem*) {
    if (mCurrentIndex <= 0) {
        mCurrentIndex = 0;
        return;
    }
    mCurrentIndex -= 1;
    if (mCurrentIndex == 0) mLastButton->setVisible(false);
    // Coming from kind 15 the next arrow is hidden, and updateUI won't bring it back.
    mNextButton->setVisible(true);
    mNotEnoughLabel->setVisible(false);
    updateUI();
    engine::audio().playEffect(kClick);
}

void StoreScene::menuNextHeliCallback(engine::MenuItem*) {
    if (mCurrentIndex >= kKindCount - 1) {
        mCurrentIndex = kKindCount - 1;
        return;
    }
    mCurrentIndex += 1;
    if (mCurrentIndex == kKindCount - 1) mNextButton->setVisible(false);
    mLastButton->setVisible(true);
    mNotEnoughLabel->setVisible(false);
    updateUI();
    engine::audio().playEffect(kClick);
}

void StoreScene::menuBuyCallback(engine::MenuItem*) {
    engine::log("buy");
    int32_t gold = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
    const int32_t price = playerApperanceTable[mCurrentIndex].price;
    // Gold equal to the price is enough. A refused purchase changes only the message, which stays
    // until the player pages or buys.
    if (price > gold) {
        mNotEnoughLabel->setVisible(true);
        return;
    }
    gold -= price;
    MyUtil::setInt(SavedKeys::GOLD_NUM, gold);
    mGoldLabel->setText(std::to_string(gold));
    placeGoldLabel();
    // Has to come before buy, which saves mSelectIndex as the flown kind.
    mSelectIndex = mCurrentIndex;
    mSelectButton->setVisible(false);
    mBuyButton->setVisible(false);
    mUpgradeButton->setVisible(true);
    mNotEnoughLabel->setVisible(false);
    buy(mCurrentIndex);
}

void StoreScene::menuSelectCallback(engine::MenuItem*) {
    mSelectIndex = mCurrentIndex;
    mSelectButton->setVisible(false);
    MyUtil::setInt(SavedKeys::SELECT_HELI, mSelectIndex);
    engine::store().flush();
    engine::audio().playEffect(kClick);
}

void StoreScene::menuUpgradeCallback(engine::MenuItem*) {
    hideProduct();
    // UpgradeScene::init reads its kind from this key, so it is written before that scene is
    // created.
    MyUtil::setInt(SavedKeys::UPGRADE_HELI_INDEX, mCurrentIndex);
    engine::store().flush();
    engine::sceneManager().replaceScene(UpgradeScene::createScene().get());
    engine::audio().playEffect(kClick);
}

void StoreScene::menuBackCallback(engine::MenuItem*) {
    engine::log("BACK");
    // The host's product panel belongs to this screen, so it is hidden before another scene takes
    // over.
    hideProduct();
    engine::sceneManager().replaceScene(EntryScene::createScene().get());
    engine::audio().playEffect(kClick);
}

void StoreScene::update(float) {
    // Made once: an idle frame of the store allocates nothing.
    static const std::string kRefreshKey = SavedKeys::KEY_STORE_SCENE_NEED_REFRESH;
    engine::KeyValueStore& store = engine::store();
    const int32_t flag =
        store.hasKey(kRefreshKey) ? store.getInt(kRefreshKey) : SavedKeys::STORE_REFRESH_DEFAULT;
    // Only 1 counts as raised. When the key is absent, STORE_REFRESH_DEFAULT decides; after one
    // refresh the key exists and holds 0, so a raised flag causes a single reread.
    if (flag != 1) return;
    store.setInt(kRefreshKey, 0);
    store.flush();
    mGoldLabel->setText(std::to_string(MyUtil::getInt(SavedKeys::GOLD_NUM, 0)));
    placeGoldLabel();
}
