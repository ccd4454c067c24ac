// Pickups (drops, drift, magnet, collection) and homing missiles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameScene.h"
#include "engine/Contract.h"
#include "engine/Engine.h"

// --- Pickups -------------------------------------------------------------------

const MyUtil::FrameList& GameScene::tokenFrames(int look) {
    static const char* const kPrefixes[kTokenLooks] = {"gold_token1", "gold_token2", "gold_token3",
                                                       "bullet_missle", "life_token"};
    auto& cache = engine::frameCache();
    if (mTokenFramesCache != &cache) {
        mTokenFramesCache = &cache;
        std::fill(std::begin(mTokenFramesAt), std::end(mTokenFramesAt), 0);
    }
    MyUtil::FrameList& frames = mTokenFrames[look];
    if (mTokenFramesAt[look] == cache.changes() + 1) return frames;
    frames.clear();
    char name[32];
    static std::string key; // one buffer, not a string per frame name
    for (int d = 1; d <= 8; ++d) {
        std::snprintf(name, sizeof name, "%s%d.png", kPrefixes[look], d);
        key.assign(name);
        frames.emplace_back(cache.frame(key));
    }
    mTokenFramesAt[look] = cache.changes() + 1;
    return frames;
}

namespace {

// On screen whatever frame it shows: its centre a point inside the edges, the
// case MyUtil::inScreen answers yes to for any size that is not negative.
bool onScreenWithAnyFrame(const engine::Node* t, engine::Size area) {
    const float x = t->getPositionX();
    const float y = t->getPositionY();
    return x >= 1 && x <= area.width - 1 && y >= 1 && y <= area.height - 1 && t->getScaleX() >= 0 &&
           t->getScaleY() >= 0;
}

bool taken(const engine::Node* t, engine::Size area) { return t->isVisible() && MyUtil::inScreen(t, area); }

} // namespace

void GameScene::addToken(float x, float y, SpriteToken::TokenType type) {
    int look = type == SpriteToken::TOKEN_MISSLE ? 3 : 4;
    if (type == SpriteToken::TOKEN_GOLD) {
        // One of the three gold looks, by the original game's thirds.
        double r = engine::random01();
        look = r > 0.66 ? 0 : (r > 0.33 ? 1 : 2);
    }
    const MyUtil::FrameList& frames = tokenFrames(look);

    // The first free token in list order. Within a frame's hit tests tokens
    // only ever get taken, so the search goes on from where the last one ended;
    // and while what the last pickups walk learnt holds, it looks only at the
    // tokens that walk flagged as possibly free.
    const bool known = tokenStateHolds();
#if defined(ROTORFALL_VALIDATE_PICKUPS)
    if (const std::string fault = pickupStateFault(); !fault.empty())
        engine::contractBroken(fault.c_str(), __FILE__, __LINE__);
#endif
    const size_t from = mTokenSearchFromValid ? std::min(mTokenSearchFrom, mTokenList.size()) : 0;
    for (size_t i = known ? mTokenMayBeFree.next(from) : from; i < mTokenList.size();
         i = known ? mTokenMayBeFree.next(i + 1) : i + 1) {
        SpriteToken* token = mTokenList[i].get();
        if (taken(token, mVisibleSize)) continue;
        // Reused as it is: its drift and bounds stay those of its first use.
        token->mType = type;
        token->stopAllActions();
        token->setVisible(true);
        token->setPosition(x, y);
        MyUtil::playAnim(token, frames, 0.1f, true);
        // Nothing moves it now until the next walk.
        mTokenMayFly.set(i, false);
        mTokenMayBeFree.set(i, !onScreenWithAnyFrame(token, mVisibleSize));
        // Placed off screen it is still free for the next drop.
        mTokenSearchFrom = MyUtil::inScreen(token, mVisibleSize) ? i + 1 : i;
        return;
    }
    mTokenSearchFrom = mTokenList.size();

    auto token = SpriteToken::createWithSpriteFrame(engine::frameCache().frame("gold_token11.png"));
    token->setPosition(x, y);
    token->mType = type;
    token->setScale(mScale);
    mTokenList.push_back(token);
    addChild(token.get(), 4);
    MyUtil::playAnim(token.get(), frames, 0.1f, true);
    mTokenMayFly.push(false);
    mTokenMayBeFree.push(!onScreenWithAnyFrame(token.get(), mVisibleSize));
    if (!MyUtil::inScreen(token.get(), mVisibleSize)) mTokenSearchFrom = mTokenList.size() - 1;
}

bool GameScene::tokenStateHolds() const {
    // Deliberate: outside code that changes tokens between frames lets a
    // frame pass before drops that trust the walk (see the README).
    // Only for the drops of the frame function or drops made together.
    if (!mTokenSearchFromValid || mTokenMayBeFree.size() != mTokenList.size()) return false;
    const uint64_t now = engine::sceneManager().frameCount();
    if (mTokenWalkedThisFrame) return mTokenWalkFrame == now;
    return mTokenWalkFrame != UINT64_MAX && mTokenWalkFrame + 1 == now;
}

std::string GameScene::pickupStateFault() const {
    if (mTokenMayBeFree.size() != mTokenList.size() || mTokenMayFly.size() != mTokenList.size())
        return "the pickups' flags cover " + std::to_string(mTokenMayBeFree.size()) + " and " +
               std::to_string(mTokenMayFly.size()) + " tokens of " + std::to_string(mTokenList.size());
    if (!tokenStateHolds()) return {};
    for (size_t i = 0; i < mTokenList.size(); ++i) {
        const SpriteToken* t = mTokenList[i].get();
        if (mTokenMayBeFree.test(i) || taken(t, mVisibleSize)) continue;
        char where[64];
        std::snprintf(where, sizeof where, "(%g, %g)", static_cast<double>(t->getPositionX()),
                      static_cast<double>(t->getPositionY()));
        return "pickup " + std::to_string(i) + (t->isVisible() ? " at " : " hidden at ") + where +
               " is free, but the last pickups walk kept it as on screen";
    }
    return {};
}

void GameScene::beginDrops() {
    if (mInFrameUpdate) return;
    mTokenSearchFrom = 0;
    mTokenSearchFromValid = true;
}

void GameScene::endDrops() {
    if (mInFrameUpdate) return;
    mTokenSearchFrom = 0;
    mTokenSearchFromValid = false;
}

void GameScene::beginFrameDrops() {
    mTokenSearchFrom = 0;
    mTokenSearchFromValid = true;
    mTokenWalkedThisFrame = false;
}

void GameScene::endFrameDrops() {
    mTokenSearchFromValid = false;
    mTokenWalkedThisFrame = false;
}

void GameScene::addGoldToken(float x, float y) { addToken(x, y, SpriteToken::TOKEN_GOLD); }
void GameScene::addMissleToken(float x, float y) { addToken(x, y, SpriteToken::TOKEN_MISSLE); }
void GameScene::addLifeToken(float x, float y) { addToken(x, y, SpriteToken::TOKEN_LIFE); }

// The drop odds are the original game's, kept as they were: of a hundred
// enemies 60 drop nothing, 10 one missile pack and one gold, 10 one and two,
// 15 one and three, and 5 one and four plus a life when the player is hurt.
GameScene::EnemyDrop GameScene::enemyDropFor(double r, bool playerLifeBelowMax) {
    if (r < 0.6) return {0, 0, 0};
    if (r < 0.7) return {1, 1, 0};
    if (r < 0.8) return {1, 2, 0};
    if (r < 0.95) return {1, 3, 0};
    return {1, 4, playerLifeBelowMax ? 1 : 0};
}

int32_t GameScene::bossDropCount(int32_t killScore, bool realBoss) {
    int32_t cap = realBoss ? 36 : 24;
    int32_t n = killScore / 3500;
    return n > cap ? cap : n;
}

int32_t GameScene::goldPerToken(int32_t enemyIndex) {
    if (enemyIndex <= 120) return (enemyIndex / 4) * 10 + 50;
    return ((enemyIndex - 120) / 8) * 10 + 350;
}

void GameScene::addTokenAfterEnemyCrash(SpriteHelicopter* enemy) {
    float x = enemy->getPositionX();
    float y = enemy->getPositionY();
    EnemyDrop drop = enemyDropFor(engine::random01(), mPlayer->mLife < mPlayer->mMaxLife);
    // Missiles first, then gold, then life; all spread by their own drift.
    for (int i = 0; i < drop.missles; ++i) addMissleToken(x, y);
    for (int i = 0; i < drop.gold; ++i) addGoldToken(x, y);
    for (int i = 0; i < drop.life; ++i) addLifeToken(x, y);
}

void GameScene::addTokenAfterEnemyBossCrash() {
    float x = mBoss->getPositionX();
    float y = mBoss->getPositionY();
    bool real = isRealBoss(mBoss);
    int32_t n = bossDropCount(mBoss->mKillScore, real);
    // The original game's odds too: each drop a missile pack three times in
    // ten, else gold; a real boss always leaves a life, any boss one more in ten.
    for (int32_t i = 0; i < n; ++i) {
        if (engine::random01() >= 0.7) {
            addMissleToken(x, y);
        } else {
            addGoldToken(x, y);
        }
    }
    if (real) addLifeToken(x, y);
    if (engine::random01() >= 0.9) addLifeToken(x, y);
}

void GameScene::updateToken() {
    const float s = mScale;
    // A flight towards the player ends where the player stands now: if both
    // ends are on screen, so is every point between.
    const bool pullStaysOnScreen = onScreenWithAnyFrame(mPlayer, mVisibleSize);
    // The magnet's test is |d| < D exactly: D is whole, so truncating d to
    // whole points first changes nothing. A token that is not that near and
    // whose hit reaches fall short of D cannot touch the player either, so
    // most tokens, far from the player, skip the hit test's truncations (the
    // reaches are bounded two points short, well clear of any rounding).
    const float pullWithin = static_cast<float>(mTokenAutoMoveMinDis);
    const engine::Size ps = mPlayer->getContentSize();
    const float shortOfPullX = pullWithin - 2 - (ps.width * s / 2 - static_cast<float>(mHitInsetX));
    const float shortOfPullY = pullWithin - 2 - (ps.height * s / 2 - static_cast<float>(mHitInsetY));
    // Collecting a token may add none, so the list does not change under us.
    // The flags are decided 64 tokens at a time.
    const size_t count = mTokenList.size();
    for (size_t first = 0; first < count; first += 64) {
        const size_t end = std::min(count, first + 64);
        uint64_t mayBeFree = 0;
        uint64_t mayFly = mTokenMayFly.word(first / 64);
        for (size_t i = first; i < end; ++i) {
            const uint64_t flag = uint64_t{1} << (i - first);
            SpriteToken* t = mTokenList[i].get();
            float tx = t->getPositionX();
            if (!t->isVisible() || tx < mTokenMinX || tx > mTokenMaxX) {
                mayBeFree |= flag;
                continue;
            }
            t->update();
            bool pulled = false;
            if (!mPlayer->mCrashed && t->isVisible()) {
                const float dx = std::fabs(mPlayer->getPositionX() - t->getPositionX());
                const float dy = std::fabs(mPlayer->getPositionY() - t->getPositionY());
                const bool near = dx < pullWithin && dy < pullWithin;
                const engine::Size ts = t->getContentSize();
                const bool mayTouch = near || !(ts.width * s / 2 <= shortOfPullX && ts.height * s / 2 <= shortOfPullY);
                if (mayTouch && MyUtil::hit(t, mPlayer, s, mHitInsetX, mHitInsetY)) {
                    t->setVisible(false);
                    hitToken(t->mType);
                    mayBeFree |= flag;
                    continue;
                }
                if (near) {
                    t->flyTo(mTokenMoveTime, mPlayer->getPosition());
                    mayFly |= flag;
                    pulled = true;
                }
            }
            // A flight of an earlier pull may still run (its end is not known
            // here) until the token runs nothing but its frame loop.
            if (!pulled && (mayFly & flag) != 0 && t->runningActionCount() <= 1) mayFly &= ~flag;
            const bool stays = t->isVisible() && onScreenWithAnyFrame(t, mVisibleSize) &&
                               (pulled ? pullStaysOnScreen : (mayFly & flag) == 0);
            if (!stays) mayBeFree |= flag;
        }
        mTokenMayBeFree.setWord(first / 64, mayBeFree);
        mTokenMayFly.setWord(first / 64, mayFly);
    }
    // Tokens have moved and some were collected: the next drop looks from the start.
    mTokenSearchFrom = 0;
    if (mInFrameUpdate) {
        mTokenWalkFrame = engine::sceneManager().frameCount();
        mTokenWalkedThisFrame = true;
    } else {
        mTokenWalkFrame = UINT64_MAX; // a walk outside the frame function: nothing kept
    }
}

void GameScene::hitToken(SpriteToken::TokenType type) {
    switch (type) {
    case SpriteToken::TOKEN_GOLD: {
        mGold = addSaturating(mGold, goldPerToken(mEnemyIndex));
        break;
    }
    case SpriteToken::TOKEN_MISSLE:
        mPlayer->mMisslePayload += 10;
        if (mPlayer->mMisslePayload > mPlayer->mInitMisslePayload)
            mPlayer->mMisslePayload = mPlayer->mInitMisslePayload;
        break;
    case SpriteToken::TOKEN_LIFE:
        mPlayer->mLife += mPlayer->mMaxLife / 2;
        if (mPlayer->mLife > mPlayer->mMaxLife) mPlayer->mLife = mPlayer->mMaxLife;
        mPlayer->updateLifeBar();
        break;
    }
    engine::audio().playEffect("add_life.mp3");
}

// --- Homing missiles -----------------------------------------------------------

bool GameScene::canAimAt(SpriteHelicopter* shooter, SpriteHelicopter* target) {
    float dx = target->getPositionX() - shooter->getPositionX();
    if (shooter == mPlayer && dx < 0) return false;
    if (!MyUtil::inScreen(target, mVisibleSize) || target->mCrashed || !target->isVisible() ||
        !(shooter->getContentSize().width / 2 < std::fabs(dx)))
        return false;
    // A regular enemy draws at most as many homing missiles as its full life.
    return !(target->mAimedMissleCount >= target->mMaxLife && target != mBoss && target != mPlayer);
}

namespace {
bool steerable(const SpriteMissle* m) { return m->mCanAim && !m->mAimed && !m->mBoomed && m->isVisible(); }
} // namespace

void GameScene::collectSteerable(const std::vector<MissleHot>& hot) {
    mSteerable.clear();
    mSteerableNext = 0;
    const MissleList& missles = mPlayer->mMissleList;
    // Only the ones that may be steered at all are fetched, to see whether they were.
    for (size_t i = 0; i < hot.size(); ++i) {
        const MissleHot& h = hot[i];
        if (h.visible && h.canAim && !h.boomed && !missles[i]->mAimed) mSteerable.push_back(missles[i].get());
    }
}

SpriteMissle* GameScene::nextSteerable() {
    // One that stopped being steerable never is again within the list.
    while (mSteerableNext < mSteerable.size() && !steerable(mSteerable[mSteerableNext])) ++mSteerableNext;
    return mSteerableNext < mSteerable.size() ? mSteerable[mSteerableNext] : nullptr;
}

void GameScene::aimMissleToSprite(const MissleList& missles, SpriteHelicopter* shooter,
                                  SpriteHelicopter* target) {
    if (!canAimAt(shooter, target)) return;
    for (const auto& candidate : missles) {
        if (steerable(candidate.get())) {
            steerMissle(candidate.get(), shooter, target);
            return;
        }
    }
}

void GameScene::steerMissle(SpriteMissle* m, SpriteHelicopter* shooter, SpriteHelicopter* target) {
    float dx = target->getPositionX() - shooter->getPositionX();
    const float W = mVisibleSize.width;
    const float H = mVisibleSize.height;
    const float s = mScale;
    float farX = dx < 0 ? -0.5f * W : 1.5f * W;
    engine::Vec2 mp = m->getPosition();
    float t = std::fabs(farX - mp.x) / (std::fabs(m->mSpeedX) * 60);
    t = static_cast<float>(t * (shooter == mPlayer ? 0.6 : 0.7));
    float a = 50 * s;
    float b = 80 * s;
    if (dx < 0) a = -a;
    float halfH = target->getContentSize().height * s / 2;
    float rise = target->getPositionY() - mp.y;

    engine::RefPtr<engine::Action> path;
    if (rise > halfH) {
        engine::Vec2 end = target == mBoss ? engine::Vec2(farX, H - b) : engine::Vec2(farX, H + 100);
        path = engine::BezierTo::create(t, {mp.x + a, mp.y}, {target->getPositionX(), mp.y}, end);
    } else if (rise < -halfH) {
        engine::Vec2 end = target == mBoss ? engine::Vec2(farX, b) : engine::Vec2(farX, -100);
        path = engine::BezierTo::create(t, {mp.x + a, mp.y}, {target->getPositionX(), mp.y}, end);
    } else {
        auto straight = static_cast<float>(t * (shooter == mPlayer ? 1.1 : 1.4));
        float y = mp.y + rise * (farX - target->getPositionX()) / (farX - mp.x);
        path = engine::MoveTo::create(straight, {farX, y});
    }
    m->runAction(engine::Sequence::create({path.get()}).get());
    m->mSpeedX = 0;
    m->mAimed = true;
    target->mAimedMissleCount += 1;
}
