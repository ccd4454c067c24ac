// Timed actions on nodes.
//
// Time is whole frames of the fixed frame interval (1/60 s). An action run
// between two frames takes its first step on the next frame; after n steps its
// elapsed time is exactly n/60 s (a frame count, never a running float sum).
// A timed action is done at the first step whose elapsed time reaches its
// duration; a 0-second action is done at its first step. A sequence starts its
// next action at the step where the previous one ended, and instant actions
// (call-backs) in a row all run in that same step. The next action's clock
// starts at the exact end time of the previous one (not at the step), so a
// sequence keeps the sum of its lengths. A repeated action loops on the exact
// time of its length, so its cadence never drifts. Durations are taken to the
// nearest microsecond (0.05f means 0.05 s).
//
// An action object runs on one node at a time; running one that is already
// running elsewhere runs a copy (runAction returns the one it runs), and an
// action given to a second sequence or repeat is copied into it.
//
// Frame animations show their first frame when they start; after each step
// they show frame min(n - 1, floor(elapsed / delay)). Six frames at 0.05 s
// show each frame for exactly three frames and end at step 18.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

template <class T>
struct ActionStorage;
// The pool behind ActionStorage (ActionPool.cpp); reached only through it.
class ActionStoragePool {
    template <class T>
    friend struct ActionStorage;
    static void* take(std::size_t bytes);
    static void give(void* p, std::size_t bytes) noexcept;
};
// Storage for the lists inside actions and animations, recycled with them
// (ActionPool.cpp), so making one reaches the heap only while the pool grows.
template <class T>
struct ActionStorage {
    using value_type = T;
    ActionStorage() = default;
    template <class U>
    ActionStorage(const ActionStorage<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ActionStoragePool::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ActionStoragePool::give(p, n * sizeof(T)); }
    friend bool operator==(const ActionStorage&, const ActionStorage&) { return true; }
};

// Frames and a delay per frame; shared by the actions that play it.
class FrameAnimation : public RefCounted {
public:
    // Recycled storage (ActionPool.cpp): animations are made on every shot.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    using Frames = std::vector<RefPtr<SpriteFrame>, ActionStorage<RefPtr<SpriteFrame>>>;

    static RefPtr<FrameAnimation> create(const std::vector<RefPtr<SpriteFrame>>& frames, float delay);
    const Frames& frames() const { return mFrames; }
    float delay() const { return mDelay; }
    float duration() const { return mDelay * static_cast<float>(mFrames.size()); }
    // The delay as the actions time it (the nearest microsecond), and the
    // length of one play.
    double delaySeconds() const { return mDelaySeconds; }
    double lengthSeconds() const { return mDelaySeconds * static_cast<double>(mFrames.size()); }
    // Made from these frames (missing ones left out) and this delay.
    bool sameAs(const std::vector<RefPtr<SpriteFrame>>& frames, float delay) const;

    // Where a loop of this animation stands `t` seconds (whole frames) after
    // it started: the frame index shown (-1 for none), which round it is in,
    // and whether a round is shorter than the tolerance of the clock (then
    // every step starts a new one and shows the last frame).
    // `quietUntil` is the clock time before which neither can change again
    // (a little before the next frame's or round's start).
    struct LoopFrame {
        int32_t index;
        int64_t loop;
        bool everyStep;
        double quietUntil;
    };
    LoopFrame loopFrameAt(double t) const;
    // What one play of this animation shows `t` seconds (whole frames) after
    // it started: the frame index (-1 for none) and whether the play has
    // ended. PlayFrames and the scene manager's frame plays both step by it.
    struct PlayFrame {
        int32_t index;
        bool ended;
    };
    PlayFrame playFrameAt(double t) const {
        const auto n = static_cast<int32_t>(mFrames.size());
        if (n == 0) return {-1, true};
        int32_t index = n - 1;
        if (mDelaySeconds > 0) {
            const double slot = std::floor((t + kClockTolerance) / mDelaySeconds);
            if (slot < static_cast<double>(n - 1)) index = static_cast<int32_t>(std::max(0.0, slot));
        }
        return {index, t + kClockTolerance >= mDelaySeconds * static_cast<double>(n)};
    }
    // One microsecond: larger than any rounding of frames * interval for runs
    // of many days, smaller than a frame by four orders of magnitude.
    static constexpr double kClockTolerance = 1e-6;
private:
    Frames mFrames;
    float mDelay = 0;
    double mDelaySeconds = 0;
};

class Action : public RefCounted {
public:
    // Actions are started by the hundred in a battle frame (pickups drawn to
    // the player, explosions); their storage is recycled (ActionPool.cpp), so
    // once a battle has run a while none of them reaches the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Bound to `target`, about to take its first step.
    virtual void start(Node* target);
    // Moves the action to `elapsedSeconds` since its start (a whole number of
    // frames); called once per frame by the scene manager.
    virtual void advanceTo(double elapsedSeconds) = 0;
    virtual bool isDone() const { return mDone; }
    virtual double duration() const { return 0; } // seconds; < 0 means forever
    // Copy with the same parameters, not started (for sequences and repeats).
    virtual RefPtr<Action> clone() const = 0;
    // The action played backwards, where that has a meaning (frame
    // animations, sequences of them); otherwise a clone.
    virtual RefPtr<Action> reversed() const { return clone(); }
    Node* target() const { return mTarget; }
    virtual void stop() { mDone = true; }

protected:
    // `child` as a part of a sequence or repeat (a copy when it already is one).
    static RefPtr<Action> adopt(Action* child);
    Node* mTarget = nullptr;
    bool mDone = false;
    bool mComposed = false; // already part of a sequence or repeat

private:
    // The scene manager's frame bookkeeping (it alone writes them; a node
    // reads whether an action it is given already runs elsewhere).
    friend class Node;
    friend class SceneManager;
    friend class FrameValidator;
    uint32_t elapsedFrames = 0;
    bool scheduled = false; // registered with the scene manager right now
    int32_t entryIndex = -1; // its place in the scene manager's list while scheduled
};

// Plays a frame animation once on a sprite.
class PlayFrames : public Action {
public:
    static RefPtr<PlayFrames> create(FrameAnimation* animation);
    static RefPtr<PlayFrames> create(const RefPtr<FrameAnimation>& animation) { return create(animation.get()); }
    void start(Node* target) override;
    void advanceTo(double t) override;
    double duration() const override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reversed() const override; // same frames, reverse order
    FrameAnimation* animation() const { return mAnimation.get(); }
private:
    RefPtr<FrameAnimation> mAnimation;
    int mShown = -1;
};

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(Action* inner);
    template <class T>
    static RefPtr<RepeatForever> create(const RefPtr<T>& inner) { return create(inner.get()); }
    void start(Node* target) override;
    void advanceTo(double t) override;
    double duration() const override { return -1; }
    RefPtr<Action> clone() const override;
    void stop() override;
private:
    RefPtr<Action> mInner;
    long long mLoop = 0;
};

class Sequence : public Action {
public:
    // Null entries are skipped.
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<Action>>& actions);
    void start(Node* target) override;
    void advanceTo(double t) override;
    double duration() const override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reversed() const override; // reversed children, reverse order
    void stop() override;
private:
    std::vector<RefPtr<Action>, ActionStorage<RefPtr<Action>>> mActions;
    size_t mCurrent = 0;
    double mCurrentStart = 0;
};

// Runs a function once; instant.
class CallBack : public Action {
public:
    static RefPtr<CallBack> create(std::function<void()> fn);
    void advanceTo(double t) override;
    RefPtr<Action> clone() const override;
    void fire(); // run now (used by sequences)
private:
    std::function<void()> mFn;
};

class Delay : public Action {
public:
    static RefPtr<Delay> create(float seconds);
    void advanceTo(double t) override;
    double duration() const override;
    RefPtr<Action> clone() const override;
private:
    float mSeconds = 0;
};

// A duration as the timed actions count it: `s` to the nearest microsecond,
// 0 for none (0.05f means 0.05 s).
double timedSeconds(float s);
// Whether `t` seconds (whole frames) reach `duration`, allowing for the
// rounding of both.
inline bool reachedSeconds(double t, double duration) { return t + FrameAnimation::kClockTolerance >= duration; }
// Progress 0..1 of a timed action `t` seconds into `duration`.
inline float progressAt(double t, double duration) { return static_cast<float>(std::clamp(t / duration, 0.0, 1.0)); }
// Where a move from `from` to `to` stands at progress `p`: the end point
// itself at 1, with no rounding. MoveTo and the scene manager's moves
// (Node::startMove) both step by it.
inline Vec2 pointAlong(Vec2 from, Vec2 to, float p) { return p >= 1.0f ? to : from + (to - from) * p; }

// Base of the actions that interpolate from the target's state at start.
class TimedAction : public Action {
public:
    void advanceTo(double t) override;
    double duration() const override { return mDuration; }
protected:
    explicit TimedAction(float seconds);
    virtual void apply(float progress) = 0; // 0..1
    float mSeconds;
private:
    double mDuration; // mSeconds to the microsecond, worked out once
};

class MoveTo : public TimedAction {
public:
    static RefPtr<MoveTo> create(float seconds, Vec2 to);
    void start(Node* target) override;
    // Where the next start (a run, or Node::restartAction) moves to.
    void setDestination(Vec2 to) { mTo = to; }
    Vec2 destination() const { return mTo; }
    RefPtr<Action> clone() const override;
protected:
    MoveTo(float s, Vec2 to) : TimedAction(s), mTo(to) {}
    void apply(float p) override;
    Vec2 mFrom, mTo;
};

// Cubic Bézier from the target's position at start through two control
// points to `end`, all in the parent's space.
class BezierTo : public TimedAction {
public:
    static RefPtr<BezierTo> create(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
    void start(Node* target) override;
    RefPtr<Action> clone() const override;
protected:
    BezierTo(float s, Vec2 c1, Vec2 c2, Vec2 e) : TimedAction(s), mC1(c1), mC2(c2), mEnd(e) {}
    void apply(float p) override;
    Vec2 mFrom, mC1, mC2, mEnd;
};

// Sweeps a ProgressOverlay's percentage from its value at start.
class ProgressTo : public TimedAction {
public:
    static RefPtr<ProgressTo> create(float seconds, float percent);
    void start(Node* target) override;
    RefPtr<Action> clone() const override;
protected:
    ProgressTo(float s, float pc) : TimedAction(s), mTo(pc) {}
    void apply(float p) override;
    float mFrom = 0, mTo;
};

// Opacity from its value at start to `opacity` (FadeIn: 255, FadeOut: 0).
class FadeTo : public TimedAction {
public:
    static RefPtr<FadeTo> create(float seconds, uint8_t opacity);
    void start(Node* target) override;
    RefPtr<Action> clone() const override;
protected:
    FadeTo(float s, uint8_t o) : TimedAction(s), mTo(o) {}
    void apply(float p) override;
    uint8_t mFrom = 0, mTo;
};
inline RefPtr<FadeTo> FadeIn(float seconds) { return FadeTo::create(seconds, 255); }
inline RefPtr<FadeTo> FadeOut(float seconds) { return FadeTo::create(seconds, 0); }

} // namespace engine
