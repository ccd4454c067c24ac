// Every helicopter of a battle: the player's, the regular enemies, the boss and
// its escorts. It carries the combat state, moves itself by a per-frame step,
// keeps its own life bar (and, for a boss, energy bar), owns the pool of
// missiles it has fired, takes damage and plays its crash. The battle decides
// everything else: it creates the helicopter, copies a _heliInfo record into the
// public members, adds it, its shield and its six bar nodes to the battle layer,
// calls the per-frame steps, runs the hit tests and reports hits.
//
// Time is counted in frames of the fixed 60-per-second loop; positions are
// points of the battle layer (the helicopter's parent).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MyUtil.h"
#include "SpriteMissle.h"
#include "engine/DrawingNode.h"
#include "engine/Sprite.h"

class SpriteHelicopter : public engine::Sprite {
public:
    // A call to make when the crash animation has ended; empty for none.
    using CrashCall = std::function<void()>;

    // The player's helicopter from an image file; null when it cannot be loaded.
    static engine::RefPtr<SpriteHelicopter> create(const char* file);
    // An enemy from a cached frame; null when the frame is missing.
    static engine::RefPtr<SpriteHelicopter> createWithSpriteFrame(engine::SpriteFrame* frame);
    // The set-up shared by both factories: bars, shield sprite and its frames.
    static void initInternal(SpriteHelicopter* heli);
    ~SpriteHelicopter() override;
    // Storage of its own (NodeStorage.cpp): helicopters lie one after
    // another in the order they were made, each on whole cache lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // --- Shield ---------------------------------------------------------------
    // Sound, ping-pong animation, shown; the tick restarts. Opacity is left as
    // the last shield ended (a second shield starts faded).
    void launchShield();
    // Stops the shield's animation and hides it; callers clear mShieldOn.
    void stopShield();

    // --- Per-frame steps --------------------------------------------------------
    // Motion by mMoveType, bar placement, energy bar, shield timeline.
    void updateHeliOnly();
    // updateHeliOnly, then the step of every visible missile still near the screen.
    void updateHeliAndMissle();
    // The same, handing each missile to `next(index, hot entry)` right after
    // its step, while its hot entry is still at hand.
    template <class Next>
    void updateHeliAndMissle(Next&& next);

    // --- Bars -----------------------------------------------------------------
    // Hidden at full life and at 0 or below; the red fill is anchored right.
    void updateLifeBar();
    // The life bar's three nodes shown or hidden together. The step moves them
    // only while they show; shown again, they go where the last step would have
    // put them, so they never show anywhere else. Code that hides them may set
    // their nodes invisible itself, but shows them only through showLifeBar.
    void showLifeBar();
    void hideLifeBar();
    // Boss only: blue fill growing from the left up to mBigFireCDTime energy.
    void updateBossEnergyBar();

    // --- Damage and crash -------------------------------------------------------
    void onMissleHit(int damage, const MyUtil::FrameList& crashFrames,
                     const CrashCall& afterCrash, bool playHitSound);
    void crash(const MyUtil::FrameList& crashFrames, const CrashCall& afterCrash);
    // End of the crash animation: the helicopter and its bars are hidden.
    void crashCallBack();

    // --- Missiles ---------------------------------------------------------------
    // Whether a pooled missile may be taken for a new shot.
    bool isMissleAvailable(SpriteMissle* m) const;
    // The same for a scan over the pool, the screen's width read once for it.
    bool isMissleAvailable(const SpriteMissle& m, float visibleWidth) const {
        const float w = m.getContentSize().width;
        const float x = m.getPositionX();
        if (!m.isVisible() || x > visibleWidth + w || x < -w) return true;
        return mMissleList.size() > kPoolTakesOverExplosions && m.mBoomed;
    }
    // Walks the pool in order and puts each available missile into the next
    // slot, until `count` slots are filled or the pool ends; returns how many
    // were filled. Between frames it reads the hot state the last frame's
    // updates left (see freeSlotsFromHot) and fetches only the missiles that
    // may have come free since.
    int fillReuseSlots(SpriteMissle** slots, int count) const;
    // Whether the hot state was made in the last frame's updates and only
    // that frame's actions (and launches, which copy theirs) ran since: then
    // the scan above reads it.
    bool hotStandsBetweenFrames() const;
    // A copy of the pool (holding its own references).
    MissleList getMissleList() const { return mMissleList; }
    // The same into `out`, reusing its storage (for callers stepping every frame).
    void getMissleList(MissleList& out) const { out.assign(mMissleList.begin(), mMissleList.end()); }

    // The pool's hot state, one entry per missile in pool order. It is made
    // afresh by the missiles' step (updateHeliAndMissle) and then stands for
    // the rest of the frame's updates: every change the battle makes to a
    // missile during them is copied into it (refreshHotMissle). Outside the
    // updates (tests, fire presses, the actions between frames) nothing
    // copies, so every read there makes it afresh. No missile may be launched
    // while a caller holds the reference.
    const std::vector<MissleHot>& hotMissles();
    // After the battle changed missile `i` of the pool.
    void refreshHotMissle(size_t i) { mHot[i].copy(*mMissleList[i]); }
    // Whether the hot state stands for this frame's updates without being made afresh.
    bool hotMisslesCurrent() const;
    // The first missile whose node differs from its hot entry ("" when all
    // agree, or when the hot state does not stand now).
    std::string hotMisslesFault() const;

    // Launches one missile from (x, y), taking over `reuse` or, when null,
    // making a new one that joins the pool and the helicopter's parent.
    // Returns the launched missile; null (nothing launched) when `frames` is empty.
    SpriteMissle* addMissle(SpriteMissle* reuse, const MyUtil::FrameList& frames, float x, float y,
                            int damage, bool canAim, bool penetrate);
    // One normal volley: the player fires `playerFrames`, a boss `bossFrames`.
    // "fire.mp3" sounds on every call, also when the payload is too low.
    void fire(const MyUtil::FrameList& playerFrames, const MyUtil::FrameList& bossFrames);

    // --- Special attacks -----------------------------------------------------------------
    // Player: a wall of seven piercing missiles. Boss: an arrowhead of three in
    // one of seven looks chosen by mBossNumber.
    void bigFire();
    // Player: one piercing missile.
    void bigFire2();
    // Player: an arrowhead of three piercing missiles pointing forward.
    void bigFire3();

    // --- Combat state (read and written by the battle) ----------------------------
    // What every enemy's step of every frame reads comes first, together, so
    // that a crowd of helicopters costs few cache lines each (in the storage
    // of helicopters they fill the line after the one holding the node's box
    // and frame); the rest follows.
    bool mDive = false;
    bool mCrashed = false;
    bool mShieldOn = false;

private:
    // Whether the step places the life bar, and where it would have put it
    // while it was hidden (a crowd's bars are hidden until a hit, so most of
    // a crowd's steps never touch the bars' nodes).
    enum class LifeBarPlace : uint8_t { Placed, HiddenUnmoved, HiddenMoved };
    LifeBarPlace mLifeBarPlace = LifeBarPlace::Placed;

public:
    int32_t mMoveType = 0; // 0 player, 1 regular enemy or escort, 3 boss
    float mSpeedX = 0;
    MissleList mMissleList;
    // Changes whenever its missiles may have moved or one was launched, so a
    // frame's lists can tell that what they bucketed still stands.
    uint32_t mMissleStamp = 0;
    float mSpeedY = 0;

private:
    engine::Vec2 mLifeBarAt;

public:
    int32_t mLife = 0;
    int32_t mMaxLife = 0;
    int32_t mAimedMissleCount = 0;
    engine::RefPtr<engine::DrawingNode> mLifeBarBack, mLifeBarFrame, mLifeBarFill;

    int32_t mMissleNumber = 0;
    int32_t mKillScore = 0;
    int32_t mMisslePayload = 0;
    int32_t mInitMisslePayload = 0;

    engine::RefPtr<engine::Sprite> mShield;
    int32_t mShieldTick = 0;
    int32_t mShieldTime = 0;
    int32_t mShieldCDTime = 0;
    MyUtil::FrameList mShieldAnimFrames;

    float mTrackSpeed = 0;
    int32_t mBossNumber = 0;

    engine::RefPtr<engine::DrawingNode> mEnergyBarBack, mEnergyBarFrame, mEnergyBarFill;

    int32_t mFireInterval = 0;
    int32_t mEnergy = 0;
    int32_t mBigFireCDTime = 0;
    int32_t mBigFire2CDTime = 0;
    int32_t mBigFire3CDTime = 0;
    int32_t mBigFirePower = 0;
    int32_t mBigFire2Power = 0;
    int32_t mBigFire3Power = 0;
    int32_t mMisslePower = 0;

    // A large pool may take over missiles that are still showing their explosion.
    static constexpr size_t kPoolTakesOverExplosions = 30;

protected:
    SpriteHelicopter() = default;

private:
    float stepWidth() const; // the screen's width, for the missiles' step
    void copyHotMissles();
    void markHotMisslesMade();
    std::vector<MissleHot> mHot;
    uint64_t mHotFrame = 0;
    bool mHotInUpdates = false; // made during the updates of frame mHotFrame

    int fillReuseSlotsFromNodes(SpriteMissle** slots, int count, float visibleWidth) const;
    // The centre line of a volley: a quarter of the helicopter's height below its centre.
    float volleyCentreY() const;
    void drawBarFrame(engine::DrawingNode* back, engine::DrawingNode* frame) const;
    float barWidth() const;
    float barHeight() const;
};

template <class Next>
void SpriteHelicopter::updateHeliAndMissle(Next&& next) {
    constexpr size_t kStepAhead = 8;
    updateHeliOnly();
    ++mMissleStamp;
    if (mMissleList.empty()) return;
    const float visibleWidth = stepWidth();
    // The one pass of the frame that reads every node: it leaves the hot
    // state the later passes read instead.
    mHot.resize(mMissleList.size());
    for (size_t i = 0; i < mMissleList.size(); ++i) {
        SpriteMissle* m = mMissleList[i].get();
        if (i + kStepAhead < mMissleList.size()) {
            const auto* ahead = reinterpret_cast<const char*>(mMissleList[i + kStepAhead].get());
            __builtin_prefetch(ahead + 128, 1);
            __builtin_prefetch(ahead + 192);
        }
        if (m->isVisible()) {
            const float band = 2 * m->getContentSize().width * m->getScale();
            const float mx = m->getPositionX();
            if (-band < mx && mx < visibleWidth + band) m->update();
        }
        mHot[i].copy(*m);
        next(static_cast<uint32_t>(i), static_cast<const MissleHot&>(mHot[i]));
    }
    markHotMisslesMade();
}
