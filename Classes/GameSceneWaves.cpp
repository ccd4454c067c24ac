// Stages, waves, bosses and escorts, and the per-frame work of every enemy list:
// movement, dives, the player's missiles and ramming.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "EnemyFormations.h"
#include "GameScene.h"
#include "SavedKeys.h"
#include "engine/Contract.h"
#include "engine/Engine.h"

namespace {

// Later missions dive faster.
float diveDuration(int32_t enemyIndex) {
    if (enemyIndex <= 6) return 1.9f;
    if (enemyIndex <= 10) return 1.8f;
    if (enemyIndex <= 14) return 1.7f;
    if (enemyIndex <= 18) return 1.6f;
    if (enemyIndex <= 22) return 1.5f;
    return 1.4f;
}

// A full unsigned 32-bit draw reduced modulo the count (a 31-bit draw would
// pick other formations for the same seed).
const FormationSlot* drawFormation() {
    return enemyFormations[engine::randomBits() % static_cast<uint32_t>(enemyFormationCount())];
}

} // namespace

// --- Making and recycling helicopters ----------------------------------------

SpriteHelicopter* GameScene::createEnemyHeli(int index, bool isBoss) {
    _heliInfo record = getHeliInfo(index, isBoss);
    _heliRes set = getHeliRes(record.heliResId);
    auto heli = SpriteHelicopter::createWithSpriteFrame(engine::frameCache().frame(set.frames[0]));
    addChild(heli.get(), 2);
    for (engine::Node* part : {static_cast<engine::Node*>(heli->mLifeBarBack.get()),
                               static_cast<engine::Node*>(heli->mLifeBarFrame.get()),
                               static_cast<engine::Node*>(heli->mLifeBarFill.get()),
                               static_cast<engine::Node*>(heli->mShield.get()),
                               static_cast<engine::Node*>(heli->mEnergyBarBack.get()),
                               static_cast<engine::Node*>(heli->mEnergyBarFrame.get()),
                               static_cast<engine::Node*>(heli->mEnergyBarFill.get())})
        addChild(part, 2);
    initEnemyHeli(heli.get(), record, set, isBoss);
    return heli.get();
}

void GameScene::updateEnemyHeli(SpriteHelicopter* heli, int index, bool isBoss) {
    _heliInfo record = getHeliInfo(index, isBoss);
    _heliRes set = getHeliRes(record.heliResId);
    heli->stopAllActions();
    heli->setFrame(engine::frameCache().frame(set.frames[0]));
    initEnemyHeli(heli, record, set, isBoss);
}

void GameScene::initEnemyHeli(SpriteHelicopter* heli, _heliInfo record, _heliRes set, bool isBoss) {
    MyUtil::FrameList frames;
    auto& cache = engine::frameCache();
    for (int i = 0; set.frames[i][0] != '\0'; ++i) frames.emplace_back(cache.frame(set.frames[i]));
    MyUtil::playAnim(heli, frames, 0.02f, true);

    heli->mDive = record.dive;
    heli->mInitMisslePayload = heli->mMisslePayload = record.misslePayload;
    heli->mMissleNumber = record.missleNumber;
    heli->mKillScore = record.score;
    heli->mLife = heli->mMaxLife = record.life;
    heli->mFireInterval = record.fireInterval;
    heli->mTrackSpeed = record.trackSpeed;
    heli->mBigFireCDTime = record.bigFireCDTime;
    heli->mBigFire2CDTime = record.bigFire2CDTime;
    heli->mBigFire3CDTime = record.bigFire3CDTime;
    heli->mEnergy = 0;
    heli->mAimedMissleCount = 0;
    heli->mBigFirePower = record.bigFirePower;
    heli->mMisslePower = record.misslePower;

    int32_t u = mSpeedUnit;
    if (isBoss) {
        heli->mSpeedX = static_cast<float>(-3 * u);
        heli->mMoveType = 3;
    } else {
        heli->mSpeedX = static_cast<float>(-u);
        heli->mMoveType = 1;
    }

    heli->setScale(mScale);
    heli->setVisible(true);
    heli->mCrashed = false;
    heli->hideLifeBar();

    float hw = heli->getContentSize().width;
    float sw = heli->mShield->getContentSize().width;
    float ratio = hw / (sw * 5 / 6);
    auto k = static_cast<float>(1.3 * ratio);
    heli->mShield->setScale(mScale * k);
}

// --- Stages --------------------------------------------------------------------

void GameScene::placeBoss(float y) {
    auto x = static_cast<float>(static_cast<int32_t>(1.5 * mVisibleSize.width));
    mBoss->mBossNumber = mBossIndex;
    mBoss->setPosition(x, y);
    mBoss->mSpeedX = static_cast<float>(-5 * mSpeedUnit);
    mBoss->mMoveType = 3;
    mBoss->setScale(mScale);
    mBoss->mSpeedY = 0;
    mBoss->mCrashed = false;
    mBoss->setVisible(true);
    mBossFireFrames = 0;
}

void GameScene::buildWave(SpriteHelicopter** slots, int count, int enemyIndex, bool firstTime,
                          float startX, int visibleCount) {
    const FormationSlot* formation = drawFormation();
    bool wide = engine::random01() > 0.7;
    for (int i = 0; i < count; ++i) {
        if (firstTime) {
            slots[i] = createEnemyHeli(enemyIndex, false);
        } else {
            updateEnemyHeli(slots[i], enemyIndex, false);
        }
        SpriteHelicopter* e = slots[i];
        auto w = static_cast<int32_t>(e->getContentSize().width * mScale);
        auto spacing = static_cast<int32_t>(1.5 * w);
        if (wide) {
            spacing = static_cast<int32_t>(1.7 * w);
            if (engine::random01() > 0.6) {
                auto r = static_cast<float>(engine::random01());
                spacing = static_cast<int32_t>(static_cast<float>(spacing) -
                                               r * static_cast<float>(w / 5));
            }
        } else if (engine::random01() > 0.3) {
            auto r = static_cast<float>(engine::random01());
            spacing = static_cast<int32_t>(static_cast<float>(spacing) + r * static_cast<float>(w / 5));
        }
        e->setPosition(startX + static_cast<float>(spacing) * formation[i].column,
                       mVisibleSize.height * formation[i].height);
        if (i >= visibleCount) e->setVisible(false);
    }
}

void GameScene::updateEnemyListAndBossAfterBossDown(bool firstTime) {
    const float W = mVisibleSize.width;
    const float H = mVisibleSize.height;
    const float s = mScale;
    mBossRounds = mBossIndex / 80 + 3;
    if (!firstTime) {
        mBossRound += 1;
        if (mBossRound < mBossRounds) {
            // The boss comes back alone; its last return is the next boss row.
            if (mBossRound + 1 >= mBossRounds) mBossIndex += 1;
            float bh = mBoss->getContentSize().height;
            auto y = static_cast<float>(engine::random01() * (H - bh * s) + bh * s / 2);
            updateEnemyHeli(mBoss, mBossIndex, true);
            placeBoss(y);
            return;
        }
    }
    mBossRound = 0;
    if (!firstTime) mEnemyIndex += 2;
    engine::log("mEnemyIndex %d", mEnemyIndex);

    int visible1 = mBossIndex == 0 ? 8 : (mBossIndex == 2 ? 12 : kWave1Slots);
    float startX = firstTime ? static_cast<float>(static_cast<int32_t>(W))
                             : static_cast<float>(static_cast<int32_t>(1.8 * W));
    buildWave(mEnemyWave1, kWave1Slots, mEnemyIndex, firstTime, startX, visible1);

    int visible2 = mBossIndex == 0 ? 10 : (mBossIndex == 1 ? 15 : kWave2Slots);
    SpriteHelicopter* last = mEnemyWave1[visible1 - 1];
    auto startX2 = static_cast<float>(
        static_cast<int32_t>(last->getPositionX() + 2 * last->getContentSize().width * s));
    buildWave(mEnemyWave2, kWave2Slots, mEnemyIndex + 1, firstTime, startX2, visible2);

    if (firstTime) {
        mBoss = createEnemyHeli(mBossIndex, true);
    } else {
        mBossIndex += 1;
        updateEnemyHeli(mBoss, mBossIndex, true);
    }
    placeBoss(H / 2);
    // The boss that arrives with the waves charges its special attack half
    // again as slowly as its lone returns.
    if (mBossRound < mBossRounds)
        mBoss->mBigFireCDTime = static_cast<int32_t>(1.5 * mBoss->mBigFireCDTime);
}

void GameScene::bossDown() {
    int32_t saved = MyUtil::getInt(SavedKeys::COMPLETED_MISSION_COUNT, 0);
    // mBossIndex is still the row just destroyed: a real boss (odd row 2m + 1)
    // completes mission m.
    int32_t completed = (mBossIndex + 1) / 2;
    if (completed > saved) {
        MyUtil::setInt(SavedKeys::COMPLETED_MISSION_COUNT, completed);
        engine::store().flush();
    }
    updateEnemyListAndBossAfterBossDown(false);
}

// --- Per frame -------------------------------------------------------------------

void GameScene::diveAtPlayer(SpriteHelicopter* e, float duration) {
    // Along the line from the enemy through the player until past the far edge.
    engine::Vec2 p = mPlayer->getPosition();
    engine::Vec2 ep = e->getPosition();
    float ew = e->getContentSize().width;
    int k = 2;
    float tx = p.x - k * (ep.x - p.x);
    while (tx > -2 * ew && k <= 29) {
        k += 1;
        tx = p.x - k * (ep.x - p.x);
    }
    float ty = p.y - k * (ep.y - p.y);
    float ph = mPlayer->getContentSize().height;
    double r = engine::random01();
    engine::Vec2 target(tx, ty);
    if (r > 0.6) {
        target = {tx, ty};
    } else if (r > 0.3) {
        target = {tx, static_cast<float>(ty + engine::random01() * ph / 2)};
    } else {
        target = {tx, static_cast<float>(ty - engine::random01() * ph / 2)};
    }
    e->runAction(engine::MoveTo::create(duration, target).get());
    e->mDive = false;
    e->mSpeedX = 0;
}

void GameScene::updateEnemyList(SpriteHelicopter* const* list, int count) {
    const float s = mScale;
    // While the boss is on screen the player's shots act only on it and its escorts.
    bool engaged = !(MyUtil::inScreen(mBoss, mVisibleSize) && list != mBossGuards);
    float duration = diveDuration(mEnemyIndex);
    const MissleList& missles = mPlayer->mMissleList;
    // Missiles may only stop being steerable during the list (steered,
    // exploding, hidden): the ones that are now, in pool order, are all an
    // enemy's pick can come from. Nor do they start being so between the
    // lists of one frame unless the player's missiles move or one is
    // launched, so one collection serves them all, as does one grid.
    // Within one frame's updates nothing else moves them (the actions run
    // after), so the lists of every node updated in the frame share them.
    const engine::SceneManager& frames = engine::sceneManager();
    const uint64_t frame = frames.frameCount();
    const bool inUpdates = frames.inUpdatePass();
    ListsShare& share = mListsShare;
    if (share.frame != frame || share.stamp != mPlayer->mMissleStamp || share.pool != missles.size() ||
        !share.inFrame || !inUpdates)
        share = ListsShare{frame, mPlayer->mMissleStamp, missles.size(), inUpdates, false, false};
#if defined(ROTORFALL_VALIDATE_MISSLES)
    if (const std::string fault = mPlayer->hotMisslesFault(); !fault.empty())
        engine::contractBroken(fault.c_str(), __FILE__, __LINE__);
#endif
    // Made afresh here unless it stands for this frame's updates; every pass
    // of the list reads and keeps this one.
    const std::vector<MissleHot>& hot = mPlayer->hotMissles();
    if (engaged && !share.steerable) {
        collectSteerable(hot);
        share.steerable = share.inFrame;
    }

    for (int i = 0; i < count; ++i) {
        SpriteHelicopter* e = list[i];
        if (e->mDive && e->getPositionX() <= static_cast<float>(mEnemyDiveX)) {
            diveAtPlayer(e, duration);
        } else {
            if (!e->isVisible()) e->mSpeedX = static_cast<float>(-mSpeedUnit);
            e->updateHeliAndMissle();
        }

        if (engaged) {
            // Asked first, as it is cheap and most enemies of a crowd find
            // none left; asking takes nothing, and a missile it passes over
            // stays unsteerable, so the order of the two tests is not seen.
            if (SpriteMissle* m = nextSteerable())
                if (canAimAt(mPlayer, e)) steerMissle(m, mPlayer, e);
            // Missiles do not move during the list: the first enemy's pass
            // hides those off screen for all, and the rest are bucketed once.
            if (i == 0 && !share.grid) {
                hideAndBucketMissles(missles, hot);
                // An enemy's candidates are at most the pool: room for them
                // is made when the pool grows, never at a new peak of hits.
                if (mHitCandidates.capacity() < missles.size()) mHitCandidates.reserve(missles.size());
#if defined(ROTORFALL_VALIDATE_MISSLES)
                if (mHitsCheck.capacity() < missles.size()) mHitsCheck.reserve(missles.size());
#endif
                share.grid = share.inFrame;
            }
            if (e->isVisible() && !e->mCrashed) hitEnemyWithMissles(e, missles, hot);
        }

        if (mPlayer->mCrashed || !e->isVisible() || e->mCrashed) continue;
        // Read only on a collision: most frames of a crowd never need the life.
        const auto ramDamage = [](const SpriteHelicopter* h) { return std::max(1, h->mMaxLife / 2); };
        if (mPlayer->mShieldOn &&
            MyUtil::hit(e, mPlayer->mShield.get(), s, mShieldScale, mHitInsetX + mShieldInset,
                        mHitInsetY + mShieldInset)) {
            e->onMissleHit(ramDamage(e), mManDieFrames, nullptr, mPlayHitSound);
            if (e->mLife <= 0) {
                mScore = addSaturating(mScore, e->mKillScore);
                addTokenAfterEnemyCrash(e);
            }
        } else if (MyUtil::hit(e, mPlayer, s, mHitInsetX, mHitInsetY)) {
            const int32_t d = ramDamage(e);
            e->onMissleHit(d, mManDieFrames, nullptr, mPlayHitSound);
            // Rammed enemies count but drop nothing.
            if (e->mLife <= 0) mScore = addSaturating(mScore, e->mKillScore);
            mPlayer->onMissleHit(d, mManDieFrames, nullptr, mPlayHitSound);
            if (mPlayer->mLife <= 0) gameOver();
        }
    }
}

void GameScene::hideAndBucketMissles(const MissleList& missles, const std::vector<MissleHot>& hot) {
    const float s = mScale;
    const float W = mVisibleSize.width;
    LiveMissles& live = mLiveMissles;
    SortedInStep& sorted = mSortedInStep;
    const engine::SceneManager& frames = engine::sceneManager();
    const bool sortedStands = sorted.frame == frames.frameCount() && frames.inUpdatePass() &&
                              sorted.stamp == mPlayer->mMissleStamp && sorted.pool == hot.size() &&
                              &missles == &mPlayer->mMissleList && mPlayer->hotMisslesCurrent();
    sorted.frame = UINT64_MAX; // finished once, or started afresh below
    if (sortedStands) {
        // The step of this frame sorted them already.
        for (uint32_t i : sorted.pastSides) {
            if (!hot[i].visible) continue;
            missles[i]->setVisible(false);
            mPlayer->refreshHotMissle(i);
        }
        std::swap(live.piercing, sorted.piercing);
        mMissleGrid.finish(sorted.grid, kMissleCell * s);
        return;
    }
    MissleGrid::Filler grid = mMissleGrid.start(hot.size());
    live.piercing.clear();
    for (size_t i = 0; i < hot.size(); ++i) {
        const MissleHot& m = hot[i];
        if (!m.visible) continue;
        const float mw = m.width;
        const float mx = m.x;
        if (mx < -2 * mw * s || mx > W + 2 * mw * s) {
            missles[i]->setVisible(false);
            mPlayer->refreshHotMissle(i);
            continue;
        }
        if (m.boomed) continue;
        grid.add(static_cast<uint32_t>(i), m);
        if (m.penetrate) live.piercing.push_back(static_cast<uint32_t>(i));
    }
    mMissleGrid.finish(grid, kMissleCell * s);
}

void GameScene::hitEnemyWithMissles(SpriteHelicopter* e, const MissleList& missles,
                                    const std::vector<MissleHot>& hot) {
    const float s = mScale;
    const auto insetX = static_cast<float>(mHitInsetX), insetY = static_cast<float>(mHitInsetY);
    engine::Size es = e->getContentSize();
    engine::Vec2 p = e->getPosition();
    // MyUtil::hit(e, m, s, ...) on a missile's place and size: from the grid
    // while it gathers them, from the hot state as each takes effect (the
    // node is fetched only for a hit).
    const auto hitsAt = [&](float x, float y, float width, float height) {
        const float hitY = es.height * s / 2 + height * s / 2 - insetY;
        const float hitX = es.width * s / 2 + width * s / 2 - insetX;
        return myutil_detail::wholeDistance(p.y, y) < hitY && myutil_detail::wholeDistance(p.x, x) < hitX;
    };
    const auto hits = [&](const MissleHot& h) {
        return h.visible && !h.boomed && e->isVisible() && !e->mCrashed && hitsAt(h.x, h.y, h.width, h.height);
    };
    // A box around the enemy that holds every missile that can hit it: its
    // reach with the largest missile, widened past the truncation of the
    // distances to whole points.
    const float reachX = es.width * s / 2 + mMissleGrid.widestMissle() * s / 2 - insetX + 2;
    const float reachY = es.height * s / 2 + mMissleGrid.tallestMissle() * s / 2 - insetY + 2;
    if (!(reachX > 0 && reachY > 0)) return;
    const float left = p.x - reachX, right = p.x + reachX, bottom = p.y - reachY, top = p.y + reachY;
    const auto takeHit = [&](uint32_t j) {
        SpriteMissle* m = missles[j].get();
        if (m->mPenetrate) {
            int32_t d = std::max(1, m->mInitDamage / 6);
            e->onMissleHit(d, mManDieFrames, nullptr, mPlayHitSound);
            m->mDamage -= d;
            if (m->mDamage <= 0) m->boom(mBoomFrames);
        } else {
            e->onMissleHit(m->mDamage, mManDieFrames, nullptr, mPlayHitSound);
            m->mDamage = 0;
            m->boom(mBoomFrames);
        }
        m->setLocalOrder(3);
        mPlayer->refreshHotMissle(j);
        // An exploding missile hits nothing more: later enemies of the frame never see it.
        if (!hot[j].visible || hot[j].boomed) mMissleGrid.forget(j);
#if defined(ROTORFALL_VALIDATE_MISSLES)
        if (e->isVisible() && !e->mCrashed && !(e->getContentSize() == es && e->getPosition() == p))
            engine::contractBroken("a hit moved or resized an enemy it left in play", __FILE__, __LINE__);
#endif
        if (e->mLife <= 0) {
            mScore = addSaturating(mScore, e->mKillScore);
            addTokenAfterEnemyCrash(e);
        }
    };
#if defined(ROTORFALL_VALIDATE_MISSLES)
    // Gathered are the missiles of the box that hit the enemy as it stands,
    // in pool order (some that no longer could may be among them).
    const auto checkHitsFound = [&] {
        const auto misses = [&](uint32_t j) { return !hits(hot[j]); };
        mHitsCheck.clear();
        mMissleGrid.query(left, right, bottom, top, mHitsCheck);
        mHitsCheck.erase(std::remove_if(mHitsCheck.begin(), mHitsCheck.end(), misses), mHitsCheck.end());
        std::sort(mHitsCheck.begin(), mHitsCheck.end());
        const bool ordered = std::is_sorted(mHitCandidates.begin(), mHitCandidates.end());
        // Indexes are gathered once each, so as many of them, each among those, are those.
        size_t found = 0;
        bool foreign = false;
        for (uint32_t j : mHitCandidates) {
            if (misses(j)) continue;
            ++found;
            foreign = foreign || !std::binary_search(mHitsCheck.begin(), mHitsCheck.end(), j);
        }
        if (!ordered || foreign || found != mHitsCheck.size())
            engine::contractBroken("an enemy's hits gathered from the grid are not the missiles that hit it",
                                   __FILE__, __LINE__);
    };
#endif
    // The hits take effect in pool order, as a walk over the whole pool
    // would take them. Only the missiles that hit the enemy as it stands are
    // gathered and ordered: they are all, since a hit that leaves the enemy
    // in play changes neither its place nor its size (only a crash does,
    // and a crashed enemy takes no more hits).
    mHitCandidates.clear();
    mMissleGrid.queryWhere(left, right, bottom, top, hitsAt, mHitCandidates);
    // What a hit reads, asked for together rather than one miss after the
    // other: the missile's hot entry, then its node's last three lines (its
    // places in the parent and the scene manager, the hot fields, its own).
    for (uint32_t j : mHitCandidates) {
        __builtin_prefetch(&hot[j]);
        const auto* node = reinterpret_cast<const char*>(missles[j].get());
        __builtin_prefetch(node + 64);
        __builtin_prefetch(node + 128);
        __builtin_prefetch(node + 192);
    }
    std::sort(mHitCandidates.begin(), mHitCandidates.end());
#if defined(ROTORFALL_VALIDATE_MISSLES)
    checkHitsFound();
#endif
    for (uint32_t j : mHitCandidates)
        if (hits(hot[j])) takeHit(j);
}

void GameScene::updateBossGuards() {
    int n = std::clamp(mBossIndex / 2, 1, kBossGuardSlots);
    const float s = mScale;
    for (int i = 0; i < n; ++i) {
        SpriteHelicopter* g = mBossGuards[i];
        float gw = g->getContentSize().width;
        if (g->getPositionY() == kParkedY) {
            updateEnemyHeli(g, 1, false);
            g->mLife = g->mMaxLife = static_cast<int32_t>(0.3 * mPlayer->mMaxLife);
            g->mSpeedX = 1.5f * static_cast<float>(-mSpeedUnit);
            int pair = i;
            float x = static_cast<float>(3.5 * mVisibleWidth + escortFormation[i].column * gw * s);
            if (i == n - 1 && engine::random01() > 0.5) pair = i + 1;
            float y = escortFormation[pair].height * static_cast<float>(mVisibleHeight);
            g->setPosition(x, y);
        }
        if (g->getPositionX() + gw < 0) g->setPosition(g->getPositionX(), kParkedY);
    }
    updateEnemyList(mBossGuards, n);
}
