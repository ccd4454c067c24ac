/*
 * Copies a battle moment out of a BattleStage into flat arrays of enemies, missiles and pickups,
 * then plays it on from those arrays alone. Each step() tops up the missiles, moves them, buckets
 * the flying ones into a grid, tests each enemy against the cells it reaches, and finally moves
 * the pickups. The grid holds positions as they stood after the move, so it must be rebuilt after
 * missiles move and before the first hit test. A missile's boom field carries its whole state: 0
 * in flight, above 0 the explosion steps left, -1 a free slot.
 */
#include "FlatBattle.h"

#include <algorithm>
#include <cmath>

#include "BattleStage.h"
#include "BattleView.h"
#include "MissleGrid.h"
#include "MyUtil.h"

namespace benchsupport {

namespace {

// The battle's own cadences in steps of 1/60 s: missiles 0.04 s a frame,
// enemies 0.02 s, pickups 0.1 s, explosions 0.03 s.
constexpr int kMissleFrames = 4, kEnemyFrames = 4, kTokenFrames = 8, kBoomFrames = 8;
// Eight explosion frames at 1.8 steps each take 14.4 steps, rounded up to 15.
constexpr int kBoomSteps = 15;

// The rate is passed in tenths so that it stays an integer: 0.04 s is 2.4 steps, given as 24. At
// clock 5 that is 50 / 24 = 2, and at clock 10 it is 100 / 24 = 4, which wraps to frame 0 of 4.
uint16_t frameAt(uint16_t clock, int stepsPer10Frames, int frames) {
    return static_cast<uint16_t>((clock * 10 / stepsPer10Frames) % frames);
}

// Dropping the fraction lets a distance pass the reach by just under one point: with a reach of
// 30.5, 30.9 counts as 30 and hits, while 31 misses. Coarser tests made before this one need a
// margin for that.
bool within(float ax, float ay, float bx, float by, float reachX, float reachY) {
    // Whole points, y first, as the game's hit test.
    const auto dy = static_cast<float>(static_cast<int32_t>(std::fabs(ay - by)));
    if (!(dy < reachY)) return false;
    const auto dx = static_cast<float>(static_cast<int32_t>(std::fabs(ax - bx)));
    return dx < reachX;
}

} // namespace

FlatBattle::FlatBattle(const BattleStage& stage) {
    const GameScene& battle = *stage.battle();
    const BattleView view(battle);
    mWidth = view.visibleSize().width;
    mHeight = view.visibleSize().height;
    mScale = view.scale();
    mInsetX = static_cast<float>(battle.record().mHitInsetX);
    mInsetY = static_cast<float>(battle.record().mHitInsetY);
    const SpriteHelicopter& player = view.player();
    mPlayerX = player.getPositionX();
    mPlayerY = player.getPositionY();
    mPlayerHalfW = player.getContentSize().width * mScale / 2;
    mPlayerHalfH = player.getContentSize().height * mScale / 2;
    mVolley = std::max(1, player.mMissleNumber);
    mMagnet = static_cast<float>(battle.record().mTokenAutoMoveMinDis);

    // Enemies hidden or off screen at this moment are left out for good, as later steps do not
    // look at the stage again.
    auto addEnemy = [this](const SpriteHelicopter* e) {
        if (!e->isVisible() || !MyUtil::inScreen(e, {mWidth, mHeight})) return;
        mEnemies.push_back(Enemy{e->getPositionX(), e->getPositionY(), e->getContentSize().width * mScale / 2,
                                 e->getContentSize().height * mScale / 2, e->mLife, 0, 0});
    };
    for (const SpriteHelicopter* e : view.wave1()) addEnemy(e);
    for (const SpriteHelicopter* e : view.wave2()) addEnemy(e);
    for (const SpriteHelicopter* e : stage.extraEnemies()) addEnemy(e);

    // This pass must finish before missiles are copied below, since every copy gets the common
    // speed and the largest half sizes found here.
    for (const auto& m : player.mMissleList) {
        if (mMissleSpeed == 0 && m->mSpeedX > 0) mMissleSpeed = m->mSpeedX;
        mMissleHalfW = std::max(mMissleHalfW, m->getContentSize().width * mScale / 2);
        mMissleHalfH = std::max(mMissleHalfH, m->getContentSize().height * mScale / 2);
    }
    // Reached when no missile in the pool has a positive mSpeedX.
    if (mMissleSpeed == 0) mMissleSpeed = 6 * mScale;
    mWanted = stage.moment().missiles;
    // Spare room because exploding missiles keep their slots while replacements are launched, so
    // the pool outgrows the wanted number.
    mMissles.reserve(static_cast<size_t>(mWanted) * 2 + 64);
    for (const auto& m : player.mMissleList) {
        // A missile caught in mid-explosion is not carried over; its slot simply starts out free.
        const bool flying = m->isVisible() && !m->mBoomed;
        mMissles.push_back(Missle{m->getPositionX(), m->getPositionY(), mMissleSpeed, mMissleHalfW, mMissleHalfH,
                                  0, 0, static_cast<int16_t>(flying ? 0 : -1)});
    }
    for (const auto& t : view.tokens()) {
        mTokens.push_back(Token{t->getPositionX(), t->getPositionY(), t->mSpeedX, t->mSpeedY, 0, 0,
                                t->isVisible()});
    }
    mCellLargest = 48 * mScale; // the battle's own cell size
    mCellOf.reserve(mMissles.capacity());
    mOrder.reserve(mMissles.capacity());
    mCandidates.reserve(mMissles.capacity());
}

// A xorshift generator, whose state must not be zero or it would stay zero. The shift by 11 keeps
// 53 bits, and dividing by 2^53 gives a value from 0 up to but not including 1.
double FlatBattle::nextRandom() {
    mRandom ^= mRandom >> 12;
    mRandom ^= mRandom << 25;
    mRandom ^= mRandom >> 27;
    return static_cast<double>((mRandom * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

// Exploding missiles do not count, so refill() replaces a missile on the step after its hit,
// without waiting for the explosion to end.
int FlatBattle::missilesInFlight() const {
    int n = 0;
    for (const Missle& m : mMissles) n += m.boom == 0 ? 1 : 0;
    return n;
}

void FlatBattle::launch(Missle& m, float x, float y) {
    m = Missle{x, y, mMissleSpeed, mMissleHalfW, mMissleHalfH, 0, 0, 0};
}

void FlatBattle::refill() {
    int short_ = mWanted - missilesInFlight();
    if (short_ <= 0) return;
    size_t slot = 0;
    // slot lives outside the lambda, so one refill scans the pool only once. The returned
    // reference must be used before the next call, because growing the pool may move its elements.
    auto freeSlot = [this, &slot]() -> Missle& {
        while (slot < mMissles.size() && mMissles[slot].boom >= 0) ++slot;
        if (slot == mMissles.size()) mMissles.push_back(Missle{0, 0, 0, 0, 0, 0, 0, -1});
        return mMissles[slot];
    };
    // A volley beside the player, then single shots over the left of the screen.
    for (int i = 0; i < mVolley && short_ > 0; ++i, --short_)
        launch(freeSlot(), mPlayerX + mPlayerHalfW, mPlayerY + static_cast<float>(i - mVolley / 2) * mMissleHalfH);
    for (; short_ > 0; --short_) {
        // x falls between 0.14 and 0.36 of the width. It is drawn before y, and swapping the two
        // would change the layout for the same seed.
        const auto x = static_cast<float>((0.14 + 0.22 * nextRandom()) * mWidth);
        const auto y = static_cast<float>((0.04 + 0.92 * nextRandom()) * mHeight);
        launch(freeSlot(), x, y);
    }
}

// A counting sort of the flying missiles by cell. Afterwards cell c owns the entries of mOrder
// from mCellStart[c] up to mCellStart[c + 1], in pool order within the cell.
void FlatBattle::buildGrid() {
    size_t live = 0;
    for (const Missle& m : mMissles) {
        if (m.boom != 0) continue;
        if (live++ == 0) {
            mLeft = mRight = m.x;
            mBottom = mTop = m.y;
        } else {
            mLeft = std::min(mLeft, m.x);
            mRight = std::max(mRight, m.x);
            mBottom = std::min(mBottom, m.y);
            mTop = std::max(mTop, m.y);
        }
    }
    mColumns = mRows = 0;
    // Left empty when nothing flies, which hitEnemy() checks before it reads the bounds or cell
    // starts, since those may be left from an earlier step.
    mOrder.clear();
    if (live == 0) return;
    const MissleGrid::Shape shape = MissleGrid::shapeFor(live, mRight - mLeft, mTop - mBottom, mCellLargest);
    mColumns = shape.columns;
    mRows = shape.rows;
    mInverseCell = 1 / shape.cell;
    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    mCellOf.resize(mMissles.size());
    for (size_t i = 0; i < mMissles.size(); ++i) {
        const Missle& m = mMissles[i];
        if (m.boom != 0) {
            mCellOf[i] = UINT32_MAX;
            continue;
        }
        const auto cell = static_cast<uint32_t>(rowOf(m.y) * mColumns + columnOf(m.x));
        mCellOf[i] = cell;
        // Counted one place ahead, so that the running sum below turns the counts into start
        // positions.
        ++mCellStart[cell + 1];
    }
    for (size_t c = 1; c <= cells; ++c) mCellStart[c] += mCellStart[c - 1];
    mOrder.resize(mCellStart[cells]);
    for (size_t i = 0; i < mMissles.size(); ++i)
        if (mCellOf[i] != UINT32_MAX) mOrder[mCellStart[mCellOf[i]]++] = static_cast<uint32_t>(i);
    // Filling moved each start on to its cell's end, so the starts are shifted back by one. With
    // counts 2, 0, 3 the starts 0, 2, 2, 5 became 2, 2, 5, 5 and return to 0, 2, 2, 5. Going from
    // the top down reads each value before it is overwritten.
    for (size_t c = cells; c > 0; --c) mCellStart[c] = mCellStart[c - 1];
    mCellStart[0] = 0;
}

void FlatBattle::hitEnemy(Enemy& e) {
    // The 2 extra points keep this rough box wider than within(), whose truncation accepts almost
    // one point past the reach.
    const float reachX = e.halfW + mMissleHalfW - mInsetX + 2;
    const float reachY = e.halfH + mMissleHalfH - mInsetY + 2;
    const float left = e.x - reachX, right = e.x + reachX, bottom = e.y - reachY, top = e.y + reachY;
    // Nothing to walk beyond the bucketed missiles, as in the battle's grid.
    if (mOrder.empty() || !(left < mRight && mLeft < right && bottom < mTop && mBottom < top)) return;
    const int c0 = columnOf(left), c1 = columnOf(right);
    const int r0 = rowOf(bottom), r1 = rowOf(top);
    mCandidates.clear();
    for (int r = r0; r <= r1; ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(mColumns);
        // Cells of one row are adjacent in mOrder, so columns c0 to c1 are read as a single run.
        for (uint32_t i = mCellStart[row + static_cast<size_t>(c0)]; i < mCellStart[row + static_cast<size_t>(c1) + 1]; ++i) {
            const Missle& m = mMissles[mOrder[i]];
            // One exploded by an earlier enemy of this frame is no candidate, as in the battle's grid;
            // as there, only the ones that hit are gathered and put in pool order.
            if (m.boom == 0 && left < m.x && m.x < right && bottom < m.y && m.y < top &&
                within(e.x, e.y, m.x, m.y, e.halfW + m.halfW - mInsetX, e.halfH + m.halfH - mInsetY))
                mCandidates.push_back(mOrder[i]);
        }
    }
    if (mCandidates.empty()) return;
    // The walk collects by row and cell, so the indices need sorting to get back to pool order.
    std::sort(mCandidates.begin(), mCandidates.end());
    for (uint32_t j : mCandidates) {
        Missle& m = mMissles[j];
        if (m.boom != 0 || !within(e.x, e.y, m.x, m.y, e.halfW + m.halfW - mInsetX, e.halfH + m.halfH - mInsetY))
            continue;
        e.life -= 1;
        // The missile stays in the grid, but a boom other than 0 keeps later enemies of this step
        // from taking it.
        m.boom = kBoomSteps;
        m.clock = 0;
    }
}

void FlatBattle::stepTokens() {
    // As in the battle: one not within the magnet's reach cannot touch the
    // player either when the hit reaches fall short of the magnet's.
    const float reachX = mPlayerHalfW * 2 - mInsetX, reachY = mPlayerHalfH * 2 - mInsetY;
    // The 2 points again cover the truncation in within(), so that skipping the exact test for
    // distant pickups cannot lose a touch.
    const bool reachesShort = reachX <= mMagnet - 2 && reachY <= mMagnet - 2;
    for (Token& t : mTokens) {
        if (t.live) {
            t.x += t.vx;
            t.y += t.vy;
            // Putting the pickup back on the edge as well as turning it keeps it from counting as
            // outside again on the next step.
            if (t.x > mWidth) { t.vx = -t.vx; t.x = mWidth; }
            if (t.y < 0) { t.vy = -t.vy; t.y = 0; }
            if (t.y > mHeight) { t.vy = -t.vy; t.y = mHeight; }
            t.frame = frameAt(++t.clock, 60, kTokenFrames);
            const bool near = std::fabs(t.x - mPlayerX) < mMagnet && std::fabs(t.y - mPlayerY) < mMagnet;
            if ((near || !reachesShort) && within(t.x, t.y, mPlayerX, mPlayerY, reachX, reachY)) {
                // Free only until the end of this pass: the same slot is dropped again below with
                // its speed kept, so the number of pickups stays constant.
                t.live = false;
            } else if (near) {
                // Closes a thirtieth of the remaining distance each step: 60 points away moves it
                // 2, and the pull weakens as it nears.
                t.x += (mPlayerX - t.x) / 30;
                t.y += (mPlayerY - t.y) / 30;
            }
        }
        // Dropped again where an enemy would drop it as soon as it is free,
        // as the battle's drops go straight to the pickups its walk flagged.
        if (!t.live)
            t = Token{static_cast<float>((0.45 + 0.45 * nextRandom()) * mWidth),
                      static_cast<float>((0.1 + 0.8 * nextRandom()) * mHeight), t.vx, t.vy, 0, 0, true};
    }
}

void FlatBattle::step() {
    // Refilling first means new missiles move and can hit within this same step.
    refill();
    // Two full missile widths beyond either side: a half width of 10 gives -40 and mWidth + 40.
    const float leftEdge = -2 * mMissleHalfW * 2, rightEdge = mWidth + 2 * mMissleHalfW * 2;
    for (Missle& m : mMissles) {
        if (m.boom < 0) continue;
        ++m.clock;
        if (m.boom > 0) { // exploding: its frames, then free
            m.x += m.vx;
            m.frame = frameAt(m.clock, 18, kBoomFrames);
            // Must skip over 0, which would put the spent missile back in flight.
            if (--m.boom == 0) m.boom = -1;
            continue;
        }
        m.x += m.vx;
        m.frame = frameAt(m.clock, 24, kMissleFrames);
        if (m.x < leftEdge || m.x > rightEdge) m.boom = -1;
    }
    buildGrid();
    for (Enemy& e : mEnemies) {
        e.frame = frameAt(++e.clock, 12, kEnemyFrames);
        hitEnemy(e);
        // Ramming: the player's box against the enemy's.
        if (within(e.x, e.y, mPlayerX, mPlayerY, e.halfW + mPlayerHalfW - mInsetX, e.halfH + mPlayerHalfH - mInsetY))
            e.life -= 1;
    }
    stepTokens();
}

} // namespace benchsupport
