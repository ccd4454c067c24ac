/*
 * Sets up a battle: background, HUD, animation frames, the player, the enemy indexes and the
 * parked escorts. init runs the build steps in a fixed order, because each leaves fields that
 * later ones read: mScale from the background, mManLevel for the button locks, mHudMenu for the
 * overlays, mGoldIcon for the score, mPlayer for the pickups. Nodes belong to the scene graph and
 * are kept as plain pointers, while frames are held by counted references. The catalogue and
 * resource methods only forward to HeliCatalog and BattleResources.
 */
#include "GameScene.h"

#include <algorithm>
#include <cstdio>

#include "BattleResources.h"
#include "HeliCatalog.h"
#include "HostBridge.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "engine/Engine.h"

namespace {

const char* const kFont = "fonts/Marker Felt.ttf";
const engine::Color4B kOutline{0, 0, 0, 120};

// Deliberate: saved numbers that index the tables are kept inside them: a value edited
// together with its checksum must not send the battle outside an array.
int32_t clampToRange(int32_t v, int32_t lo, int32_t hi, int32_t fallback) {
    // An outlier becomes the fallback, not the nearest bound: with a range of 0 to 4 and fallback
    // 0, a saved 9 gives 0.
    return (v < lo || v > hi) ? fallback : v;
}

// Deliberate: the highest start mission whose enemy and boss indexes (2 x mission, growing by
// a few per stage) stay far from overflow over any battle.
constexpr int32_t kMaxStartMission = 100000000;

// Sixteen characters are enough for any value: the longest, -2147483648, takes 11 and the closing
// zero. The caller must add the label to a node before the returned reference goes.
engine::RefPtr<engine::TextLabel> makeNumberLabel(int32_t value, float size) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    auto label = engine::TextLabel::create(text, kFont, size);
    label->enableOutline(kOutline, 1);
    return label;
}

} // namespace

engine::RefPtr<engine::Scene> GameScene::createScene() {
    // The tag is what BattleView::find looks for when it searches a scene for the battle.
    return SceneFactory::createScene<GameScene>(kLayerTag);
}

engine::RefPtr<GameScene> GameScene::create() { return SceneFactory::create(new GameScene()); }

GameScene::~GameScene() {
    // The frame lists and the pickup pool hold counted references; the nodes
    // themselves go with the scene graph.
    mManDieFrames.clear();
    mBoomFrames.clear();
    mRedMissleFrames.clear();
    mBlueMissleFrames.clear();
    mTokenList.clear();
}

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    engine::log("===game scene init==");

    mVisibleSize = engine::sceneManager().visibleSize();
    mVisibleHeight = static_cast<int32_t>(mVisibleSize.height);
    mVisibleWidth = static_cast<int32_t>(mVisibleSize.width);

    // Comes first because it sets mScale, which the steps below multiply their sizes by.
    buildBackground();

    mSelectHeli = clampToRange(MyUtil::getInt(SavedKeys::SELECT_HELI, 0), 0,
                               PLAYER_APPERANCE_COUNT - 1, 0);
    // Needs the clamped kind, and must precede buildButtons, which picks locked or open buttons by
    // level, and the missile display, which indexes playerHeliInfo with it.
    mManLevel = SavedKeys::tableLevelOf(mSelectHeli);

    buildButtons();
    buildCoolDownOverlays();
    buildGoldAndMissleDisplays();
    buildScoreDisplay();
    loadBattleFrames();

    // The player must exist before setUpPickupConstants, which measures it, and from here on
    // getHeliInfo uses its missile power instead of 1.
    mPlayer = createPlayerHeli(mSelectHeli, mManLevel);
    mEnemyDiveX = static_cast<int32_t>(mVisibleSize.width * 0.8);

    setUpPickupConstants();
    mBossDownCall = [this] { bossDown(); };
    setUpMissionStart();
    parkEscorts();

    engine::TouchListener touch;
    touch.onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touch.onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
    touch.onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    touch.swallow = false;
    setTouchListener(touch);

    // Twice the scale, cut to a whole number: a scale of 0.75 gives 1, and one below 0.5 gives 0.
    mHitInsetX = static_cast<int32_t>(mScale + mScale);
    mHitInsetY = static_cast<int32_t>(mScale + mScale);

    resetGame();
    scheduleUpdate();

    mHitSoundMute = 0;
    mBossRound = 0;
    mBossRounds = 3;
    return true;
}

void GameScene::buildBackground() {
    double r = engine::random01();
    // With r spread evenly over 0 to 1, bg3 comes up in 40 percent of battles and the other two in
    // 30 percent each.
    const char* file = r > 0.6 ? "bg3.jpg" : (r > 0.3 ? "bg1.png" : "bg4.jpg");
    auto bg1 = engine::Sprite::create(file);
    auto bg2 = engine::Sprite::create(file);
    engine::Size size = bg1->getContentSize();
    // The picture fills the height exactly: one 640 high on a screen 480 high gives 0.75. The HUD
    // uses the same factor and so keeps its proportion to the background.
    mScale = mVisibleSize.height / size.height;
    float s = mScale;
    mBg1 = bg1.get();
    mBg2 = bg2.get();
    mBg1->setScale(s);
    mBg2->setScale(s);
    mBg1->setPosition(size.width * s / 2, mVisibleSize.height / 2);
    // Centred one and a half picture widths in, so the second copy begins exactly where the first
    // ends.
    mBg2->setPosition(size.width * s + size.width * s / 2, mVisibleSize.height / 2);
    addChild(mBg1, 0);
    addChild(mBg2, 0);
}

void GameScene::buildButtons() {
    float s = mScale;
    float W = static_cast<float>(mVisibleWidth);
    auto item = [this, s](const char* normal, const char* pressed,
                          void (GameScene::*handler)(engine::MenuItem*)) {
        auto button = engine::MenuItem::createWithImages(
            normal, pressed, [this, handler](engine::MenuItem* b) { (this->*handler)(b); });
        button->setScale(s);
        return button;
    };

    auto fire = item("btn_fire.png", "btn_fire_press.png", &GameScene::menuFireCallback);
    auto shield = item("btn_shield.png", "btn_shield_press.png", &GameScene::menuShieldCallback);
    float fw = fire->getContentSize().width * s;
    float fh = fire->getContentSize().height * s;
    float sw = shield->getContentSize().width * s;
    fire->setPosition(W - fw / 2, fh / 2);
    shield->setPosition(W - fw - sw / 2, fw / 2);
    // The fractional button widths are taken in double, the x stored as a float.
    auto rowX = [W, fw, sw](double widths) {
        // Counts in shield widths leftwards from the fire button's left edge. With W = 800, fw =
        // 100 and sw = 60, 1.5 gives 610, 2.5 gives 550 and 3.5 gives 490. From the right, the row
        // therefore reads fire, shield, big fire 2, big fire 1, big fire 3, which differs from the
        // menu order.
        return static_cast<float>(static_cast<double>(W - fw) - widths * sw);
    };

    // mManLevel counts from zero, so 1 here is the level 2 named in the hint, and the 4 tested for
    // big fire 3 is level 5. A locked button keeps its place in the menu but gets the lock picture
    // and another handler.
    auto bigFire1 = mManLevel >= 1
        ? item("btn_bigfire1.png", "btn_bigfire1_press.png", &GameScene::menuBigFireCallback)
        : item("btn_lock.png", "btn_lock.png", &GameScene::menuBigFire2LockedCallback);
    bigFire1->setPosition(rowX(2.5), fw / 2);

    // The hints sit between the big-fire-1 and big-fire-2 buttons in the
    // making, and over the middle of the screen on it.
    auto makeTip = [s](const char* text) {
        auto tip = engine::TextLabel::create(text, kFont, 18);
        tip->setScale(s);
        tip->setVisible(false);
        tip->enableOutline(kOutline, 1);
        tip->enableShadow(engine::Color4B{0, 0, 0, 255}, engine::Vec2(2, -2));
        return tip;
    };
    auto tip2 = makeTip("Unlocked on level 2");
    auto tip5 = makeTip("Unlocked on level 5");
    float tipY = tip2->getContentSize().height * s;
    tip2->setPosition(mVisibleSize.width / 2, tipY);
    tip5->setPosition(mVisibleSize.width / 2, tipY);
    addChild(tip2.get(), 100);
    addChild(tip5.get(), 100);
    mLevel2TipLabel = tip2.get();
    mLevel5TipLabel = tip5.get();

    // Big fire 2 has no level test and is open from the start.
    auto bigFire2 = item("btn_bigfire2.png", "btn_bigfire2_press.png", &GameScene::menuBigFire2Callback);
    bigFire2->setPosition(rowX(1.5), fw / 2);

    auto bigFire3 = mManLevel >= 4
        ? item("btn_big_fire3.png", "btn_big_fire3_press.png", &GameScene::menuBigFire3Callback)
        : item("btn_lock.png", "btn_lock.png", &GameScene::menuBigFire3LockedCallback);
    bigFire3->setPosition(rowX(3.5), fw / 2);

    auto menu = engine::Menu::create();
    // The order is relied on elsewhere: buildCoolDownOverlays picks buttons by index 1 to 4, and
    // BattleView casts its Button enum to an index. Locked buttons are added as well, so the
    // indexes do not shift.
    menu->addItem(fire.get());
    menu->addItem(shield.get());
    menu->addItem(bigFire1.get());
    menu->addItem(bigFire2.get());
    menu->addItem(bigFire3.get());
    // With the menu at the origin, item positions are also layer positions, so the overlays can
    // copy them unchanged.
    menu->setPosition(0, 0);
    addChild(menu.get(), 5);
    mHudMenu = menu.get();
}

void GameScene::buildCoolDownOverlays() {
    const auto& items = mHudMenu->getChildren();
    // Menu children: fire, shield, big fire 1, big fire 2, big fire 3.
    auto overlay = [this, &items](size_t button) {
        auto cd = engine::ProgressOverlay::create("btn_shield_cd.png");
        cd->setPosition(items[button]->getPosition());
        cd->setReverse(true);
        cd->setPercentage(100);
        cd->setScale(mScale);
        cd->setVisible(false);
        // One layer above the menu's 5, so the overlay is drawn over its button once it is made
        // visible.
        addChild(cd.get(), 6);
        return cd.get();
    };
    mShieldCooling = false;
    mShieldCDTimer = overlay(1);
    mBigFire1Cooling = false;
    mBigFire1CDTimer = overlay(2);
    mBigFire2Cooling = false;
    mBigFire2CDTimer = overlay(3);
    mBigFire3Cooling = false;
    mBigFire3CDTimer = overlay(4);
}

void GameScene::buildGoldAndMissleDisplays() {
    float s = mScale;
    float W = mVisibleSize.width;
    float H = mVisibleSize.height;
    auto icon = engine::Sprite::create("ic_gold.png");
    icon->setScale(s);
    float iw = icon->getContentSize().width;
    float ih = icon->getContentSize().height;
    // The centre lies one scaled icon width from the right edge, leaving half a width free. The
    // rows are 1.1 icon heights apart: with H = 480 and a scaled height of 30, gold is at 447 and
    // missiles at 414.
    icon->setPosition(W - iw * s, static_cast<float>(H - 1.1 * ih * s));
    addChild(icon.get(), 5);
    mGoldIcon = icon.get();

    mGold = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
    // Recorded right after the balance is read, so the count and mGold describe the same moment.
    mGrantsAtStart = goldGrantsApplied();
    auto gold = makeNumberLabel(mGold, 21);
    float lw = gold->getContentSize().width;
    // Half the icon and half the label are taken off the icon's centre, so the number's right edge
    // touches the icon whatever its length.
    gold->setPosition(mGoldIcon->getPositionX() - iw * s / 2 - lw * s / 2,
                      static_cast<float>(H - 1.1 * ih * s));
    gold->setScale(s);
    addChild(gold.get(), 5);
    mGoldLabel = gold.get();

    mBulletNum = playerHeliInfo[mManLevel].misslePayload;
    auto bulletIcon = engine::Sprite::create("ic_bullet.png");
    bulletIcon->setScale(s);
    // Uses the gold icon's size, not its own, so that both icons share one centre line.
    bulletIcon->setPosition(W - iw * s, static_cast<float>(H - 2.2 * ih * s));
    addChild(bulletIcon.get(), 5);
    auto bullets = makeNumberLabel(mBulletNum, 21);
    lw = bullets->getContentSize().width;
    bullets->setPosition(bulletIcon->getPositionX() - iw * s / 2 - lw * s / 2,
                         static_cast<float>(H - 2.2 * ih * s));
    bullets->setScale(s);
    addChild(bullets.get(), 5);
    mBulletLabel = bullets.get();
}

void GameScene::buildScoreDisplay() {
    float s = mScale;
    mScore = 0;
    // Cut to a whole number, so nearby scales share a speed: 0.75 gives 3, and 0.9 gives 3.6 and
    // also ends as 3.
    mSpeedUnit = static_cast<int32_t>(s * 4);
    engine::Vec2 origin = engine::sceneManager().visibleOrigin();
    auto score = makeNumberLabel(mScore, 34);
    float lh = score->getContentSize().height;
    // Read from the gold icon, so buildGoldAndMissleDisplays must have run. Half its scaled height
    // is the space left above the score.
    float ih = mGoldIcon->getContentSize().height;
    score->setPosition(origin.x + mVisibleSize.width / 2,
                       origin.y + mVisibleSize.height - lh * s / 2 - ih * s / 2);
    score->setScale(s);
    addChild(score.get(), 5);
    mScoreLabel = score.get();
}

void GameScene::loadBattleFrames() {
    // The loaders must run before the lookups below, which find frames by the file names
    // registered here.
    loadMissleRes();
    loadCrashRes();
    loadHeliRes();
    loadTokenRes();
    auto& cache = engine::frameCache();
    char name[40];
    auto add = [&cache](MyUtil::FrameList& list, const char* frame) {
        list.emplace_back(cache.frame(frame));
    };
    // This limit and the 11 below match the group sizes in BattleResources::loadCrashRes; a higher
    // one would ask for frames that were never registered. The order of adding is the order in the
    // list.
    for (int d = 1; d <= 6; ++d) {
        std::snprintf(name, sizeof name, "bullet_boom_0%d.png", d);
        add(mBoomFrames, name);
    }
    for (int d = 1; d <= 11; ++d) {
        std::snprintf(name, sizeof name, "man_die%d.png", d);
        add(mManDieFrames, name);
    }
    for (const char* f : {"red_missle111.png", "red_missle112.png", "red_missle113.png",
                          "red_missle114.png"})
        add(mRedMissleFrames, f);
    for (const char* f : {"blue_missle1.png", "blue_missle2.png", "blue_missle3.png",
                          "blue_missle4.png"})
        add(mBlueMissleFrames, f);
}

void GameScene::setUpPickupConstants() {
    float s = mScale;
    auto measure = engine::Sprite::create("gold_token11.png");
    float w = measure->getContentSize().width;
    // The limits lie two scaled pickup widths beyond either side: a pickup 40 wide at scale 0.5
    // gives -40 on the left and the screen width plus 40 on the right.
    mTokenMinX = -(w * s + w * s);
    mTokenMaxX = mVisibleSize.width + (w * s + w * s);
    mTokenMoveTime = 0.5f;
    // As in the original game: the player's unscaled width times the layer's
    // own scale (always 1), so the floor below is what usually holds.
    mTokenAutoMoveMinDis =
        static_cast<int32_t>(2.5 * mPlayer->getContentSize().width * getScale());
    engine::log("TOKEN_AUTO_MOVE_MIN_DIS %d", mTokenAutoMoveMinDis);
    // The log line above shows the distance before this floor. At scale 0.75 the floor is 120, so
    // a player 40 wide, giving 100, ends up with 120.
    if (mTokenAutoMoveMinDis < 160 * s) mTokenAutoMoveMinDis = static_cast<int32_t>(160 * s);
}

void GameScene::setUpMissionStart() {
    int32_t smi = MyUtil::getInt(SavedKeys::START_MISSION_INDEX, 0);
    // A negative mission becomes 0. At the upper limit the doubled index is 200000000, well inside
    // 32 bits.
    smi = std::clamp(smi, 0, kMaxStartMission);
    // Each mission spans two indexes, so start mission 3 begins at enemy and boss index 6. Both
    // are set before the update call at the end.
    mEnemyIndex = 2 * smi;
    mBossIndex = 2 * smi;
    engine::log("smi %d", smi);
    engine::log("mBossIndex %d", mBossIndex);
    updateEnemyListAndBossAfterBossDown(true);
}

void GameScene::parkEscorts() {
    // Fills every escort slot with a hidden helicopter far left of the screen. The loop variable
    // is a reference, so the assignment stores the new helicopter in the array itself.
    for (auto& guard : mBossGuards) {
        guard = createEnemyHeli(1, false);
        guard->setPosition(-1000, kParkedY);
        guard->setVisible(false);
        guard->mDive = true;
    }
}

// --- Catalogue ---------------------------------------------------------------

_heliInfo GameScene::getHeliInfo(int index, bool isBoss) {
    // Before the player is created mPlayer is null, and a power of 1 stands in for it.
    int power = mPlayer ? mPlayer->mMisslePower : 1;
    return HeliCatalog::getHeliInfo(index, isBoss, power);
}

_heliRes GameScene::getHeliRes(int id) { return HeliCatalog::getHeliRes(id); }

bool GameScene::isRealBoss(int payload) { return HeliCatalog::isRealBoss(payload); }

bool GameScene::isRealBoss(SpriteHelicopter* heli) {
    // Goes by mInitMisslePayload, so both overloads end in the same catalogue test.
    return HeliCatalog::isRealBoss(heli->mInitMisslePayload);
}

void GameScene::loadMissleRes() { BattleResources::loadMissleRes(); }
void GameScene::loadCrashRes() { BattleResources::loadCrashRes(); }
void GameScene::loadHeliRes() { BattleResources::loadHeliRes(); }
void GameScene::loadTokenRes() { BattleResources::loadTokenRes(); }

void GameScene::playBgMusicIfNeedBe() { engine::audio().playMusic("bg.mp3", true); }

// Resets no field: it logs and starts the music, while init and its build steps set the starting
// values.
void GameScene::resetGame() {
    engine::log("===reset game===");
    playBgMusicIfNeedBe();
}

int32_t GameScene::addSaturating(int32_t value, int32_t amount) {
    // Deliberate: held at the 32-bit ends rather than wrapping round.
    int64_t sum = static_cast<int64_t>(value) + amount;
    // Two 32-bit numbers cannot overflow the 64-bit sum, so the comparison is exact: 2147483647
    // plus 5 is held at 2147483647. A negative amount is held at the lower end in the same way.
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
