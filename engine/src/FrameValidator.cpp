/*
 * Compares the scene trees with the scheduler's tables and describes the first disagreement in
 * words; an empty string means that none was found. The running and the next scene are walked
 * first, then the action table with its chains and the frame loops, then the update list. Each
 * check returns at its first fault, so later steps may index with what earlier ones have proved.
 * The working lists are static and shared between calls, so calls must not overlap. The scenes are
 * only read.
 */
#include "FrameValidator.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Tested after a node's children have been gathered, so a large family may pass it before the walk
// stops.
constexpr std::size_t kMaxNodes = 1000000;

// Builds text such as: Sprite "hero" tag 3. An empty name and the tag -1 are left out. `n` must
// not be null.
std::string describe(const Node* n) {
    std::string d = n->kindName();
    if (!n->getName().empty()) d += " \"" + n->getName() + "\"";
    if (n->getTag() != -1) d += " tag " + std::to_string(n->getTag());
    return d;
}
} // namespace

std::string FrameValidator::firstBrokenInvariant(const SceneManager& scenes) {
    // Either scene may be absent, and is then skipped.
    for (const Node* root : {static_cast<const Node*>(scenes.mRunning.get()),
                             static_cast<const Node*>(scenes.mNext.get())}) {
        if (!root) continue;
        if (std::string fault = checkTree(root); !fault.empty()) return fault;
    }
    if (std::string fault = checkActions(scenes); !fault.empty()) return fault;
    return checkUpdates(scenes);
}

std::string FrameValidator::checkTree(const Node* root) {
    if (root->mParent) return "a scene has a parent: " + describe(root->mParent);
    // Reused from frame to frame, so a validating build allocates nothing
    // here once the lists have grown to the size of the world.
    static std::vector<const Node*> open, seen;
    open.clear();
    seen.clear();
    // `open` is the stack of nodes whose children are still to be looked at, `seen` collects each
    // node met. A child is checked when its parent is taken off the stack, so the root itself gets
    // only the parent test above.
    open.push_back(root);
    seen.push_back(root);
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        for (const RefPtr<Node>& child : n->mChildren) {
            const Node* c = child.get();
            if (!c) return "a null child under " + describe(n);
            if (c->mParent != n)
                return describe(c) + " is a child of " + describe(n) + " but names " +
                       (c->mParent ? describe(c->mParent) : std::string("no parent")) + " as its parent";
            // Running is a state of the whole tree: comparing each child with its parent carries
            // the root's state down to the leaves.
            if (c->mRunning != n->mRunning)
                return describe(c) + (c->mRunning ? " runs under a stopped " : " is stopped under a running ") +
                       describe(n);
            // checkActions() tests the move slot only for nodes that have live entries. A node
            // left with a move but no entries would go unnoticed there, so it is caught here.
            if (c->mMoveEntry >= 0 && c->mActionEntries == 0)
                return describe(c) + " names a move in slot " + std::to_string(c->mMoveEntry) + " but runs nothing";
            seen.push_back(c);
            open.push_back(c);
        }
        if (seen.size() > kMaxNodes) return "the tree holds more than a million nodes (a cycle?)";
    }
    // Sorting by address puts repeats side by side. This finds a node listed twice under one
    // parent, which passes the parent test both times.
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
        return describe(*twice) + " is in the tree twice";
    return {};
}

std::string FrameValidator::checkActions(const SceneManager& scenes) {
    const auto& entries = scenes.mActions;
    // Signed, like the links between slots, where a negative number means no slot.
    const auto size = static_cast<int32_t>(entries.size());
    const auto slot = [](int32_t i) { return "action slot " + std::to_string(i); }; // only when broken
    static std::vector<const Node*> targets;
    // In `free`, 0 is a slot not accounted for, 1 a hole and 2 an ended slot still waiting in
    // mDeadSlots. The frame loops further down reuse the list with a meaning of their own.
    static std::vector<char> onAChain, free;
    // The walk's own lists grow with the tables' storage, not to each new
    // largest table, so a validating build allocates no more than others.
    const size_t most = std::max(entries.capacity(), scenes.mLoops.capacity());
    targets.reserve(most);
    onAChain.reserve(most);
    free.reserve(most);
    targets.clear();
    free.assign(entries.size(), 0);
    // Ended during a pass, to be let go of after it.
    for (int32_t i : scenes.mDeadSlots) {
        // The range comes first because the lines after it use `i` as an index.
        if (i < 0 || i >= size) return "an ended action slot " + std::to_string(i) + " outside the table";
        if (free[static_cast<size_t>(i)]) return slot(i) + " is waiting twice to be let go of";
        if (!entries[static_cast<size_t>(i)].dead) return slot(i) + " is waiting to be let go of but runs";
        free[static_cast<size_t>(i)] = 2;
    }
    // The others that ended are holes: nothing kept, and counted.
    size_t holes = 0;
    for (int32_t i = 0; i < size; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        // Slots marked 2 are passed over: they have ended but may still keep what they ran until
        // they are let go of.
        if (!e.dead || free[static_cast<size_t>(i)]) continue;
        if (e.target || e.action || e.frames) return slot(i) + " has ended but keeps what it ran";
        free[static_cast<size_t>(i)] = 1;
        ++holes;
    }
    // With slots 1 and 3 ended and 3 still waiting in mDeadSlots, only slot 1 is a hole and mHoles
    // must be 1.
    if (holes != scenes.mHoles)
        return "the action table has " + std::to_string(holes) + " holes but counts " + std::to_string(scenes.mHoles);
    for (int32_t i = 0; i < size; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        if (e.dead) continue;
        using Kind = SceneManager::EntryKind;
        if (!e.target) return slot(i) + " has no target";
        // Each comparison works both ways: an Action entry must hold an action and no other kind
        // may, and the same goes for FramePlay and frames. A Move therefore holds neither.
        if ((e.kind == Kind::Action) != static_cast<bool>(e.action) ||
            (e.kind == Kind::FramePlay) != static_cast<bool>(e.frames))
            return slot(i) + " holds what its kind does not (an action, a frame play, a move)";
        if (e.action && !e.action->scheduled) return slot(i) + " runs but its action is not marked scheduled";
        // The link runs both ways, and the action must name the very slot that holds it.
        if (e.action && e.action->entryIndex != i)
            return slot(i) + " holds an action that names slot " + std::to_string(e.action->entryIndex);
        // For four frames, -1 to 3 are accepted.
        if (e.frames && (e.play.shown < -1 || e.play.shown >= static_cast<int32_t>(e.frames->frames().size())))
            return slot(i) + " plays frame " + std::to_string(e.play.shown) + " of " +
                   std::to_string(e.frames->frames().size());
        // Written as a negated >= so that NaN is refused along with negative times. A duration of
        // 0 passes.
        if (e.kind == Kind::Move && !(e.move.duration >= 0))
            return slot(i) + " moves for " + std::to_string(e.move.duration) + " s";
        // The entry carries its own copy of its target's running state, and the two must change
        // together.
        if (e.running != e.target->mRunning)
            return slot(i) + (e.running ? " steps for the stopped " : " waits for the running ") + describe(e.target);
        if (e.target->mScheduler != &scenes)
            return slot(i) + ": its target " + describe(e.target) + " names another scheduler";
        targets.push_back(e.target);
    }
    // Each target's list holds its live slots, once, and its count is their number.
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    onAChain.assign(entries.size(), 0);
    for (const Node* t : targets) {
        int count = 0;
        int32_t last = -1;
        // `last` takes the old slot before `i` moves on. The step may index the table because the
        // body has already returned for a slot beyond its end, and a negative link ends the walk.
        for (int32_t i = t->mFirstActionEntry; i >= 0; last = i, i = entries[static_cast<size_t>(i)].nextOfTarget) {
            if (i >= size) return "the action chain of " + describe(t) + " leaves the table at " + std::to_string(i);
            const auto& e = entries[static_cast<size_t>(i)];
            if (e.dead) return "the action chain of " + describe(t) + " holds the ended " + slot(i);
            if (e.target != t) return slot(i) + " of " + describe(e.target) + " is on the chain of " + describe(t);
            if (onAChain[static_cast<size_t>(i)]) return slot(i) + " is on two chains (or its chain is a circle)";
            // For a chain of slots 2, 5 and 9 the links back must read -1, 2 and 5. The count is
            // then 3 and mLastActionEntry must be 9.
            if (e.prevOfTarget != last) return slot(i) + " names the wrong slot before it on its chain";
            // In the order they were run, which is the order of the slots.
            if (i <= last)
                return "the action chain of " + describe(t) + " goes back from " + slot(last) + " to " +
                       std::to_string(i);
            onAChain[static_cast<size_t>(i)] = 1;
            ++count;
        }
        if (count != t->mActionEntries)
            return describe(t) + " counts " + std::to_string(t->mActionEntries) + " running actions, its chain holds " +
                   std::to_string(count);
        if (last != t->mLastActionEntry)
            return "the action chain of " + describe(t) + " ends at " + std::to_string(last) +
                   ", not at its last entry " + std::to_string(t->mLastActionEntry);
        // Its latest move, when that runs, is one of its own live moves.
        if (const int32_t m = t->mMoveEntry; m >= 0) {
            // The range test guards the two lookups after it. onAChain also holds marks from
            // targets walked earlier, so the owner is compared as well.
            if (m >= size || !onAChain[static_cast<size_t>(m)] || entries[static_cast<size_t>(m)].target != t ||
                entries[static_cast<size_t>(m)].kind != SceneManager::EntryKind::Move)
                return describe(t) + " names slot " + std::to_string(m) + " as its move, which is not one of its moves";
        }
    }
    // The other direction: the chains of all targets have been walked, so a live slot without a
    // mark is one that its target's chain does not reach.
    for (int32_t i = 0; i < size; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        if (!e.dead && !onAChain[static_cast<size_t>(i)]) return slot(i) + " of " + describe(e.target) + " is on no chain";
    }
    // Each looping frame animation knows its place in the table of loops;
    // each place without one is free, once.
    const auto loops = static_cast<int32_t>(scenes.mLoops.size());
    // From here on the list is about loop places: 1 means that the place is named in mFreeLoops.
    free.assign(scenes.mLoops.size(), 0);
    for (int32_t k : scenes.mFreeLoops) {
        if (k < 0 || k >= loops) return "a free frame loop place " + std::to_string(k) + " outside the table";
        if (free[static_cast<size_t>(k)]) return "frame loop place " + std::to_string(k) + " is free twice";
        if (scenes.mLoops[static_cast<size_t>(k)].sprite)
            return "frame loop place " + std::to_string(k) + " is free but plays for " +
                   describe(scenes.mLoops[static_cast<size_t>(k)].sprite);
        free[static_cast<size_t>(k)] = 1;
    }
    for (int32_t k = 0; k < loops; ++k) {
        const auto& l = scenes.mLoops[static_cast<size_t>(k)];
        const Node* sprite = l.sprite;
        if (!sprite) {
            // Together with the test above, a place is on the free list exactly when it has no
            // sprite. Its flags must be zero as well, or it would count as playing.
            if (!free[static_cast<size_t>(k)]) return "frame loop " + std::to_string(k) + " has no sprite and is not free";
            if (l.flags) return "the free frame loop place " + std::to_string(k) + " steps";
            continue;
        }
        if (sprite->mFrameLoop != k)
            return describe(sprite) + " names frame loop " + std::to_string(sprite->mFrameLoop) + " but owns loop " +
                   std::to_string(k);
        // Its place is found through the manager it names, without a look.
        if (sprite->mScheduler != &scenes) return describe(sprite) + " owns a frame loop place of another manager";
        // A sprite may keep its place after it stops looping, with both flags clear. A looping
        // sprite that is not running has kLooping alone, and kRunning needs both.
        const bool looping = (l.flags & SceneManager::kLooping) != 0;
        if (looping != sprite->mLooping)
            return describe(sprite) + (sprite->mLooping ? " loops, but its place waits" : " has stopped looping, but its place plays");
        if (((l.flags & SceneManager::kRunning) != 0) != (looping && sprite->mRunning))
            return "the frame loop of " + describe(sprite) +
                   (sprite->mRunning ? " waits for its running sprite" : " steps for its stopped sprite");
        // What it shows is its own or a frame of the animation it keeps for
        // its loop, which the loop shows without taking a reference.
        if (const Sprite* s = l.sprite; s->mFrame && s->mFrame != s->mOwnFrame.get()) {
            const bool kept = s->mLoopAnimation &&
                              std::any_of(s->mLoopAnimation->frames().begin(), s->mLoopAnimation->frames().end(),
                                          [s](const RefPtr<SpriteFrame>& f) { return f.get() == s->mFrame; });
            if (!kept) return describe(sprite) + " shows a frame that nothing keeps";
        }
        // A place that waits needs no animation, so the rest applies to looping ones only.
        if (!looping) continue;
        if (!l.animation) return "the frame loop of " + describe(sprite) + " plays no animation";
        // The place borrows the animation and the sprite's reference keeps it alive, so both must
        // be the same object.
        if (l.animation != l.sprite->mLoopAnimation.get())
            return "the frame loop of " + describe(sprite) + " plays an animation its sprite does not keep";
        const auto& frames = l.animation->frames();
        int32_t shown = l.shown;
        // A loop with a cadence takes its frame from the cadence's step table; with a negative
        // cadence it uses the number stored in its own place.
        if (l.cadence >= 0) {
            if (static_cast<size_t>(l.cadence) >= scenes.mCadences.size())
                return describe(sprite) + " reads cadence " + std::to_string(l.cadence) + " of " +
                       std::to_string(scenes.mCadences.size());
            const auto& c = scenes.mCadences[static_cast<size_t>(l.cadence)];
            // A cadence has one step for each unit of its period and fits just one frame count and
            // delay. The delay is compared exactly, without tolerance.
            if (c.steps.size() != c.period || c.frames != static_cast<int32_t>(frames.size()) ||
                c.delay != l.animation->delaySeconds())
                return describe(sprite) + " reads a cadence of another animation";
            // steps.size() equals the period, as shown above, so this test also makes the lookup
            // below valid: a period of 6 allows steps 0 to 5.
            if (l.sub >= c.period)
                return describe(sprite) + " is at step " + std::to_string(l.sub) + " of a cadence of " +
                       std::to_string(c.period);
            shown = c.steps[l.sub].index;
        }
        // Its frame changes write the sprite unread, so the sprite must show
        // the frame of its step unless a frame was set on it since.
        if (shown >= static_cast<int32_t>(frames.size()))
            return "the frame loop of " + describe(sprite) + " shows frame " + std::to_string(shown) + " of " +
                   std::to_string(frames.size());
        // kFrameSet excuses a sprite whose frame was set from outside, and a negative `shown`
        // names no frame to compare with.
        if (!(l.flags & SceneManager::kFrameSet) && shown >= 0 &&
            l.sprite->mFrame != frames[static_cast<size_t>(shown)].get())
            return describe(sprite) + " shows another frame than its loop's step, and none was set on it";
    }
    return {};
}

std::string FrameValidator::checkUpdates(const SceneManager& scenes) {
    static std::vector<const Node*> seen;
    seen.clear();
    for (const Node* n : scenes.mUpdates) {
        // Empty places in the list are allowed and passed over.
        if (!n) continue;
        if (!n->mUpdateScheduled) return describe(n) + " is on the update list but not marked scheduled";
        if (n->mScheduler != &scenes) return describe(n) + " is on the update list of another scheduler";
        seen.push_back(n);
    }
    // Sorted on a copy, because the order of the update list itself must not change.
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
        return describe(*twice) + " is on the update list twice";
    return {};
}

} // namespace engine
