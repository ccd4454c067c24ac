// Frame animations kept as plain data: looping ones (Sprite::loopFrames),
// stepped before the actions, and plays once with a call at their end
// (Sprite::playFramesOnce), stepped in their place among the actions.
//
// A loop's frame after n steps is that of FrameAnimation::loopFrameAt at n
// frame intervals. At the usual interval of 1/60 s most cadences repeat after
// a few dozen steps: n steps are n/60 s, so after P steps with P/60 a whole
// number m of rounds the frames shown repeat, m rounds on. Such a cadence is
// worked out once for a period and then read from its table, which shows the
// same frames on the same steps as long as no step ever falls exactly on the
// clock's tolerance before a frame change, where rounding alone would decide.
// With t = n/60 s and a delay of D microseconds that needs
// 50000 n + 3 = 3 D k for whole n and k, which has no solution when D and
// 50000 share a factor (every delay of whole tens of microseconds does). Other
// delays and intervals, and periods too long for a table, take the clock's
// own arithmetic each time a frame may change.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Actions.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
constexpr double kUsualInterval = 1.0 / 60.0;
constexpr uint32_t kLongestPeriod = 4096;
constexpr size_t kMostCadences = 64;
// Places left by ended loops are packed away once they outnumber the loops
// and there are this many of them.
constexpr size_t kPackFrom = 256;
} // namespace

int32_t SceneManager::cadenceFor(const FrameAnimation& animation) {
    const auto frames = static_cast<int32_t>(animation.frames().size());
    const double delay = animation.delaySeconds();
    if (mFrameInterval != kUsualInterval || frames == 0) return -1;
    for (size_t i = 0; i < mCadences.size(); ++i) {
        const Cadence& c = mCadences[i];
        if (c.delay == delay && c.frames == frames && c.interval == mFrameInterval) return static_cast<int32_t>(i);
    }
    // The delay is a whole number of microseconds (FrameAnimation rounds it).
    const double micros = std::round(delay * 1e6);
    if (!(micros >= 1 && micros < 1e9) || mCadences.size() >= kMostCadences) return -1;
    const auto d = static_cast<int64_t>(micros);
    if (std::gcd(d, int64_t{50000}) == 1) return -1;
    // P steps = P * 50000 / 3 microseconds = m rounds of frames * d.
    const int64_t round = 3 * frames * d;
    const int64_t g = std::gcd(round, int64_t{50000});
    const int64_t period = round / g;
    if (period > kLongestPeriod) return -1;
    Cadence c{delay, mFrameInterval, frames, static_cast<uint32_t>(period), 50000 / g, {}};
    c.steps.reserve(static_cast<size_t>(period));
    for (int64_t n = 0; n < period; ++n) {
        const FrameAnimation::LoopFrame at = animation.loopFrameAt(static_cast<double>(n) * mFrameInterval);
        if (at.everyStep || at.index < 0 || at.loop < 0 || at.loop > c.loopsPerPeriod) return -1;
        c.steps.push_back(Cadence::Step{at.index, static_cast<int32_t>(at.loop)});
    }
    mCadences.push_back(std::move(c));
    return static_cast<int32_t>(mCadences.size() - 1);
}

void SceneManager::bindCadence(FrameLoop& l) {
    l.cadence = cadenceFor(*l.animation);
    l.quietUntil = 0;
    if (l.cadence < 0) return;
    const Cadence& c = mCadences[static_cast<size_t>(l.cadence)];
    l.phase = l.elapsedFrames % c.period;
    l.loopBase = static_cast<int64_t>(l.elapsedFrames / c.period) * c.loopsPerPeriod;
}

RefPtr<FrameAnimation> SceneManager::sharedAnimation(const std::vector<RefPtr<SpriteFrame>>& frames, float delay,
                                                     FrameAnimation* own) {
    constexpr size_t kRecent = 16;
    // No two kept here are alike (one is kept only when none was), so the
    // caller's own, when kept and alike, is the one the search would find.
    if (own)
        for (const RefPtr<FrameAnimation>& a : mRecentAnimations)
            if (a.get() == own) {
                if (own->sameAs(frames, delay)) return a;
                break;
            }
    for (const RefPtr<FrameAnimation>& a : mRecentAnimations)
        if (a->sameAs(frames, delay)) return a;
    RefPtr<FrameAnimation> made = own && own->sameAs(frames, delay) ? RefPtr<FrameAnimation>(own)
                                                                    : FrameAnimation::create(frames, delay);
    if (mRecentAnimations.size() < kRecent) {
        mRecentAnimations.push_back(made);
    } else {
        mRecentAnimations[mNextRecentAnimation] = made;
        mNextRecentAnimation = (mNextRecentAnimation + 1) % kRecent;
    }
    return made;
}

bool SceneManager::addFrameLoop(Sprite* sprite, FrameAnimation* animation) {
    if (sprite->mLooping) return false;
    int32_t at = sprite->mFrameLoop;
    if (at >= 0) {
        // Its own place, where it looped before (in another manager: none here).
        if (sprite->mScheduler != this || static_cast<size_t>(at) >= mLoops.size() ||
            mLoops[static_cast<size_t>(at)].sprite != sprite)
            return false;
    } else if (!mFreeLoops.empty()) {
        at = mFreeLoops.back();
        mFreeLoops.pop_back();
    } else {
        at = static_cast<int32_t>(mLoops.size());
        mLoops.emplace_back();
    }
    sprite->mFrameLoop = at;
    sprite->mLooping = true;
    sprite->mScheduler = this;
    FrameLoop& l = mLoops[static_cast<size_t>(at)];
    l = FrameLoop{sprite, animation, 0, 0, -1, -1, 0, true, sprite->isRunning(), 0, 0};
    bindCadence(l);
    // Its first frame shows at once, as a frame animation's does when it starts.
    if (!animation->frames().empty()) {
        sprite->setFrame(animation->frames()[0].get());
        l.shown = 0;
    }
    return true;
}

void SceneManager::removeFrameLoop(Node* node) {
    const int32_t at = node->mFrameLoop;
    if (at < 0 || static_cast<size_t>(at) >= mLoops.size() || mLoops[static_cast<size_t>(at)].sprite != node) return;
    node->mLooping = false;
    FrameLoop& l = mLoops[static_cast<size_t>(at)];
    l.looping = l.running = false;
    l.animation = nullptr; // lets go of frames only, never of a node
}

void SceneManager::releaseLoopPlace(Node* node) {
    const int32_t at = node->mFrameLoop;
    node->mFrameLoop = -1;
    node->mLooping = false;
    if (at < 0 || static_cast<size_t>(at) >= mLoops.size() || mLoops[static_cast<size_t>(at)].sprite != node) return;
    FrameLoop& l = mLoops[static_cast<size_t>(at)];
    l.sprite = nullptr;
    l.looping = l.running = false;
    l.animation = nullptr;
    mFreeLoops.push_back(at);
}

void SceneManager::packFrameLoops() {
    size_t kept = 0;
    for (size_t i = 0; i < mLoops.size(); ++i) {
        if (!mLoops[i].sprite) continue;
        if (kept != i) {
            mLoops[kept] = std::move(mLoops[i]);
            mLoops[kept].sprite->mFrameLoop = static_cast<int32_t>(kept);
        }
        ++kept;
    }
    mLoops.resize(kept);
    mFreeLoops.clear();
}

void SceneManager::targetRunning(Node* target, bool running) {
    if (target->mLooping && static_cast<size_t>(target->mFrameLoop) < mLoops.size() &&
        mLoops[static_cast<size_t>(target->mFrameLoop)].sprite == target)
        mLoops[static_cast<size_t>(target->mFrameLoop)].running = running;
    if (target->mActionEntries == 0) return;
    for (int32_t i = target->mFirstActionEntry; i >= 0; i = mActions[static_cast<size_t>(i)].nextOfTarget)
        mActions[static_cast<size_t>(i)].running = running;
}

void SceneManager::stepFrameLoops() {
    if (mLoopsInterval != mFrameInterval) {
        mLoopsInterval = mFrameInterval;
        for (FrameLoop& l : mLoops)
            if (l.looping) bindCadence(l);
    }
    if (mFreeLoops.size() >= kPackFrom && mFreeLoops.size() * 2 > mLoops.size()) packFrameLoops();
    // Nothing here calls out: a frame change only swaps a frame and a size. The
    // sprite itself is read only when its frame changes (fetching the
    // sprites of the loops a few places ahead measured no faster).
    for (FrameLoop& l : mLoops) {
        if (!l.running) continue;
        l.elapsedFrames += 1;
        if (l.cadence >= 0) {
            const Cadence& c = mCadences[static_cast<size_t>(l.cadence)];
            if (++l.phase == c.period) {
                l.phase = 0;
                l.loopBase += c.loopsPerPeriod;
            }
            const Cadence::Step at = c.steps[l.phase];
            const int64_t loop = l.loopBase + at.loop;
            if (at.index != l.shown || loop != l.loop) {
                l.sprite->showLoopFrame(l.animation->frames()[static_cast<size_t>(at.index)].get());
                l.shown = at.index;
                l.loop = loop;
            }
            continue;
        }
        // Until a step before the next change the clock is only counted.
        if (l.elapsedFrames <= l.quietUntil) continue;
        const FrameAnimation::LoopFrame at =
            l.animation->loopFrameAt(static_cast<double>(l.elapsedFrames) * mFrameInterval);
        const double quiet = std::floor(at.quietUntil / mFrameInterval) - 1;
        l.quietUntil = quiet > static_cast<double>(l.elapsedFrames)
                           ? static_cast<uint32_t>(std::min(quiet, 4.0e9))
                           : l.elapsedFrames;
        if (at.index < 0) continue;
        // A new round shows its frame even where the index is the same, as a
        // restarted animation does.
        if (at.index != l.shown || at.loop != l.loop || at.everyStep) {
            l.sprite->showLoopFrame(l.animation->frames()[static_cast<size_t>(at.index)].get());
            l.shown = at.index;
            l.loop = at.loop;
        }
    }
}

// --- Frame plays ---------------------------------------------------------------

void SceneManager::addFramePlay(Sprite* target, FrameAnimation* animation, void (*played)(Sprite&)) {
    const int32_t slot = linkEntry(target);
    ActionEntry& e = mActions[static_cast<size_t>(slot)];
    e.kind = EntryKind::FramePlay;
    e.frames = animation;
    e.play.played = played;
    // Its first frame shows at once, as a frame animation's does when it starts.
    if (!animation->frames().empty()) {
        target->setFrame(animation->frames()[0].get());
        e.play.shown = 0;
    }
}

// One step of a frame play: what PlayFrames::advanceTo shows, and at its end
// the call a sequence of it and a call-back would make in the same step, the
// play still counted among the running actions until the call returns.
void SceneManager::stepFramePlay(int32_t slot) {
    ActionEntry& e = mActions[static_cast<size_t>(slot)];
    e.steps += 1;
    const FrameAnimation::PlayFrame at = e.frames->playFrameAt(static_cast<double>(e.steps) * mFrameInterval);
    if (at.index >= 0 && at.index != e.play.shown) {
        static_cast<Sprite*>(e.target)->setFrame(e.frames->frames()[static_cast<size_t>(at.index)].get());
        e.play.shown = at.index;
    }
    if (!at.ended) return;
    // The target stays alive through the call even if it removes it.
    RefPtr<Node> hold(e.target);
    if (e.play.played) e.play.played(*static_cast<Sprite*>(e.target));
    // The call may have stopped it (and grown the list of slots); a slot
    // ended in the pass is not reused before the pass is over.
    if (!mActions[static_cast<size_t>(slot)].dead) markDead(slot);
}

// --- Moves ------------------------------------------------------------------------

// Starts as a MoveTo run now does: from where the target stands, its first
// step on the next frame, last in the running order.
void SceneManager::addMove(Node* target, float seconds, Vec2 to) {
    const int32_t slot = linkEntry(target);
    ActionEntry& e = mActions[static_cast<size_t>(slot)];
    e.kind = EntryKind::Move;
    e.move = MoveState{target->getPosition(), to, timedSeconds(seconds)};
    target->mMoveEntry = slot;
}

// As restartAction on a MoveTo given a new destination: from where the
// target stands now, in the same place of the running order.
bool SceneManager::restartMove(Node* target, Vec2 to) {
    if (mInActionPass) return false;
    const int32_t slot = target->mMoveEntry;
    if (slot < 0 || static_cast<size_t>(slot) >= mActions.size()) return false;
    ActionEntry& e = mActions[static_cast<size_t>(slot)];
    if (e.dead || e.target != target || e.kind != EntryKind::Move) return false;
    e.move.from = target->getPosition();
    e.move.to = to;
    e.steps = 0;
    return true;
}

} // namespace engine
