// The frame loop: scene switch, main-thread tasks, updates, actions; and the
// touch dispatch between frames.
#include "engine/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "FrameValidator.h"
#include "engine/Actions.h"
#include "engine/Canvas.h"
#include "engine/Contract.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
std::atomic<uint64_t> gInstances{0};
} // namespace

SceneManager::SceneManager() : mInstance(++gInstances) {
    mActions.reserve(256);
    mDeadSlots.reserve(256);
    mPackedSlot.reserve(256);
    mLoops.reserve(256);
    mFreeLoops.reserve(256);
    mRecentAnimations.reserve(16);
    mGraveyard.reserve(256);
    mUpdates.reserve(128);
    mTouchOrder.reserve(64);
}

SceneManager::~SceneManager() {
    // Work handed over is never dropped (a grant waiting for its save): what
    // neither a frame nor the worker has run yet runs now.
    stopBackgroundWorker();
    {
        std::lock_guard<std::recursive_mutex> work(mMainWork);
        runTasks();
    }
    // Nodes may outlive the manager (a test holding one); they must not call
    // back into it.
    for (auto& e : mActions) {
        if (e.dead) continue;
        e.target->mScheduler = nullptr;
        e.target->mActionEntries = 0;
        if (e.action) e.action->scheduled = false;
    }
    for (auto& l : mLoops) {
        if (!l.sprite) continue;
        l.sprite->mFrameLoop = -1;
        l.sprite->mLooping = false;
        l.sprite->mScheduler = nullptr;
    }
    mLoops.clear();
    mFreeLoops.clear();
    mRecentAnimations.clear();
    for (Node* n : mUpdates) {
        if (!n) continue;
        n->mScheduler = nullptr;
        n->mUpdateScheduled = false;
    }
    mActions.clear();
    mUpdates.clear();
    mTouchClaimed.clear();
    if (mRunning) mRunning->onExit();
    mRunning.reset();
    mNext.reset();
}

void SceneManager::createView(const std::string& title) {
    mHasView = true;
    mViewTitle = title;
}

void SceneManager::requestVisibleSize(Size s) {
    if (s.width > 0 && s.height > 0) mRequestedSize = s;
}

Size SceneManager::visibleSizeForNewScene() {
    mVisibleSize = mRequestedSize;
    return mVisibleSize;
}

Size SceneManager::runningVisibleSize() const {
    // A scene made without the services (a test's) was built for no size.
    const Size s = mRunning ? mRunning->visibleSize() : Size{};
    return s.width > 0 && s.height > 0 ? s : mVisibleSize;
}

void SceneManager::runWithScene(Scene* scene) {
    if (!scene) return;
    if (mRunning) {
        replaceScene(scene);
        return;
    }
    mRunning = scene;
    mRunning->onEnter();
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene || scene == mRunning.get()) return;
    mNext = scene;
}

void SceneManager::stopFrames() {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    runTasks();
    mStopped = true;
    framesFlowing(false);
}

void SceneManager::startFrames() {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    mStopped = false;
    if (mFrames > 0) framesFlowing(true);
}

void SceneManager::runTasks() {
    {
        std::lock_guard<std::mutex> lock(mTaskLock);
        mTasksRunning.swap(mTasks);
        mBackgroundTasks = 0;
    }
    for (auto& task : mTasksRunning) task();
    const uint64_t ran = mTasksRunning.size();
    mTasksRunning.clear();
    if (ran == 0) return;
    std::lock_guard<std::mutex> lock(mTaskLock);
    mTasksRun += ran;
    mTasksDone.notify_all();
}

void SceneManager::stepFrame() {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    ENGINE_ASSERT(!mInUpdatePass && !mInActionPass, "stepFrame called from inside a frame");
    if (mStopped) return;
    if (mFrames == 0) framesFlowing(true);

    // (1) The scene switch.
    if (mNext) {
        RefPtr<Scene> old = std::move(mRunning);
        mRunning = std::move(mNext);
        mTouchClaimed.clear();
        if (old) {
            old->onExit();
            // Listeners and actions may hold references into the old tree;
            // dropping them here lets the whole tree go now.
            old->cleanupRecursive(true);
            compactActions();
            mRecentAnimations.clear();
            mNextRecentAnimation = 0;
            old.reset();
        }
        mRunning->onEnter();
    }

    // (2) Tasks from other threads.
    runTasks();

    // (3) Per-frame updates, in scheduling order. Nodes scheduled during the
    // pass start next frame.
    const float dt = static_cast<float>(mFrameInterval);
    mInUpdatePass = true;
    const size_t updateCount = mUpdates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* n = mUpdates[i];
        if (!n || !n->isRunning()) continue;
        RefPtr<Node> hold(n);
        n->update(dt);
    }
    mInUpdatePass = false;
    std::erase(mUpdates, nullptr);

    // (4) Actions.
    stepActions();
    ++mFrames;
#if defined(ROTORFALL_VALIDATE_FRAMES)
    if (const std::string fault = FrameValidator::firstBrokenInvariant(*this); !fault.empty())
        contractBroken(fault.c_str(), __FILE__, __LINE__);
#endif
}

void SceneManager::stepActions() {
    stepFrameLoops();
    mInActionPass = true;
    // Actions run during the pass take slots after the last one and their
    // first step next frame.
    const auto end = static_cast<int32_t>(mActions.size());
    for (int32_t i = 0; i < end; ++i) {
        ActionEntry& e = mActions[static_cast<size_t>(i)];
        if (e.dead || !e.running) continue;
        if (e.kind == EntryKind::Move) {
            // A MoveTo's step (TimedAction::advanceTo), with nothing that calls out.
            e.steps += 1;
            const double t = static_cast<double>(e.steps) * mFrameInterval;
            const MoveState& m = e.move;
            if (reachedSeconds(t, m.duration)) {
                e.target->setPosition(m.to);
                markDead(i);
            } else {
                e.target->setPosition(pointAlong(m.from, m.to, progressAt(t, m.duration)));
            }
        } else if (e.kind == EntryKind::FramePlay) {
            stepFramePlay(i);
        } else {
            // Both stay alive through the step even if a call-back
            // removes the target, stops the action or replaces the scene.
            RefPtr<Node> holdTarget(e.target);
            RefPtr<Action> action = e.action;
            action->elapsedFrames += 1;
            action->advanceTo(static_cast<double>(action->elapsedFrames) * mFrameInterval);
            // The slot does not move, but the table may have grown.
            ActionEntry& now = mActions[static_cast<size_t>(i)];
            if (action->isDone() && !now.dead && now.action == action) markDead(i);
        }
    }
    mInActionPass = false;
    compactActions();
}

void SceneManager::markDead(int32_t slot) {
    ActionEntry& e = mActions[static_cast<size_t>(slot)];
    e.dead = true;
    if (e.action) e.action->scheduled = false;
    // Out of its target's list at once (the target is alive whenever one of
    // its actions ends or is stopped); its references go after the pass.
    Node* t = e.target;
    if (t->mMoveEntry == slot) t->mMoveEntry = -1;
    if (e.prevOfTarget >= 0) mActions[static_cast<size_t>(e.prevOfTarget)].nextOfTarget = e.nextOfTarget;
    else t->mFirstActionEntry = e.nextOfTarget;
    if (e.nextOfTarget >= 0) mActions[static_cast<size_t>(e.nextOfTarget)].prevOfTarget = e.prevOfTarget;
    else t->mLastActionEntry = e.prevOfTarget;
    e.nextOfTarget = e.prevOfTarget = -1;
    if (t->mActionEntries > 0) --t->mActionEntries;
    mDeadSlots.push_back(slot);
}

void SceneManager::compactActions() {
    if (mInActionPass || mCompacting) return;
    mCompacting = true;
    // Releasing an action may release a node whose destructor stops its own
    // actions here; park the references first, release them after.
    for (int round = 0; round < 8 && !mDeadSlots.empty(); ++round) {
        for (int32_t slot : mDeadSlots) {
            ActionEntry& e = mActions[static_cast<size_t>(slot)];
            e.target = nullptr;
            e.frames = nullptr; // an animation lets go of frames only, never of a node
            mGraveyard.push_back(std::move(e.action));
            ++mHoles;
        }
        mDeadSlots.clear();
        mGraveyard.clear();
    }
    // Holes at the end go at once; the others when they are many.
    while (!mActions.empty() && mActions.back().dead && !mActions.back().target) {
        mActions.pop_back();
        --mHoles;
    }
    constexpr size_t kPackFrom = 64;
    if (mDeadSlots.empty() && mHoles >= kPackFrom && mHoles * 2 >= mActions.size() - mHoles) packActions();
    mCompacting = false;
}

// Moves the live slots to the front in their order. Only between passes,
// with every dead slot let go of: nothing holds a slot index then but the
// entries, their targets and their actions, all renumbered here. An index is
// renumbered to one no greater, so a target's index already renumbered never
// equals an old one still to come.
void SceneManager::packActions() {
    const size_t size = mActions.size();
    mPackedSlot.assign(size, -1);
    int32_t live = 0;
    for (size_t i = 0; i < size; ++i)
        if (!mActions[i].dead) mPackedSlot[i] = live++;
    const auto renumbered = [this](int32_t slot) { return slot < 0 ? slot : mPackedSlot[static_cast<size_t>(slot)]; };
    for (size_t i = 0; i < size; ++i) {
        const int32_t to = mPackedSlot[i];
        if (to < 0) continue;
        const auto from = static_cast<int32_t>(i);
        ActionEntry& e = mActions[i];
        Node* t = e.target;
        if (t->mFirstActionEntry == from) t->mFirstActionEntry = to;
        if (t->mLastActionEntry == from) t->mLastActionEntry = to;
        if (t->mMoveEntry == from) t->mMoveEntry = to;
        e.nextOfTarget = renumbered(e.nextOfTarget);
        e.prevOfTarget = renumbered(e.prevOfTarget);
        if (e.action) e.action->entryIndex = to;
        if (to != from) mActions[static_cast<size_t>(to)] = std::move(e);
    }
    mActions.resize(static_cast<size_t>(live)); // what is cut holds no references
    mHoles = 0;
}

void SceneManager::drawFrame(Canvas& canvas) {
    // Each scene is drawn in the shape it was built for.
    const Size shown = runningVisibleSize();
    canvas.setCullArea(shown);
    canvas.beginFrame(shown);
    if (mRunning) mRunning->visit(canvas, Affine{}, 1.0f);
    if (mMessageOverlay) mMessageOverlay->visit(canvas, Affine{}, 1.0f);
    canvas.endFrame();
}

void SceneManager::setMessageOverlay(Node* node) { mMessageOverlay = RefPtr<Node>(node); }

void SceneManager::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mTaskLock);
    mTasks.push_back(std::move(task));
    ++mTasksHanded;
}

void SceneManager::addAction(Node* target, Action* action) {
    if (!target || !action) return;
    ENGINE_ASSERT(!action->scheduled, "an action added while it already runs (Node::runAction copies it)");
    action->start(target);
    action->elapsedFrames = 0;
    action->scheduled = true;
    const int32_t slot = linkEntry(target);
    action->entryIndex = slot;
    mActions[static_cast<size_t>(slot)].action = RefPtr<Action>(action);
}

SceneManager::ActionEntry::ActionEntry() : play{-1, nullptr} {}

int32_t SceneManager::linkEntry(Node* target) {
    const auto slot = static_cast<int32_t>(mActions.size());
    if (mActions.size() == mActions.capacity()) {
        // The pack's map grows with the table, so no pack takes memory.
        mActions.reserve(std::max<size_t>(256, mActions.capacity() * 2));
        mPackedSlot.reserve(mActions.capacity());
    }
    ActionEntry& e = mActions.emplace_back();
    e.target = target;
    e.dead = false;
    e.running = target->isRunning();
    if (target->mScheduler == this && target->mActionEntries > 0) {
        e.prevOfTarget = target->mLastActionEntry;
        mActions[static_cast<size_t>(target->mLastActionEntry)].nextOfTarget = slot;
    } else {
        target->mFirstActionEntry = slot;
    }
    target->mLastActionEntry = slot;
    adoptNode(target);
    ++target->mActionEntries;
    return slot;
}

void SceneManager::removeActions(Node* target) {
    if (target && target->mLooping) removeFrameLoop(target);
    if (!target || target->mActionEntries == 0) return;
    // Only this node's list, which holds only its live entries.
    for (int32_t i = target->mFirstActionEntry; i >= 0;) {
        const int32_t next = mActions[static_cast<size_t>(i)].nextOfTarget;
        RefPtr<Action> stopping = mActions[static_cast<size_t>(i)].action;
        markDead(i);
        if (stopping) stopping->stop(); // a frame play just ends, without its call
        i = next;
    }
    target->mActionEntries = 0;
    target->mFirstActionEntry = target->mLastActionEntry = -1;
}

void SceneManager::removeAction(Action* action) {
    if (!action || !action->scheduled || action->entryIndex < 0 ||
        static_cast<size_t>(action->entryIndex) >= mActions.size())
        return;
    ActionEntry& e = mActions[static_cast<size_t>(action->entryIndex)];
    if (e.dead || e.action.get() != action) return;
    markDead(action->entryIndex);
    action->stop();
}

bool SceneManager::restartAction(Action* action) {
    // Inside the pass a restarted action could step again in the same pass,
    // where a newly run one would wait for the next.
    if (mInActionPass || !action || !action->scheduled) return false;
    // A scheduled action is always the one its live slot holds (the slot is
    // left unread here: a pickup's flight starts over every frame).
    ENGINE_ASSERT(action->entryIndex >= 0 && static_cast<size_t>(action->entryIndex) < mActions.size() &&
                      !mActions[static_cast<size_t>(action->entryIndex)].dead &&
                      mActions[static_cast<size_t>(action->entryIndex)].action.get() == action &&
                      mActions[static_cast<size_t>(action->entryIndex)].target == action->target(),
                  "a scheduled action that its slot does not hold");
    action->start(action->target());
    action->elapsedFrames = 0;
    return true;
}

int SceneManager::actionCount(const Node* target) const {
    if (!target || target->mScheduler != this) return 0;
    int n = target->mLooping ? 1 : 0;
    if (target->mActionEntries == 0) return n;
    for (int32_t i = target->mFirstActionEntry; i >= 0; i = mActions[static_cast<size_t>(i)].nextOfTarget) ++n;
    return n;
}

void SceneManager::scheduleUpdate(Node* node) {
    if (!node || node->mUpdateScheduled) return;
    node->mUpdateScheduled = true;
    adoptNode(node);
    mUpdates.push_back(node);
}

void SceneManager::unscheduleUpdate(Node* node) {
    if (!node) return;
    for (auto& n : mUpdates)
        if (n == node) n = nullptr;
    node->mUpdateScheduled = false;
    if (!mInUpdatePass) std::erase(mUpdates, nullptr);
}

// --- Touch ------------------------------------------------------------------

void SceneManager::collectTouchTargets(Node* node) {
    if (!node->isVisible()) return;
    // Reverse drawing order: children drawn last first, the node itself after
    // its children (they draw over it).
    const auto& children = node->getChildren();
    for (size_t i = children.size(); i-- > 0;) collectTouchTargets(children[i].get());
    if (node->getTouchListener()) mTouchOrder.push_back(node);
}

void SceneManager::dispatchTouch(TouchPhase phase, Vec2 location) {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    if (!std::isfinite(location.x) || !std::isfinite(location.y)) {
        // A host's NaN or infinity: no touch begins there, and one in
        // progress ends where it last was.
        if (phase == TouchPhase::Began) return;
        phase = TouchPhase::Ended;
        location = mTouch.location;
    }
    switch (phase) {
    case TouchPhase::Began: {
        mTouchClaimed.clear();
        mTouch = Touch{location, location, location};
        if (!mRunning) return;
        mTouchOrder.clear();
        collectTouchTargets(mRunning.get());
        // Hold every candidate: an earlier listener may remove later ones.
        mTouchHeld.assign(mTouchOrder.begin(), mTouchOrder.end());
        for (auto& node : mTouchHeld) {
            const TouchListener* l = node->getTouchListener();
            if (!l || !l->onBegan || !node->isRunning() || !node->isVisibleOnScreen()) continue;
            const bool swallow = l->swallow;
            auto began = l->onBegan; // the listener may replace itself while it runs
            if (began(mTouch)) {
                mTouchClaimed.push_back(node);
                if (swallow) break;
            }
        }
        mTouchHeld.clear();
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended: {
        mTouch.previous = mTouch.location;
        mTouch.location = location;
        const bool ended = phase == TouchPhase::Ended;
        std::swap(mTouchHeld, mTouchClaimed);
        if (!ended) mTouchClaimed.assign(mTouchHeld.begin(), mTouchHeld.end());
        for (auto& node : mTouchHeld) {
            const TouchListener* l = node->getTouchListener();
            if (!l) continue;
            auto fn = ended ? l->onEnded : l->onMoved;
            if (fn) fn(mTouch);
        }
        mTouchHeld.clear();
        break;
    }
    }
}

} // namespace engine
