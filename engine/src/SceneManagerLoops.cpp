// Looping frame animations of sprites (Sprite::loopFrames), stepped as plain
// data before the actions.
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

// What a step reads of a sprite: whether it runs, and the frame it shows.
void prefetchSprite(const Sprite* s) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(s);
    __builtin_prefetch(reinterpret_cast<const char*>(s) + sizeof(Node));
#else
    (void)s;
#endif
}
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
    if (sprite->mFrameLoop >= 0) return false;
    sprite->mFrameLoop = static_cast<int32_t>(mLoops.size());
    sprite->mScheduler = this;
    mLoops.push_back(FrameLoop{sprite, animation, 0, 0, -1, 0, -1, 0, 0});
    FrameLoop& l = mLoops.back();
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
    node->mFrameLoop = -1;
    if (static_cast<size_t>(at) + 1 != mLoops.size()) {
        mLoops[static_cast<size_t>(at)] = std::move(mLoops.back());
        mLoops[static_cast<size_t>(at)].sprite->mFrameLoop = at;
    }
    mLoops.pop_back();
}

void SceneManager::stepFrameLoops() {
    if (mLoopsInterval != mFrameInterval) {
        mLoopsInterval = mFrameInterval;
        for (FrameLoop& l : mLoops) bindCadence(l);
    }
    // Nothing here calls out: setFrame only swaps a frame and a size.
    auto stepOne = [this](FrameLoop& l) {
        Sprite* s = l.sprite;
        if (!s->isRunning()) return;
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
                s->setFrame(l.animation->frames()[static_cast<size_t>(at.index)].get());
                l.shown = at.index;
                l.loop = loop;
            }
            return;
        }
        // Until a step before the next change the clock is only counted.
        if (l.elapsedFrames <= l.quietUntil) return;
        const FrameAnimation::LoopFrame at =
            l.animation->loopFrameAt(static_cast<double>(l.elapsedFrames) * mFrameInterval);
        const double quiet = std::floor(at.quietUntil / mFrameInterval) - 1;
        l.quietUntil = quiet > static_cast<double>(l.elapsedFrames)
                           ? static_cast<uint32_t>(std::min(quiet, 4.0e9))
                           : l.elapsedFrames;
        if (at.index < 0) return;
        // A new round shows its frame even where the index is the same, as a
        // restarted animation does.
        if (at.index != l.shown || at.loop != l.loop || at.everyStep) {
            s->setFrame(l.animation->frames()[static_cast<size_t>(at.index)].get());
            l.shown = at.index;
            l.loop = at.loop;
        }
    };
    // The loops are in no order of memory: where they are too many for their
    // sprites to stay in the cache, those a few loops ahead are fetched while
    // one is stepped.
    constexpr size_t kAhead = 8, kFetchFrom = 1024;
    const size_t count = mLoops.size();
    if (count <= kFetchFrom) {
        for (FrameLoop& l : mLoops) stepOne(l);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) prefetchSprite(mLoops[i + kAhead].sprite);
        stepOne(mLoops[i]);
    }
}

} // namespace engine
