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
        c.steps.push_back(Cadence::Step{at.index, static_cast<int32_t>(at.loop), -1, false});
    }
    // Step n shows when its index or round is not that of step n - 1; the
    // first follows the period's last, one period of rounds earlier.
    for (size_t n = 0; n < c.steps.size(); ++n) {
        const Cadence::Step& b = c.steps[n == 0 ? c.steps.size() - 1 : n - 1];
        const int64_t roundBefore = n == 0 ? b.loop - c.loopsPerPeriod : b.loop;
        c.steps[n].before = b.index;
        c.steps[n].shows = c.steps[n].index != b.index || c.steps[n].loop != roundBefore;
    }
    mCadences.push_back(std::move(c));
    return static_cast<int32_t>(mCadences.size() - 1);
}

void SceneManager::bindCadence(FrameLoop& l, uint32_t steps, int32_t shown, uint32_t loop) {
    const int32_t cadence = cadenceFor(*l.animation);
    l.cadence = static_cast<int8_t>(cadence);
    if (cadence >= 0) {
        const Cadence& c = mCadences[static_cast<size_t>(cadence)];
        const uint32_t periods = steps / c.period, sub = steps % c.period;
        const Cadence::Step& at = c.steps[sub];
        // The table's steps show only changes, so it serves a loop that
        // shows what the table has at its step now.
        if (at.index == shown &&
            static_cast<uint32_t>(static_cast<uint64_t>(periods) * static_cast<uint64_t>(c.loopsPerPeriod) +
                                  static_cast<uint64_t>(at.loop)) == loop) {
            l.count = periods;
            l.sub = static_cast<uint16_t>(sub);
            return;
        }
        // Out of step with it (the interval changed under a loop counted
        // in another): the clock, which names the same frames.
        l.cadence = -1;
    }
    l.count = steps;
    l.shown = shown;
    l.loop = loop;
    l.sub = 0; // looks at the clock on the next step
}

SceneManager::LoopAt SceneManager::loopAt(const FrameLoop& l) const {
    if (l.cadence < 0) return LoopAt{l.count, l.shown, l.loop};
    const Cadence& c = mCadences[static_cast<size_t>(l.cadence)];
    const Cadence::Step& at = c.steps[l.sub];
    return LoopAt{l.count * c.period + l.sub, at.index,
                  static_cast<uint32_t>(static_cast<uint64_t>(l.count) * static_cast<uint64_t>(c.loopsPerPeriod) +
                                        static_cast<uint64_t>(at.loop))};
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

// Deliberate: a node taken from another manager leaves its loop place there,
// which would otherwise go on stepping a sprite it can no longer stop.
void SceneManager::adoptNode(Node* node) {
    if (node->mScheduler == this) return;
    if (node->mScheduler && node->mFrameLoop >= 0) node->mScheduler->releaseLoopPlace(node);
    node->mScheduler = this;
}

bool SceneManager::addFrameLoop(Sprite* sprite, FrameAnimation* animation) {
    if (sprite->mLooping) return false;
    // A place kept in another manager stays there for its actions to take
    // (runAction then lets it go).
    if (sprite->mScheduler != this && sprite->mFrameLoop >= 0) return false;
    int32_t at = sprite->mFrameLoop;
    if (at < 0) {
        adoptNode(sprite);
        if (!mFreeLoops.empty()) {
            at = mFreeLoops.back();
            mFreeLoops.pop_back();
        } else {
            at = static_cast<int32_t>(mLoops.size());
            mLoops.emplace_back();
        }
        sprite->mFrameLoop = at;
        mLoops[static_cast<size_t>(at)].sprite = sprite;
    }
    // Its own place, where it looped before: written, not read (a missile
    // launched again finds it long out of the cache).
    ENGINE_ASSERT(static_cast<size_t>(at) < mLoops.size() && mLoops[static_cast<size_t>(at)].sprite == sprite,
                  "a sprite names a frame loop place that is not its own");
    // Its first frame shows at once, as a frame animation's does when it
    // starts (set before it loops: it is the loop's own).
    const bool any = !animation->frames().empty();
    if (any) sprite->setFrame(animation->frames()[0].get());
    sprite->mLooping = true;
    FrameLoop& l = mLoops[static_cast<size_t>(at)];
    l.sprite = sprite;
    l.animation = animation;
    l.flags = static_cast<uint8_t>(kLooping | (sprite->isRunning() ? kRunning : 0));
    bindCadence(l, 0, any ? 0 : -1, 0);
    return true;
}

// Only for a looping node of this manager (removeActions): its place is its own.
void SceneManager::removeFrameLoop(Node* node) {
    const int32_t at = node->mFrameLoop;
    ENGINE_ASSERT(node->mScheduler == this && at >= 0 && static_cast<size_t>(at) < mLoops.size() &&
                      mLoops[static_cast<size_t>(at)].sprite == node,
                  "a looping node whose frame loop place is not its own");
    node->mLooping = false;
    mLoops[static_cast<size_t>(at)].flags = 0;
}

void SceneManager::loopFrameSet(Node* sprite) {
    SceneManager& m = *sprite->mScheduler;
    ENGINE_ASSERT(sprite->mLooping && static_cast<size_t>(sprite->mFrameLoop) < m.mLoops.size() &&
                      m.mLoops[static_cast<size_t>(sprite->mFrameLoop)].sprite == sprite,
                  "a looping sprite whose frame loop place is not its own");
    m.mLoops[static_cast<size_t>(sprite->mFrameLoop)].flags |= kFrameSet;
}

void SceneManager::releaseLoopPlace(Node* node) {
    const int32_t at = node->mFrameLoop;
    node->mFrameLoop = -1;
    node->mLooping = false;
    if (at < 0 || static_cast<size_t>(at) >= mLoops.size() || mLoops[static_cast<size_t>(at)].sprite != node) return;
    FrameLoop& l = mLoops[static_cast<size_t>(at)];
    l.sprite = nullptr;
    l.flags = 0;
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
        mLoops[static_cast<size_t>(target->mFrameLoop)].sprite == target) {
        uint8_t& flags = mLoops[static_cast<size_t>(target->mFrameLoop)].flags;
        flags = static_cast<uint8_t>(running ? flags | kRunning : flags & ~kRunning);
    }
    if (target->mActionEntries == 0) return;
    for (int32_t i = target->mFirstActionEntry; i >= 0; i = mActions[static_cast<size_t>(i)].nextOfTarget)
        mActions[static_cast<size_t>(i)].running = running;
}

// A loop's frame change: `now` in place of `before`, the frame its last step
// showed, which its sprite shows unless a frame was set on it since. Then it
// compares with what the sprite shows, as a restarted animation would.
inline void SceneManager::showLoopChange(FrameLoop& l, SpriteFrame* now, SpriteFrame* before) {
    if ((l.flags & kFrameSet) || !before) {
        l.flags = static_cast<uint8_t>(l.flags & ~kFrameSet);
        l.sprite->showLoopFrame(now);
    } else if (now != before) {
        l.sprite->putLoopFrame(now);
    }
}

void SceneManager::stepFrameLoops() {
    if (mLoopsInterval != mFrameInterval) {
        // Rebound from where each stands on the old interval's tables.
        mLoopsInterval = mFrameInterval;
        for (FrameLoop& l : mLoops)
            if (l.flags & kLooping) {
                const LoopAt was = loopAt(l);
                bindCadence(l, was.steps, was.shown, was.loop);
            }
    }
    if (mFreeLoops.size() >= kPackFrom && mFreeLoops.size() * 2 > mLoops.size()) packFrameLoops();
    // Nothing here calls out: a frame change only swaps a frame and a size.
    // The sprite is written only when its frame changes, and read only on the
    // first change after a frame was set on it (fetching the sprites of the
    // loops a few places ahead measured no faster).
    for (FrameLoop& l : mLoops) {
        if (!(l.flags & kRunning)) continue;
        const FrameAnimation::Frames& frames = l.animation->frames();
        if (l.cadence >= 0) {
            const Cadence& c = mCadences[static_cast<size_t>(l.cadence)];
            if (++l.sub == c.period) {
                l.sub = 0;
                ++l.count;
            }
            const Cadence::Step& at = c.steps[l.sub];
            if (!at.shows) continue;
            showLoopChange(l, frames[static_cast<size_t>(at.index)].get(), frames[static_cast<size_t>(at.before)].get());
            continue;
        }
        l.count += 1;
        // Until a step before the next change the clock is only counted.
        if (l.sub > 0) {
            --l.sub;
            continue;
        }
        const FrameAnimation::LoopFrame at = l.animation->loopFrameAt(static_cast<double>(l.count) * mFrameInterval);
        const double quiet = std::floor(at.quietUntil / mFrameInterval) - 1 - static_cast<double>(l.count);
        l.sub = quiet > 0 ? static_cast<uint16_t>(std::min(quiet, 65535.0)) : 0;
        if (at.index < 0) continue;
        // A new round shows its frame even where the index is the same, as a
        // restarted animation does.
        const auto loop = static_cast<uint32_t>(at.loop);
        if (at.index != l.shown || loop != l.loop || at.everyStep) {
            showLoopChange(l, frames[static_cast<size_t>(at.index)].get(),
                           l.shown >= 0 ? frames[static_cast<size_t>(l.shown)].get() : nullptr);
            l.shown = at.index;
            l.loop = loop;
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
