#include "BattleStage.h"

#include <algorithm>

#include "BattleView.h"
#include "MyUtil.h"
#include "SavedKeys.h"

namespace benchsupport {

namespace {

constexpr int32_t kTough = 1000000000;
constexpr int kOwnEnemies = GameScene::kWave1Slots + GameScene::kWave2Slots;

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

// Steps the extra enemies right after the battle's own frame, as one more list
// of the battle's: moves, shots and ramming alike.
class BattleStage::ExtraEnemies : public engine::Node {
public:
    ExtraEnemies(GameScene* battle, std::vector<SpriteHelicopter*>& list) : mBattle(battle), mList(list) {}
    void update(float) override {
        if (!mList.empty()) mBattle->updateEnemyList(mList.data(), static_cast<int>(mList.size()));
    }

private:
    GameScene* mBattle;
    std::vector<SpriteHelicopter*>& mList;
};

BattleStage::BattleStage(Moment moment)
    : mMoment(moment), mPlatform(stageOptions(), nullptr) {
    engine::setLogToStdout(false);
    MyUtil::setInt(SavedKeys::START_MISSION_INDEX, kStartMission);
    MyUtil::setInt(SavedKeys::SELECT_HELI, 0);
    MyUtil::setInt(SavedKeys::levelOf(0), 39);
    mScene = GameScene::createScene();
    if (!mScene) return;
    engine::sceneManager().runWithScene(mScene.get());
    auto* battle = dynamic_cast<GameScene*>(mScene->getChildByTag(GameScene::kLayerTag));
    if (!battle) return;
    mBattle = battle;
    step();

    const engine::Size v = engine::sceneManager().visibleSize();
    const float W = v.width, H = v.height;

    SpriteHelicopter* player = battle->record().mPlayer;
    player->setPosition(0.12f * W, 0.5f * H);
    player->mLife = kTough;
    player->mMisslePayload = player->mInitMisslePayload = kTough;
    player->mMissleNumber = 8;

    // Both waves in a grid over the middle of the screen.
    for (int i = 0; i < GameScene::kWave1Slots; ++i)
        hold(battle->record().mEnemyWave1[i], W * (0.40f + 0.07f * static_cast<float>(i % 4)),
             H * (0.15f + 0.2f * static_cast<float>(i / 4)));
    for (int i = 0; i < GameScene::kWave2Slots; ++i)
        hold(battle->record().mEnemyWave2[i], W * (0.68f + 0.05f * static_cast<float>(i % 4)),
             H * (0.1f + 0.18f * static_cast<float>(i / 4)));

    SpriteHelicopter* boss = battle->record().mBoss;
    if (moment.phase == Moment::Boss) {
        // The last of wave 2 left of 0.3 W is what brings the boss into play.
        hold(battle->record().mEnemyWave2[GameScene::kWave2Slots - 1], 0.28f * W, 0.92f * H);
        hold(boss, W - boss->getContentSize().width * battle->record().mScale / 2 - 4, 0.5f * H);
        boss->mMoveType = 3;
        // Launch the escorts (they start far right), then bring them in.
        battle->updateBossGuards();
        for (int i = 0; i < GameScene::kBossGuardSlots; ++i)
            hold(battle->record().mBossGuards[i], W * (0.55f + 0.04f * static_cast<float>(i % 2)),
                 H * (0.08f + 0.12f * static_cast<float>(i)));
    } else {
        // Waiting beyond the right edge for the waves to pass.
        hold(boss, 1.5f * W, 0.5f * H);
    }

    addExtraEnemies(std::max(0, moment.enemies - kOwnEnemies));

    // Fill the screen, then let two seconds of play settle the pools.
    for (int i = 0; i < 120; ++i) {
        keep();
        step();
    }
}

BattleStage::~BattleStage() {
    mBattle = nullptr;
    mExtraStepper.reset();
    mScene.reset();
    engine::setLogToStdout(true);
}

double BattleStage::nextRandom() {
    mRandom ^= mRandom >> 12;
    mRandom ^= mRandom << 25;
    mRandom ^= mRandom >> 27;
    return static_cast<double>((mRandom * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

void BattleStage::addExtraEnemies(int count) {
    const engine::Size v = engine::sceneManager().visibleSize();
    mExtraEnemies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Alternating the two waves' rows, scattered over the waves' part of the screen.
        SpriteHelicopter* e = mBattle->createEnemyHeli(mBattle->record().mEnemyIndex + (i & 1), false);
        const double x = (0.40 + 0.55 * nextRandom()) * v.width;
        const double y = (0.08 + 0.84 * nextRandom()) * v.height;
        hold(e, static_cast<float>(x), static_cast<float>(y));
        mExtraEnemies.push_back(e);
    }
    if (mExtraEnemies.empty()) return;
    mExtraStepper = engine::RefPtr<engine::Node>(new ExtraEnemies(mBattle, mExtraEnemies));
    mScene->addChild(mExtraStepper.get());
    mExtraStepper->scheduleUpdate();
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

void BattleStage::launchShots(int count) {
    // Single shots over the left quarter of the screen, flying right like the
    // player's: reused from its pool first, as a volley would.
    SpriteHelicopter* player = mBattle->record().mPlayer;
    const engine::Size v = engine::sceneManager().visibleSize();
    if (count <= 0) return;
    mFreeMissles.resize(static_cast<size_t>(count));
    const int free = player->fillReuseSlots(mFreeMissles.data(), count);
    for (int i = 0; i < count; ++i) {
        SpriteMissle* reuse = i < free ? mFreeMissles[static_cast<size_t>(i)] : nullptr;
        const double x = (0.14 + 0.22 * nextRandom()) * v.width;
        const double y = (0.04 + 0.92 * nextRandom()) * v.height;
        player->addMissle(reuse, mBattle->record().mRedMissleFrames, static_cast<float>(x), static_cast<float>(y),
                          player->mMisslePower, false, false);
    }
}

BattleStage::Shortfall BattleStage::shortfall() const {
    return Shortfall{std::max(0, mMoment.missiles - missilesInFlight()), std::max(0, mMoment.tokens - tokensOnScreen())};
}

void BattleStage::supply(const Shortfall& need) {
    if (need.missiles > 0) {
        mBattle->menuFireCallback(nullptr);
        const int left = need.missiles - mBattle->record().mPlayer->mMissleNumber;
        if (left > 0) launchShots(left);
    }
    const engine::Size v = engine::sceneManager().visibleSize();
    // Together, as the drops of one frame's hits are: each search for a free
    // token goes on where the last ended.
    mBattle->beginDrops();
    for (int n = 0; n < need.tokens; ++n) {
        // Where a shot-down enemy would drop them, away from the player's magnet.
        auto x = static_cast<float>((0.45 + 0.45 * engine::random01()) * v.width);
        auto y = static_cast<float>((0.1 + 0.8 * engine::random01()) * v.height);
        mBattle->addGoldToken(x, y);
    }
    mBattle->endDrops();
}

int BattleStage::missilesInFlight() const {
    const BattleView view(*mBattle);
    int n = 0;
    for (const auto& m : view.player().mMissleList) n += onScreen(m.get()) && !m->mBoomed ? 1 : 0;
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
    for (SpriteHelicopter* e : mExtraEnemies) n += onScreen(e) ? 1 : 0;
    return n;
}

int BattleStage::escortsOnScreen() const {
    int n = 0;
    for (const SpriteHelicopter* e : BattleView(*mBattle).bossGuards()) n += onScreen(e) ? 1 : 0;
    return n;
}

bool BattleStage::bossOnScreen() const { return onScreen(&BattleView(*mBattle).boss()); }

} // namespace benchsupport
