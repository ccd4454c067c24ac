// Work handed to the main thread from other threads while no frame may come:
// the scene manager's worker thread runs it under the main thread's lock.
#include "engine/SceneManager.h"

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false; // the page has one thread: whoever hands work over is the main thread
#else
constexpr bool kHasThreads = true;
#endif

void SceneManager::framesFlowing(bool flowing) {
    std::lock_guard<std::mutex> lock(mTaskLock);
    mFramesFlowing = flowing;
    // Made here, at the first frame or stop, so no host's call pays for it.
    if (kHasThreads && !mWorker.joinable() && !mWorkerQuits) mWorker = std::thread([this] { runBackgroundTasks(); });
    if (!flowing) mTaskWake.notify_all(); // tasks handed over from now on are the worker's
}

void SceneManager::runOnMainThreadOrInBackground(std::function<void()> task) {
    if (!kHasThreads) {
        std::lock_guard<std::recursive_mutex> work(mMainWork);
        if (mStopped || mFrames == 0) {
            task();
            return;
        }
        runOnMainThread(std::move(task));
        return;
    }
    std::lock_guard<std::mutex> lock(mTaskLock);
    mTasks.push_back(std::move(task));
    ++mTasksHanded;
    ++mBackgroundTasks;
    if (!mWorker.joinable() && !mWorkerQuits) mWorker = std::thread([this] { runBackgroundTasks(); });
    mTaskWake.notify_all();
}

void SceneManager::runBackgroundTasks() {
    std::unique_lock<std::mutex> lock(mTaskLock);
    for (;;) {
        mTaskWake.wait(lock, [this] { return mWorkerQuits || (mBackgroundTasks > 0 && !mFramesFlowing); });
        if (mWorkerQuits) return;
        lock.unlock();
        {
            std::lock_guard<std::recursive_mutex> work(mMainWork);
            // Frames may have started while this thread waited for the lock:
            // then the next frame runs them, in its own place in the order.
            bool flowing;
            {
                std::lock_guard<std::mutex> look(mTaskLock);
                flowing = mFramesFlowing;
            }
            if (!flowing) runTasks();
        }
        lock.lock();
    }
}

void SceneManager::waitForHandedOverTasks() {
    std::unique_lock<std::mutex> lock(mTaskLock);
    const uint64_t handed = mTasksHanded;
    mTasksDone.wait(lock, [&] { return mTasksRun >= handed; });
}

void SceneManager::stopBackgroundWorker() {
    {
        std::lock_guard<std::mutex> lock(mTaskLock);
        mWorkerQuits = true;
        mTaskWake.notify_all();
    }
    if (mWorker.joinable()) mWorker.join();
}

} // namespace engine
