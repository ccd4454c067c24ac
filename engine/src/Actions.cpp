// Timed actions. Elapsed time always arrives as a whole number of frames
// converted to seconds, so every comparison below allows for the rounding of
// that conversion (and of the float seconds the game passes) with a tolerance
// far below one frame.
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/ProgressOverlay.h"

namespace engine {

namespace {
constexpr double kTolerance = FrameAnimation::kClockTolerance;
} // namespace

// 0.05f is 0.0500000007; summing that drifts. Durations are taken as the
// nearest microsecond, which is what the game means by them.
double timedSeconds(float s) {
    if (!(s > 0)) return 0;
    return std::round(static_cast<double>(s) * 1e6) / 1e6;
}

// A composite owns the state of its children; one child shared by two
// composites would be started and finished by both.
RefPtr<Action> Action::adopt(Action* child) {
    RefPtr<Action> own = child->mComposed ? child->clone() : RefPtr<Action>(child);
    own->mComposed = true;
    return own;
}

void Action::start(Node* target) {
    mTarget = target;
    mDone = false;
}

// --- FrameAnimation, PlayFrames ---------------------------------------------

RefPtr<FrameAnimation> FrameAnimation::create(const std::vector<RefPtr<SpriteFrame>>& frames,
                                              float delay) {
    RefPtr<FrameAnimation> a(new FrameAnimation());
    a->mFrames.assign(frames.begin(), frames.end());
    // A missing frame (null) would show nothing; it is left out instead.
    std::erase(a->mFrames, nullptr);
    a->mDelay = delay;
    a->mDelaySeconds = timedSeconds(delay);
    return a;
}

bool FrameAnimation::sameAs(const std::vector<RefPtr<SpriteFrame>>& frames, float delay) const {
    if (delay != mDelay && !(std::isnan(delay) && std::isnan(mDelay))) return false;
    size_t at = 0;
    for (const auto& f : frames) {
        if (!f) continue;
        if (at == mFrames.size() || mFrames[at].get() != f.get()) return false;
        ++at;
    }
    return at == mFrames.size();
}

// What a repeated PlayFrames shows after its step at `t`: the round that
// started last (round k starts at exactly k lengths), and within it the frame
// PlayFrames::advanceTo picks.
FrameAnimation::LoopFrame FrameAnimation::loopFrameAt(double t) const {
    const int n = static_cast<int>(mFrames.size());
    if (n == 0) return {-1, 0, false, 1e300};
    const double length = lengthSeconds();
    if (length <= kTolerance) return {n - 1, 0, true, t};
    const auto loop = static_cast<int64_t>(std::floor((t + kTolerance) / length));
    const double start = static_cast<double>(loop) * length;
    const double local = t - start;
    int index = n - 1;
    const double slot = std::floor((local + kTolerance) / mDelaySeconds);
    if (slot < static_cast<double>(n - 1)) index = static_cast<int>(std::max(0.0, slot));
    const double next = index < n - 1 ? start + static_cast<double>(index + 1) * mDelaySeconds : start + length;
    return {index, loop, false, next - 2 * kTolerance};
}

RefPtr<PlayFrames> PlayFrames::create(FrameAnimation* animation) {
    if (!animation) return nullptr;
    RefPtr<PlayFrames> p(new PlayFrames());
    p->mAnimation = animation;
    return p;
}

void PlayFrames::start(Node* target) {
    Action::start(target);
    mShown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    const auto& frames = mAnimation->frames();
    if (sprite && !frames.empty()) {
        sprite->setFrame(frames[0].get());
        mShown = 0;
    }
}

double PlayFrames::duration() const { return mAnimation->lengthSeconds(); }

void PlayFrames::advanceTo(double t) {
    const FrameAnimation::PlayFrame at = mAnimation->playFrameAt(t);
    if (at.index >= 0 && at.index != mShown) {
        if (auto* sprite = dynamic_cast<Sprite*>(mTarget)) sprite->setFrame(mAnimation->frames()[at.index].get());
        mShown = at.index;
    }
    if (at.ended) mDone = true;
}

RefPtr<Action> PlayFrames::clone() const { return create(mAnimation.get()); }

RefPtr<Action> PlayFrames::reversed() const {
    std::vector<RefPtr<SpriteFrame>> frames(mAnimation->frames().rbegin(), mAnimation->frames().rend());
    return create(FrameAnimation::create(std::move(frames), mAnimation->delay()).get());
}

// --- RepeatForever ------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(Action* inner) {
    if (!inner) return nullptr;
    RefPtr<RepeatForever> r(new RepeatForever());
    r->mInner = adopt(inner);
    return r;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    mLoop = 0;
    mInner->start(target);
}

void RepeatForever::advanceTo(double t) {
    const double length = mInner->duration();
    if (length < 0) { // the inner action never ends: nothing to repeat
        mInner->advanceTo(t);
        return;
    }
    if (length <= kTolerance) {
        // An instant body runs once per step; looping it on time would spin.
        if (mInner->isDone()) mInner->start(mTarget);
        mInner->advanceTo(0);
        return;
    }
    // Loop k starts at exactly k * length: the cadence is that of the clock.
    const long long loop = static_cast<long long>(std::floor((t + kTolerance) / length));
    // A body shorter than a frame runs several whole loops in one step; a
    // bound keeps a pathological one from stalling the frame.
    if (loop - mLoop > 64) mLoop = loop - 64;
    while (mLoop < loop) {
        mInner->advanceTo(length); // finish this loop (its last call-backs run)
        if (mDone) return;         // a call-back stopped us
        ++mLoop;
        mInner->start(mTarget);
    }
    mInner->advanceTo(t - static_cast<double>(mLoop) * length);
}

RefPtr<Action> RepeatForever::clone() const { return create(mInner->clone().get()); }

void RepeatForever::stop() {
    Action::stop();
    mInner->stop();
}

// --- Sequence -----------------------------------------------------------------

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    RefPtr<Sequence> s(new Sequence());
    s->mActions.reserve(actions.size());
    for (const RefPtr<Action>& a : actions)
        if (a) s->mActions.push_back(adopt(a.get()));
    return s;
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<Action>>& actions) {
    RefPtr<Sequence> s(new Sequence());
    s->mActions.reserve(actions.size());
    for (const auto& a : actions)
        if (a) s->mActions.push_back(adopt(a.get()));
    return s;
}

void Sequence::start(Node* target) {
    Action::start(target);
    mCurrent = 0;
    mCurrentStart = 0;
    if (!mActions.empty()) mActions[0]->start(target);
}

void Sequence::advanceTo(double t) {
    // Each child starts at the exact time its predecessor's length ends (in
    // the step that reaches it); instant children in a row run in one step.
    while (mCurrent < mActions.size()) {
        Action* child = mActions[mCurrent].get();
        child->advanceTo(t - mCurrentStart);
        if (mDone) return; // a call-back stopped the sequence
        if (!child->isDone()) return;
        const double length = child->duration();
        mCurrentStart += length > 0 ? length : 0;
        ++mCurrent;
        if (mCurrent < mActions.size()) mActions[mCurrent]->start(mTarget);
    }
    mDone = true;
}

double Sequence::duration() const {
    double total = 0;
    for (const auto& a : mActions) {
        const double d = a->duration();
        if (d < 0) return -1;
        total += d;
    }
    return total;
}

RefPtr<Action> Sequence::clone() const {
    RefPtr<Sequence> s(new Sequence());
    for (const auto& a : mActions) s->mActions.push_back(adopt(a->clone().get()));
    return s;
}

RefPtr<Action> Sequence::reversed() const {
    RefPtr<Sequence> s(new Sequence());
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it)
        s->mActions.push_back(adopt((*it)->reversed().get()));
    return s;
}

void Sequence::stop() {
    Action::stop();
    if (mCurrent < mActions.size()) mActions[mCurrent]->stop();
}

// --- CallBack, Delay ----------------------------------------------------------

RefPtr<CallBack> CallBack::create(std::function<void()> fn) {
    RefPtr<CallBack> c(new CallBack());
    c->mFn = std::move(fn);
    return c;
}

void CallBack::advanceTo(double) {
    if (mDone) return;
    mDone = true; // before the call: it may stop or restart things
    fire();
}

void CallBack::fire() {
    if (mFn) mFn();
}

RefPtr<Action> CallBack::clone() const { return create(mFn); }

RefPtr<Delay> Delay::create(float s) {
    RefPtr<Delay> d(new Delay());
    d->mSeconds = s;
    return d;
}

void Delay::advanceTo(double t) {
    if (reachedSeconds(t, timedSeconds(mSeconds))) mDone = true;
}

double Delay::duration() const { return timedSeconds(mSeconds); }

RefPtr<Action> Delay::clone() const { return create(mSeconds); }

// --- Timed interpolations -----------------------------------------------------

TimedAction::TimedAction(float s) : mSeconds(s), mDuration(timedSeconds(s)) {}

void TimedAction::advanceTo(double t) {
    const double d = mDuration;
    if (reachedSeconds(t, d)) {
        apply(1.0f);
        mDone = true;
        return;
    }
    apply(progressAt(t, d));
}

RefPtr<MoveTo> MoveTo::create(float s, Vec2 to) { return RefPtr<MoveTo>(new MoveTo(s, to)); }

void MoveTo::start(Node* target) {
    Action::start(target);
    mFrom = target ? target->getPosition() : Vec2{};
}

void MoveTo::apply(float p) {
    mTarget->setPosition(pointAlong(mFrom, mTo, p));
}

RefPtr<Action> MoveTo::clone() const { return create(mSeconds, mTo); }

RefPtr<BezierTo> BezierTo::create(float s, Vec2 c1, Vec2 c2, Vec2 e) {
    return RefPtr<BezierTo>(new BezierTo(s, c1, c2, e));
}

void BezierTo::start(Node* target) {
    Action::start(target);
    mFrom = target ? target->getPosition() : Vec2{};
}

void BezierTo::apply(float p) {
    if (p >= 1.0f) {
        mTarget->setPosition(mEnd);
        return;
    }
    const float q = 1.0f - p;
    const float w0 = q * q * q, w1 = 3 * q * q * p, w2 = 3 * q * p * p, w3 = p * p * p;
    mTarget->setPosition(mFrom * w0 + mC1 * w1 + mC2 * w2 + mEnd * w3);
}

RefPtr<Action> BezierTo::clone() const { return create(mSeconds, mC1, mC2, mEnd); }

RefPtr<ProgressTo> ProgressTo::create(float s, float percent) {
    return RefPtr<ProgressTo>(new ProgressTo(s, percent));
}

void ProgressTo::start(Node* target) {
    Action::start(target);
    auto* overlay = dynamic_cast<ProgressOverlay*>(target);
    mFrom = overlay ? overlay->getPercentage() : 0;
}

void ProgressTo::apply(float p) {
    if (auto* overlay = dynamic_cast<ProgressOverlay*>(mTarget))
        overlay->setPercentage(p >= 1.0f ? mTo : mFrom + (mTo - mFrom) * p);
}

RefPtr<Action> ProgressTo::clone() const { return create(mSeconds, mTo); }

RefPtr<FadeTo> FadeTo::create(float s, uint8_t o) { return RefPtr<FadeTo>(new FadeTo(s, o)); }

void FadeTo::start(Node* target) {
    Action::start(target);
    mFrom = target ? target->getOpacity() : 0;
}

void FadeTo::apply(float p) {
    const float v = static_cast<float>(mFrom) + (static_cast<float>(mTo) - static_cast<float>(mFrom)) * p;
    mTarget->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

RefPtr<Action> FadeTo::clone() const { return create(mSeconds, mTo); }

} // namespace engine
