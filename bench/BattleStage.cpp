#include "BattleStage.h"

#include "BattleView.h"
#include "MyUtil.h"
#include "SavedKeys.h"

namespace benchsupport {

namespace {

constexpr int32_t kTough = 1000000000;

engine::PlatformOptions stageOptions() {
    engine::PlatformOptions o;
    o.seed = 11;
    o.assetRoot = ROTORFALL_ASSET_DIR;
    return o;
}

bool onScreen(const engine::Node* n) {
    return n->isVisible() && MyUtil::inScreen(n, engine::sceneManager().visibleSize());
}

} // namespace

BattleStage::BattleStage() : mPlatform(stageOptions(), std::make_unique<SilentAudio>()) {
    engine::setLogToStdout(false);
    MyUtil::setInt(SavedKeys::START_MISSION_INDEX, kStartMission);
    MyUtil::setInt(SavedKeys::SELECT_HELI, 0);
    MyUtil::setInt(SavedKeys::levelOf(0), 39);
    mScene = GameScene::createScene();
    if (!mScene) return;
    engine::sceneManager().runWithScene(mScene.get());
    auto* battle = dynamic_cast<GameScene*>(mScene->getChildByTag(GameScene::kLayerTag));
    if (!battle) return;
    step();

    const engine::Size v = engine::sceneManager().visibleSize();
    const float W = v.width, H = v.height;

    SpriteHelicopter* player = battle->mPlayer;
    player->setPosition(0.12f * W, 0.5f * H);
    player->mLife = kTough;
    player->mMisslePayload = player->mInitMisslePayload = kTough;
    player->mMissleNumber = 8;

    // Both waves in a grid over the middle of the screen. The last of wave 2
    // sits left of 0.3 W: that is what brings the boss into play.
    for (int i = 0; i < GameScene::kWave1Slots; ++i)
        hold(battle->mEnemyWave1[i], W * (0.40f + 0.07f * static_cast<float>(i % 4)),
             H * (0.15f + 0.2f * static_cast<float>(i / 4)));
    for (int i = 0; i < GameScene::kWave2Slots; ++i)
        hold(battle->mEnemyWave2[i], W * (0.68f + 0.05f * static_cast<float>(i % 4)),
             H * (0.1f + 0.18f * static_cast<float>(i / 4)));
    hold(battle->mEnemyWave2[GameScene::kWave2Slots - 1], 0.28f * W, 0.92f * H);

    SpriteHelicopter* boss = battle->mBoss;
    hold(boss, W - boss->getContentSize().width * battle->mScale / 2 - 4, 0.5f * H);
    boss->mMoveType = 3;

    // Launch the escorts (they start far right), then bring them in.
    battle->updateBossGuards();
    for (int i = 0; i < GameScene::kBossGuardSlots; ++i)
        hold(battle->mBossGuards[i], W * (0.55f + 0.04f * static_cast<float>(i % 2)),
             H * (0.08f + 0.12f * static_cast<float>(i)));
    mBattle = battle;

    // Fill the screen, then let a second of play settle the pools.
    for (int i = 0; i < 120; ++i) {
        keep();
        step();
    }
}

BattleStage::~BattleStage() {
    mBattle = nullptr;
    mScene.reset();
    engine::setLogToStdout(true);
}

void BattleStage::hold(SpriteHelicopter* heli, float x, float y) {
    heli->setPosition(x, y);
    heli->setVisible(true);
    heli->mCrashed = false;
    heli->mSpeedX = 0;
    heli->mSpeedY = 0;
    heli->mDive = false;
    heli->mLife = heli->mMaxLife = kTough;
}

void BattleStage::keep() {
    if (missilesInFlight() < kMissilesInFlight) mBattle->menuFireCallback(nullptr);
    const engine::Size v = engine::sceneManager().visibleSize();
    for (int n = tokensOnScreen(); n < kTokensOnScreen; ++n) {
        // Where a shot-down enemy would drop them, away from the player's magnet.
        auto x = static_cast<float>((0.45 + 0.45 * engine::random01()) * v.width);
        auto y = static_cast<float>((0.1 + 0.8 * engine::random01()) * v.height);
        mBattle->addGoldToken(x, y);
    }
}

int BattleStage::missilesInFlight() const {
    const BattleView view(*mBattle);
    int n = 0;
    for (const SpriteHelicopter* shooter : {&view.player(), &view.boss()})
        for (const auto& m : shooter->mMissleList) n += onScreen(m.get()) && !m->mBoomed ? 1 : 0;
    return n;
}

int BattleStage::tokensOnScreen() const {
    int n = 0;
    for (const auto& t : BattleView(*mBattle).tokens()) n += onScreen(t.get()) ? 1 : 0;
    return n;
}

int BattleStage::enemiesOnScreen() const {
    const BattleView view(*mBattle);
    int n = 0;
    for (const SpriteHelicopter* e : view.wave1()) n += onScreen(e) ? 1 : 0;
    for (const SpriteHelicopter* e : view.wave2()) n += onScreen(e) ? 1 : 0;
    return n;
}

int BattleStage::escortsOnScreen() const {
    int n = 0;
    for (const SpriteHelicopter* e : BattleView(*mBattle).bossGuards()) n += onScreen(e) ? 1 : 0;
    return n;
}

bool BattleStage::bossOnScreen() const { return onScreen(&BattleView(*mBattle).boss()); }

} // namespace benchsupport
