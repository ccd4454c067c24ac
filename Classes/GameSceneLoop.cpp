// The per-frame function of the battle and its end.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "GameScene.h"
#include "NodeStorage.h"
#include "SavedKeys.h"
#include "engine/Contract.h"
#include "engine/Engine.h"

#include "GameOverScene.h"
#include "HostBridge.h"

namespace {

void setNumber(engine::TextLabel* label, int32_t value) {
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string_view shown(text, static_cast<size_t>(written - text));
    // Most frames show the same figures again.
    if (label->getText() == shown) return;
    // Short texts stay in the string's own buffer: no allocation per frame.
    label->setText(std::string(shown));
}

int32_t damageOfPiercingHit(const SpriteMissle* m) {
    int32_t d = m->mInitDamage / 6;
    return d <= 0 ? 2 : d;
}

} // namespace

// Every helicopter, missile and pickup of the battle lies in a slot its
// storage counts as in use (a slot counted free while its node lives would
// be handed out again under it), and the storages' books agree.
std::string GameScene::storageFault() const {
    const BattleRecord& r = record();
    if (!nodestorage::pooled()) return "";
    for (NodeStorage* s : {&nodestorage::helicopters(), &nodestorage::missles(), &nodestorage::tokens()})
        if (std::string fault = s->fault(); !fault.empty()) return fault;
    const auto heliFault = [](const SpriteHelicopter* h) -> std::string {
        if (h == nullptr) return "";
        if (!nodestorage::helicopters().inUse(h))
            return "a helicopter of the battle lies in a slot its storage counts free";
        for (const auto& m : h->mMissleList)
            if (!nodestorage::missles().inUse(m.get()))
                return "a missile of the battle lies in a slot its storage counts free";
        return "";
    };
    for (const SpriteHelicopter* h : r.mEnemyWave1)
        if (std::string f = heliFault(h); !f.empty()) return f;
    for (const SpriteHelicopter* h : r.mEnemyWave2)
        if (std::string f = heliFault(h); !f.empty()) return f;
    for (const SpriteHelicopter* h : r.mBossGuards)
        if (std::string f = heliFault(h); !f.empty()) return f;
    for (const SpriteHelicopter* h : {r.mPlayer, r.mBoss})
        if (std::string f = heliFault(h); !f.empty()) return f;
    for (const auto& t : r.mTokenList)
        if (!nodestorage::tokens().inUse(t.get()))
            return "a pickup of the battle lies in a slot its storage counts free";
    return "";
}

// The steps run in this order every frame, and the order is part of the
// game: each step sees what the steps before it changed.
void GameScene::update(float dt) {
    (void)dt;
    if (mBattleOver) return;
    // Enemy lists of this frame's update pass may share what they bucket.
    struct FrameScope {
        bool& on;
        explicit FrameScope(bool& flag) : on(flag) { on = true; }
        ~FrameScope() { on = false; }
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    } scope(mInFrameUpdate);

    // The player and its missiles.
    stepPlayerAndSortMissles();

    // The hit-sound switch: hits on the boss lower the counter, so a stream of
    // hits mutes their sound until it has climbed back above 20.
    if (mHitSoundMute > 20) {
        mPlayHitSound = true;
    } else if (mHitSoundMute >= 0) {
        mPlayHitSound = false;
    } else {
        mHitSoundMute = 1000000;
    }
    mHitSoundMute -= 1;

    // The crash animation has hidden the player: the battle is over.
    if (!mPlayer->isVisible()) {
        endBattle();
        return;
    }

    // The enemy waves, then the pickups.
    beginFrameDrops();
    updateEnemyList(mEnemyWave1, kWave1Slots);
    updateEnemyList(mEnemyWave2, kWave2Slots);
    updateToken();

    // The boss's missiles and ramming against the player, the escorts while
    // the boss is on screen, then the player's missiles against the boss.
    settleBossMisslesAgainstPlayer();
    settleBossRamming();
    if (!mPlayer->mCrashed && mBoss->isVisible() && !mBoss->mCrashed &&
        MyUtil::inScreen(mBoss, mVisibleSize)) {
        updateBossGuards();
    }
    settlePlayerMisslesAgainstBoss();
    endFrameDrops();

    // The boss's phase, the scrolling background, the HUD's figures and tips.
    runBossPhase();
    scrollBackground();
    setNumber(mBulletLabel, mPlayer->mMisslePayload);
    setNumber(mScoreLabel, mScore);
    setNumber(mGoldLabel, mGold);
    layOutHudLabels();
    countDownTips();
#if defined(ROTORFALL_VALIDATE_MISSLES)
    if (const std::string fault = mPlayer->hotMisslesFault(); !fault.empty())
        engine::contractBroken(fault.c_str(), __FILE__, __LINE__);
#endif
#if defined(ROTORFALL_VALIDATE_STORAGE)
    if (const std::string fault = storageFault(); !fault.empty())
        engine::contractBroken(fault.c_str(), __FILE__, __LINE__);
#endif
}

void GameScene::stepPlayerAndSortMissles() {
    // Each missile is sorted for the grid as hideAndBucketMissles would,
    // while its hot entry is at hand: nothing moves, shows or hides them
    // before the first enemy list asks (steering starts a curve that moves
    // them in the actions).
    SortedInStep& sorted = mSortedInStep;
    const float s = mScale;
    const float W = mVisibleSize.width;
    sorted.pastSides.clear();
    sorted.piercing.clear();
    MissleGrid::Filler grid = mMissleGrid.start(mPlayer->mMissleList.size());
    mPlayer->updateHeliAndMissle([&](uint32_t i, const MissleHot& m) {
        if (!m.visible) return;
        if (m.x < -2 * m.width * s || m.x > W + 2 * m.width * s) {
            sorted.pastSides.push_back(i);
            return;
        }
        if (m.boomed) return;
        grid.add(i, m);
        if (m.penetrate) sorted.piercing.push_back(i);
    });
    sorted.grid = grid;
    sorted.frame = engine::sceneManager().frameCount();
    sorted.stamp = mPlayer->mMissleStamp;
    sorted.pool = mPlayer->mMissleList.size();
}

void GameScene::gameOver() { mPlayer->crash(mManDieFrames, nullptr); }

void GameScene::endBattle() {
    mBattleOver = true;
    // Deliberate: the battle's gold, plus the host's grants that came while it ran (they
    // are in the store, which this write replaces), held at the top.
    const int64_t granted = (goldGrantsApplied() - mGrantsAtStart) * kGoldGrant;
    MyUtil::setInt(SavedKeys::GOLD_NUM, static_cast<int32_t>(std::min<int64_t>(
                                            mGold + granted, std::numeric_limits<int32_t>::max())));

    // Sums are formed in 32 bits; a sum that wrapped round is stored as the
    // largest value instead.
    int32_t stored = MyUtil::getInt(SavedKeys::KEY_TOTAL, 0);
    auto total = static_cast<int32_t>(static_cast<uint32_t>(stored) + static_cast<uint32_t>(mScore));
    if (total < 0) total = SavedKeys::SCORE_CAP;
    MyUtil::setInt(SavedKeys::KEY_TOTAL, total);

    MyUtil::setInt(SavedKeys::KEY_SCORE, mScore < 0 ? SavedKeys::SCORE_CAP : mScore);
    MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 0);
    int32_t best = MyUtil::getInt(SavedKeys::KEY_BEST, 0);
    if (static_cast<uint32_t>(mScore) > static_cast<uint32_t>(best)) {
        MyUtil::setInt(SavedKeys::KEY_BEST, mScore);
        MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 1);
    }
    engine::store().flush();

    engine::sceneManager().replaceScene(GameOverScene::createScene().get());
}

void GameScene::settleBossMisslesAgainstPlayer() {
    aimMissleToSprite(mBoss->mMissleList, mBoss, mPlayer);
    const float s = mScale;
    for (size_t i = 0; i < mBoss->mMissleList.size(); ++i) {
        SpriteMissle* m = mBoss->mMissleList[i].get();
        if (!m->isVisible()) continue;
        float w = m->getContentSize().width;
        float x = m->getPositionX();
        if (x < -(w * s + w * s) || x > mVisibleSize.width + (w * s + w * s)) {
            m->setVisible(false);
            continue;
        }
        m->update();
        if (m->mBoomed || !m->isVisible() || mPlayer->mCrashed) continue;

        if (mPlayer->mShieldOn &&
            MyUtil::hit(m, mPlayer->mShield.get(), s, mShieldScale, mHitInsetX + mShieldInset,
                        mHitInsetY + mShieldInset)) {
            m->mDamage = 0;
            m->setLocalOrder(3);
            m->boom(mBoomFrames);
            continue;
        }
        if (!MyUtil::hit(mPlayer, m, s, mHitInsetX, mHitInsetY)) continue;
        if (m->mPenetrate) {
            int32_t d = damageOfPiercingHit(m);
            mPlayer->onMissleHit(d, mManDieFrames, nullptr, mPlayHitSound);
            m->mDamage -= d;
            if (m->mDamage <= 0) m->boom(mBoomFrames);
        } else {
            mPlayer->onMissleHit(m->mDamage, mManDieFrames, nullptr, mPlayHitSound);
            m->mDamage = 0;
            m->boom(mBoomFrames);
        }
        m->setLocalOrder(3);
        // At exactly 0 the hit itself started the crash.
        if (mPlayer->mLife < 0) gameOver();
    }
}

void GameScene::rewardBossKill() {
    for (SpriteHelicopter* guard : mBossGuards) guard->crash(mManDieFrames, nullptr);
    mScore = addSaturating(mScore, mBoss->mKillScore);
    addTokenAfterEnemyBossCrash();
}

void GameScene::settleBossRamming() {
    if (mPlayer->mCrashed || !mBoss->isVisible() || mBoss->mCrashed) return;
    if (!MyUtil::hit(mBoss, mPlayer, mScale, mHitInsetX, mHitInsetY)) return;
    int32_t d = mPlayer->mMaxLife / 10;
    mBoss->onMissleHit(d, mManDieFrames, mBossDownCall, mPlayHitSound);
    if (mBoss->mLife <= 0) rewardBossKill();
    mPlayer->onMissleHit(d, mManDieFrames, nullptr, mPlayHitSound);
    if (mPlayer->mLife <= 0) gameOver();
}

void GameScene::settlePlayerMisslesAgainstBoss() {
    const MissleList& missles = mPlayer->mMissleList;
    // The homing pick: the first steerable missile in pool order, told
    // from the hot state (steering moves none of them this frame).
    if (canAimAt(mPlayer, mBoss)) {
        const std::vector<MissleHot>& hot = mPlayer->hotMissles();
        for (size_t i = 0; i < hot.size(); ++i) {
            const MissleHot& h = hot[i];
            if (h.visible && h.canAim && !h.boomed && !missles[i]->mAimed) {
                steerMissle(missles[i].get(), mPlayer, mBoss);
                break;
            }
        }
    }
    const float s = mScale;
    float bh = mBoss->getContentSize().height * s / 2;
    float bw = mBoss->getContentSize().width * s / 2;
    const auto& blue = mBlueMissleFrames;
    float fw = 0, fh = 0;
    if (!blue.empty()) {
        fw = blue[engine::randomBits() % blue.size()]->rect().size.width * s / 2;
        fh = blue[engine::randomBits() % blue.size()]->rect().size.height * s / 2;
    }
    float reachY = bh + fw - mHitInsetY;
    float reachX = bw + fh - mHitInsetX;

    // Read from the pool's hot state: a node is fetched only for a hit, a
    // hiding or a piercing missile.
    const std::vector<MissleHot>& hot = mPlayer->hotMissles();
    const float W = mVisibleSize.width;
    const float insetX = static_cast<float>(mHitInsetX), insetY = static_cast<float>(mHitInsetY);
    engine::Vec2 bp = mBoss->getPosition();
    bool bossCrashed = mBoss->mCrashed;
    // While the grid of this frame stands, the missiles the walk would look
    // at are the live ones hideAndBucketMissles left (none is off screen):
    // only those within the widest reach the walk can take from the boss,
    // and the piercing ones (which set the reach and clear boss missiles),
    // do anything. The others are passed over, in pool order as before.
    const engine::SceneManager& frames = engine::sceneManager();
    const ListsShare& share = mListsShare;
    bool visitFew = false;
    if (share.grid && share.frame == frames.frameCount() && frames.inUpdatePass() &&
        share.stamp == mPlayer->mMissleStamp && share.pool == missles.size() && mPlayer->hotMisslesCurrent()) {
        const LiveMissles& live = mLiveMissles;
        const MissleGrid::Span& spread = mMissleGrid.span();
        float mostX = reachX, mostY = reachY;
        for (uint32_t i : live.piercing) {
            mostY = std::max(mostY, hot[i].height * s / 2 + bh - insetY);
            mostX = std::max(mostX, hot[i].width * s / 2 + bw - insetX);
        }
        // A whole-point distance below a reach needs a distance below it plus one.
        const double marginX = static_cast<double>(mostX) + 1, marginY = static_cast<double>(mostY) + 1;
        const bool apart = !spread.any || static_cast<double>(bp.x - spread.right) >= marginX ||
                           static_cast<double>(spread.left - bp.x) >= marginX ||
                           static_cast<double>(bp.y - spread.top) >= marginY ||
                           static_cast<double>(spread.bottom - bp.y) >= marginY;
        if (apart) {
            if (bossCrashed) return;
            for (uint32_t i : live.piercing)
                if (hot[i].visible && !hot[i].boomed) clearBossMissles(missles[i].get());
            return;
        }
        // Far out, a point more of margin could be lost to rounding.
        constexpr float kFar = 1e6f;
        if (std::fabs(bp.x) < kFar && std::fabs(bp.y) < kFar && mostX < kFar && mostY < kFar) {
            if (mNearBoss.capacity() < missles.size()) mNearBoss.reserve(missles.size());
            if (mBossVisits.capacity() < missles.size()) mBossVisits.reserve(missles.size());
            mNearBoss.clear();
            mMissleGrid.query(bp.x - (mostX + 2), bp.x + (mostX + 2), bp.y - (mostY + 2), bp.y + (mostY + 2),
                              mNearBoss);
            std::sort(mNearBoss.begin(), mNearBoss.end());
            // Both in pool order: merged, a piercing one near the boss once.
            mBossVisits.clear();
            size_t a = 0, b = 0;
            while (a < mNearBoss.size() || b < live.piercing.size()) {
                const uint32_t next = b == live.piercing.size() ? mNearBoss[a]
                                      : a == mNearBoss.size()   ? live.piercing[b]
                                                                : std::min(mNearBoss[a], live.piercing[b]);
                if (a < mNearBoss.size() && mNearBoss[a] == next) ++a;
                if (b < live.piercing.size() && live.piercing[b] == next) ++b;
                mBossVisits.push_back(next);
            }
            visitFew = true;
        }
    }
    const auto settle = [&](size_t i) {
        const MissleHot& h = hot[i];
        if (!h.visible || h.boomed || bossCrashed) return;
        const float w = h.width;
        const float x = h.x;
        if (x < -(w * s + w * s) || x > W + (w * s + w * s)) {
            missles[i]->setVisible(false);
            mPlayer->refreshHotMissle(i);
            return;
        }
        const bool pierce = h.penetrate;
        if (pierce) {
            // Left in force for the missiles after this one in the same frame.
            reachY = h.height * s / 2 + bh - insetY;
            reachX = h.width * s / 2 + bw - insetX;
        }
        // MyUtil::hit(mBoss, m, reachX, reachY) on the hot copy.
        if (myutil_detail::wholeDistance(bp.y, h.y) < reachY && myutil_detail::wholeDistance(bp.x, h.x) < reachX) {
            SpriteMissle* m = missles[i].get();
            if (m->mPenetrate) {
                int32_t d = damageOfPiercingHit(m);
                mBoss->onMissleHit(d, mManDieFrames, mBossDownCall, mPlayHitSound);
                m->mDamage -= d;
                if (m->mDamage <= 0) m->boom(mBoomFrames);
            } else {
                mBoss->onMissleHit(m->mDamage, mManDieFrames, mBossDownCall, mPlayHitSound);
                if (mHitSoundMute > 20) {
                    mHitSoundMute = 20;
                } else {
                    mHitSoundMute -= 2;
                }
                m->mDamage = 0;
                m->boom(mBoomFrames);
            }
            m->setLocalOrder(3);
            if (mBoss->mLife <= 0) rewardBossKill();
            mPlayer->refreshHotMissle(i);
            bp = mBoss->getPosition();
            bossCrashed = mBoss->mCrashed;
        }
        if (pierce) clearBossMissles(missles[i].get());
    };
    size_t from = 0;
    if (visitFew) {
        // Picked around where the boss stood: should a hit move it, the
        // rest of the pool is walked whole.
        const engine::Vec2 at = bp;
        for (uint32_t i : mBossVisits) {
            settle(i);
            if (!(bp.x == at.x && bp.y == at.y)) {
                from = i + 1;
                visitFew = false;
                break;
            }
        }
        if (visitFew) return;
    }
    for (size_t i = from; i < hot.size(); ++i) settle(i);
}

void GameScene::clearBossMissles(SpriteMissle* m) {
    // Piercing shots clear the ordinary boss missiles they touch.
    const float s = mScale;
    for (const auto& bossMissle : mBoss->mMissleList) {
        SpriteMissle* b = bossMissle.get();
        if (b->mPenetrate || b->mBoomed || !b->isVisible() || !MyUtil::inScreen(b, mVisibleSize))
            continue;
        if (MyUtil::hit(m, b, s, mHitInsetX, mHitInsetY)) {
            b->mDamage = 0;
            b->boom(mBoomFrames);
        }
    }
}

void GameScene::runBossPhase() {
    int k = mBossIndex == 0 ? 10 : (mBossIndex == 1 ? 15 : 20);
    bool active = mEnemyWave2[k - 1]->getPositionX() < 0.3 * mVisibleSize.width;
    if (!active) {
        for (auto* bar : {mBoss->mLifeBarBack.get(), mBoss->mLifeBarFrame.get(),
                          mBoss->mLifeBarFill.get(), mBoss->mEnergyBarBack.get(),
                          mBoss->mEnergyBarFrame.get(), mBoss->mEnergyBarFill.get()})
            bar->setVisible(false);
        return;
    }
    const float s = mScale;
    mBoss->updateHeliOnly();

    float hw = mBoss->getContentSize().width * s / 2;
    if (static_cast<float>(mVisibleWidth / 10) > hw) hw = static_cast<float>(hw * 1.4);
    if (mBoss->getPositionX() < mVisibleSize.width - hw) mBoss->mSpeedX = 0;

    mBoss->mEnergy += 1;
    if (mBoss->mEnergy > 10) {
        if (mBoss->mEnergy > mBoss->mBigFireCDTime) mBoss->mEnergy = mBoss->mBigFireCDTime;
        float t = mBoss->getContentSize().height * s / 3;
        int32_t u = mSpeedUnit / 2;
        float bossY = mBoss->getPositionY();
        float playerY = mPlayer->getPositionY();
        if (bossY < playerY - t) {
            mBoss->mSpeedY = u * mBoss->mTrackSpeed;
        } else if (bossY > playerY + t) {
            mBoss->mSpeedY = -u * mBoss->mTrackSpeed;
        } else if (!mBoss->mCrashed) {
            mBoss->mSpeedY = 0;
        }
    }
    if (mBoss->mEnergy >= mBoss->mBigFireCDTime && !mBoss->mCrashed) {
        mBoss->mEnergy = 0;
        mBoss->bigFire();
    }
    mBossFireFrames += 1;
    if (mBossFireFrames > mBoss->mFireInterval && !mBoss->mCrashed) {
        mBossFireFrames = 0;
        mBoss->fire(mRedMissleFrames, mBlueMissleFrames);
    }
}

void GameScene::scrollBackground() {
    mBg1->setPositionX(mBg1->getPositionX() - 1);
    mBg2->setPositionX(mBg2->getPositionX() - 1);
    if (mBg1->getPositionX() + mBg1->getContentSize().width * mBg1->getScaleX() / 2 < 0)
        mBg1->setPositionX(mBg2->getPositionX() + mBg2->getContentSize().width * mBg2->getScaleX());
    if (mBg2->getPositionX() + mBg2->getContentSize().width * mBg2->getScaleX() / 2 < 0)
        mBg2->setPositionX(mBg1->getPositionX() + mBg1->getContentSize().width * mBg1->getScaleX());
}

void GameScene::layOutHudLabels() {
    const float s = mScale;
    float iw = mGoldIcon->getContentSize().width;
    float ih = mGoldIcon->getContentSize().height;
    float left = mGoldIcon->getPositionX() - iw * s / 2;
    float H = mVisibleSize.height;
    mGoldLabel->setPosition(left - mGoldLabel->getContentSize().width * s / 2,
                            static_cast<float>(H - 1.1 * ih * s));
    mBulletLabel->setPosition(left - mBulletLabel->getContentSize().width * s / 2,
                              static_cast<float>(H - 2.2 * ih * s));
}

void GameScene::countDownTips() {
    mLevel2TipFrames -= 1;
    if (mLevel2TipFrames < 1) {
        mLevel2TipFrames = 0;
        mLevel2TipLabel->setVisible(false);
    }
    mLevel5TipFrames -= 1;
    if (mLevel5TipFrames < 1) {
        mLevel5TipFrames = 0;
        mLevel5TipLabel->setVisible(false);
    }
}
