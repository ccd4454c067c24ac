// The frame loop: scene switch, main-thread tasks, updates, actions; and the
// touch dispatch between frames.
#include "engine/SceneManager.h"

#include <algorithm>
#include <string>

#include "FrameValidator.h"
#include "engine/Actions.h"
#include "engine/Canvas.h"
#include "engine/Contract.h"

namespace engine {

SceneManager::SceneManager() {
    mActions.reserve(256);
    mUpdates.reserve(128);
    mTouchOrder.reserve(64);
}

SceneManager::~SceneManager() {
    // Nodes may outlive the manager (a test holding one); they must not call
    // back into it.
    for (auto& e : mActions) {
        if (e.dead) continue;
        e.target->mScheduler = nullptr;
        e.target->mActionEntries = 0;
        e.action->scheduled = false;
    }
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
}

void SceneManager::startFrames() {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    mStopped = false;
}

void SceneManager::runTasks() {
    {
        std::lock_guard<std::mutex> lock(mTaskLock);
        mTasksRunning.swap(mTasks);
    }
    for (auto& task : mTasksRunning) task();
    mTasksRunning.clear();
}

void SceneManager::stepFrame() {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    ENGINE_ASSERT(!mInUpdatePass && !mInActionPass, "stepFrame called from inside a frame");
    if (mStopped) return;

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
    mInActionPass = true;
    // Actions run during the pass take their first step next frame.
    const size_t count = mActions.size();
    for (size_t i = 0; i < count; ++i) {
        if (mActions[i].dead) continue;
        Node* target = mActions[i].target;
        if (!target->isRunning()) continue;
        // Both stay alive through the step even if a call-back removes the
        // target, stops the action or replaces the scene.
        RefPtr<Node> holdTarget(target);
        RefPtr<Action> action = mActions[i].action;
        action->elapsedFrames += 1;
        action->advanceTo(static_cast<double>(action->elapsedFrames) * mFrameInterval);
        if (action->isDone() && !mActions[i].dead && mActions[i].action == action) {
            markDead(mActions[i]);
        }
    }
    mInActionPass = false;
    compactActions();
}

void SceneManager::markDead(ActionEntry& e) {
    e.dead = true;
    e.action->scheduled = false;
    if (e.target->mActionEntries > 0) --e.target->mActionEntries;
}

void SceneManager::compactActions() {
    if (mInActionPass || mCompacting) return;
    mCompacting = true;
    // Releasing an action may release a node whose destructor stops its own
    // actions here; park the references first, release them after, with the
    // chains already matching the compacted list.
    for (int round = 0; round < 8; ++round) {
        bool anyDead = false;
        for (auto& e : mActions) {
            if (!e.dead) continue;
            anyDead = true;
            mGraveyard.push_back(std::move(e.action));
        }
        if (!anyDead) break;
        std::erase_if(mActions, [](const ActionEntry& e) { return e.dead; });
        relinkActions();
        mGraveyard.clear();
    }
    mCompacting = false;
}

void SceneManager::relinkActions() {
    for (auto& e : mActions) e.target->mFirstActionEntry = -1;
    for (size_t i = 0; i < mActions.size(); ++i) {
        ActionEntry& e = mActions[i];
        const auto index = static_cast<int32_t>(i);
        e.action->entryIndex = index;
        e.nextOfTarget = -1;
        Node* t = e.target;
        if (t->mFirstActionEntry < 0) {
            t->mFirstActionEntry = index;
        } else {
            mActions[static_cast<size_t>(t->mLastActionEntry)].nextOfTarget = index;
        }
        t->mLastActionEntry = index;
    }
}

void SceneManager::drawFrame(Canvas& canvas) {
    canvas.beginFrame(mVisibleSize);
    if (mRunning) mRunning->visit(canvas, Affine{}, 1.0f);
    canvas.endFrame();
}

void SceneManager::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mTaskLock);
    mTasks.push_back(std::move(task));
}

void SceneManager::runOnMainThreadOrNow(std::function<void()> task) {
    std::lock_guard<std::recursive_mutex> work(mMainWork);
    if (mStopped || mFrames == 0) {
        task();
        return;
    }
    runOnMainThread(std::move(task));
}

void SceneManager::addAction(Node* target, Action* action) {
    if (!target || !action) return;
    ENGINE_ASSERT(!action->scheduled, "an action added while it already runs (Node::runAction copies it)");
    action->start(target);
    action->elapsedFrames = 0;
    action->scheduled = true;
    const auto index = static_cast<int32_t>(mActions.size());
    action->entryIndex = index;
    if (target->mScheduler == this && target->mActionEntries > 0) {
        mActions[static_cast<size_t>(target->mLastActionEntry)].nextOfTarget = index;
    } else {
        target->mFirstActionEntry = index;
    }
    target->mLastActionEntry = index;
    target->mScheduler = this;
    ++target->mActionEntries;
    mActions.push_back(ActionEntry{target, RefPtr<Action>(action), -1, false});
}

void SceneManager::removeActions(Node* target) {
    if (!target || target->mActionEntries == 0) return;
    // Only this node's chain; dead entries in it are skipped before their
    // (possibly gone) target is looked at.
    for (int32_t i = target->mFirstActionEntry; i >= 0;) {
        ActionEntry& e = mActions[static_cast<size_t>(i)];
        i = e.nextOfTarget;
        if (e.dead || e.target != target) continue;
        markDead(e);
        RefPtr<Action> stopping = e.action;
        stopping->stop();
    }
    target->mActionEntries = 0;
}

void SceneManager::removeAction(Action* action) {
    if (!action || !action->scheduled || action->entryIndex < 0 ||
        static_cast<size_t>(action->entryIndex) >= mActions.size())
        return;
    ActionEntry& e = mActions[static_cast<size_t>(action->entryIndex)];
    if (e.dead || e.action.get() != action) return;
    markDead(e);
    action->stop();
}

int SceneManager::actionCount(const Node* target) const {
    int n = 0;
    for (auto& e : mActions)
        if (!e.dead && e.target == target) ++n;
    return n;
}

void SceneManager::scheduleUpdate(Node* node) {
    if (!node || node->mUpdateScheduled) return;
    node->mUpdateScheduled = true;
    node->mScheduler = this;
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
