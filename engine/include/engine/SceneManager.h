// The scene manager: the running scene, the visible area, the frame loop.
//
// One frame, in order: (1) a scene given to replaceScene() since the last
// frame becomes the running one and the old scene is released with all in it;
// (2) tasks handed over with runOnMainThread() run; (3) the update() of every
// scheduled node runs, in scheduling order; (4) every running action takes one
// step, in the order actions were run. Touch events are delivered between
// frames. While stopped (the app is in the background) stepFrame() does
// nothing: no update, no action, no task; everything stays where it stood.
// Tasks handed over before a stop run at the stop.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class Action;
class Canvas;
class FrameAnimation;
class Sprite;
class SpriteFrame;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // The visible area in points: the size the scene being built is laid
    // out for (a scene takes it when it is made, see Scene::visibleSize);
    // the origin is where it starts (0,0 here).
    Size visibleSize() const { return mVisibleSize; }
    Vec2 visibleOrigin() const { return mVisibleOrigin; }
    // At once, for the scenes made from now on (the start-up's size).
    void setVisibleSize(Size s) { mVisibleSize = mRequestedSize = s; }
    void setVisibleOrigin(Vec2 o) { mVisibleOrigin = o; }
    // The host's screen took another shape: the next scene made is built
    // for `s`. The running scene, and everything made for it until then (a
    // battle's layers, a page of buttons), keeps the size it was built for
    // and is drawn letterboxed in it until it is replaced.
    void requestVisibleSize(Size s);
    // The size the next scene made will take.
    Size requestedVisibleSize() const { return mRequestedSize; }
    // The size the running scene was built for: what is drawn, letterboxed,
    // and what input is mapped into (visibleSize() while no scene runs).
    Size runningVisibleSize() const;

    // The drawing view: made by the backend with a window title.
    bool hasView() const { return mHasView; }
    void createView(const std::string& title);
    const std::string& viewTitle() const { return mViewTitle; }

    // Both keep the scene (a handle may be given, a temporary too).
    void runWithScene(Scene* scene);
    template <class T>
    void runWithScene(const RefPtr<T>& scene) { runWithScene(scene.get()); }
    // Takes effect at the start of the next frame (see above).
    void replaceScene(Scene* scene);
    template <class T>
    void replaceScene(const RefPtr<T>& scene) { replaceScene(scene.get()); }
    Scene* runningScene() const { return mRunning.get(); }
    Scene* pendingScene() const { return mNext.get(); }

    void setFrameInterval(double seconds) { mFrameInterval = seconds; }
    double frameInterval() const { return mFrameInterval; }
    void setShowStats(bool on) { mShowStats = on; }
    bool showStats() const { return mShowStats; }

    // On the main thread. The stop first runs the tasks already handed over.
    void stopFrames();
    void startFrames();
    bool isStopped() const { return mStopped; }

    // Advances the world one frame (does nothing while stopped).
    void stepFrame();
    // Frames stepped so far.
    uint64_t frameCount() const { return mFrames; }
    // Inside the per-frame updates of a frame (before its actions run).
    bool inUpdatePass() const { return mInUpdatePass; }

    // An animation of `frames` at `delay`: one of the last few asked for here
    // when it is the same, else `own` (the caller's last one) when that is,
    // else a new one. Sprites animating alike share one, and it stays in the
    // cache. Those kept here are let go with the running scene.
    RefPtr<FrameAnimation> sharedAnimation(const std::vector<RefPtr<SpriteFrame>>& frames, float delay,
                                           FrameAnimation* own = nullptr);
    // Draws the running scene, then the message overlay over it.
    void drawFrame(Canvas& canvas);

    // A node a host shows over every scene (a notice to the player): drawn
    // each frame until cleared, kept across scene changes, never stepped or
    // touched. Null clears it.
    void setMessageOverlay(Node* node);
    template <class T>
    void setMessageOverlay(const RefPtr<T>& node) { setMessageOverlay(node.get()); }
    Node* messageOverlay() const { return mMessageOverlay.get(); }

    // Touch input from the backend or the runner (points, bottom-left origin).
    // A location that is NaN or infinite begins nothing and ends a touch in
    // progress where it last was.
    void dispatchTouch(TouchPhase phase, Vec2 location);

    // Thread-safe: `task` runs on the main thread at the next frame, step (2).
    void runOnMainThread(std::function<void()> task);
    // Thread-safe, and never waits for the main thread: it only hands the
    // task over. While frames are being stepped, as runOnMainThread. While
    // none will come (stopped in the background, or none stepped yet) the
    // scene manager's own worker thread runs it soon, holding the main
    // thread's lock, so it never runs beside a frame, and a host's call
    // neither waits for a foreground that may never come (a background
    // process is killed freely) nor for the work itself.
    void runOnMainThreadOrInBackground(std::function<void()> task);
    // Waits until every task handed over before this call has run (by a
    // frame, a stop or the worker). Not while frames are being stepped by
    // this same thread; for a shutdown and for tests. The manager's end runs
    // whatever is still waiting.
    void waitForHandedOverTasks();
    // This manager's number, unique in the process (from 1).
    uint64_t instance() const { return mInstance; }

    // The main thread's lock, held through every frame step, touch, stop and
    // start. Main-thread work outside those (the application's start-up)
    // holds it too, so a task run at once never meets it half done.
    std::unique_lock<std::recursive_mutex> holdMainThread() {
        return std::unique_lock<std::recursive_mutex>(mMainWork);
    }

private:
    // A node registers its actions and its update here (Node.cpp).
    friend class Node;
    // A scene being made takes the requested size (Node.cpp).
    friend class Scene;
    Size visibleSizeForNewScene();
    friend class FrameValidator; // reads the lists after a frame (ROTORFALL_VALIDATE)
    void addAction(Node* target, Action* action);
    void removeActions(Node* target);
    void removeAction(Action* action);
    bool restartAction(Action* action);
    int actionCount(const Node* target) const;
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // Actions live in a table in the order they were run: a new one always
    // takes the slot after every other, so the running order is the order of
    // the slots and the action pass reads the table front to back (through
    // reused slots it chased links that missed the cache on almost every
    // entry). An ended or stopped action leaves a hole; once the holes are as
    // many as half the live slots, the live ones are packed to the front in
    // their order after a pass (packActions: every index into the table moves
    // with its entry). The entries of one target form a list
    // (nextOfTarget/prevOfTarget, in slot order) from the node's first and
    // last, so stopping a node's actions, or one ending, costs only that
    // node's entries and nobody else's links change.
    // A frame play (Sprite::playFramesOnce) and a move (Node::startMove) are
    // entries without an action object: what they need (the animation, the
    // frame shown and the call at its end; the start, the end and the length
    // of the move) is kept in the entry itself, stepped in its place in the
    // running order.
    enum class EntryKind : uint8_t { Action, FramePlay, Move };
    struct FramePlayState {
        int32_t shown;            // frame index (-1: none yet)
        void (*played)(Sprite&);  // called when the play ends
    };
    struct MoveState {
        Vec2 from, to;
        double duration; // seconds, as a MoveTo times it
    };
    struct ActionEntry {
        ActionEntry(); // out of line: Action and FrameAnimation are only declared here
        Node* target = nullptr;
        RefPtr<Action> action; // null for a frame play or a move
        int32_t nextOfTarget = -1, prevOfTarget = -1;
        bool dead = true;
        bool running = false; // the target's isRunning(), kept by Node::onEnter/onExit
        EntryKind kind = EntryKind::Action;
        uint32_t steps = 0;   // a frame play's or a move's steps so far
        RefPtr<FrameAnimation> frames;  // a frame play's animation
        union {
            FramePlayState play;
            MoveState move;
        };
    };
    int32_t linkEntry(Node* target);
    void addFramePlay(Sprite* target, FrameAnimation* animation, void (*played)(Sprite&));
    void stepFramePlay(int32_t slot);
    void addMove(Node* target, float seconds, Vec2 to);
    bool restartMove(Node* target, Vec2 to);
    // Node::onEnter/onExit of a node with actions or a frame loop here.
    void targetRunning(Node* target, bool running);
    void stepActions();
    void markDead(int32_t slot);
    void compactActions();
    void packActions();
    // Looping frame animations of sprites, stepped as plain data before the
    // actions (see Sprite::loopFrames); their order among themselves does
    // not matter, as each shows only its own sprite's frame.
    // A sprite keeps its place in the table from its first loop for as long
    // as it lives: a loop stopped there waits (not looping), and the
    // sprite's next loop takes the same place. Pooled sprites (missiles)
    // thus keep their loops in the order they were made, which is their
    // order in memory. A place whose sprite is gone is left with no sprite,
    // its index on mFreeLoops for another sprite, so neither ever touches
    // another loop's sprite.
    // A node's actions, update and loop place are all in the manager it
    // names (mScheduler): one that takes the node from another first has that
    // one let go of the node's loop place (adoptNode), so a sprite's place is
    // always found where it names it, without reading the place.
    // 32 bytes, two to a cache line, none across two: the loop pass reads
    // the whole table every frame. A loop either reads its steps from a
    // cadence's table or works them out from the clock; the fields of the
    // two ways share their bytes.
    // What its sprite shows is the frame of its current step unless
    // frameSet: a frame set on the sprite since (Sprite::setFrame). So a
    // step that changes the frame writes the sprite without reading it,
    // except the first after such a set, which compares as a restarted
    // animation would.
    struct alignas(32) FrameLoop {
        Sprite* sprite;   // the place's owner, or null: free
        // Kept alive by the sprite (Sprite::mLoopAnimation) while it loops
        // here; starting and stopping a loop count no references.
        FrameAnimation* animation;
        // From a table: whole periods played. From the clock: steps so far.
        uint32_t count;
        int32_t shown;    // from the clock: the frame index shown (-1: none)
        uint32_t loop;    // from the clock: the round shown (its low 32 bits)
        // From a table: the step within its period. From the clock: steps
        // left that cannot change what is shown (at most 65535; a look
        // inside the quiet span finds nothing to change).
        uint16_t sub;
        int8_t cadence;   // its table in mCadences, or -1: worked out from the clock
        uint8_t flags;    // kLooping, kRunning, kFrameSet (written whole: no read of a cold place)
    };
    static constexpr uint8_t kLooping = 1;  // a loop plays here now
    static constexpr uint8_t kRunning = 2;  // looping and the sprite's isRunning() (Node::onEnter/onExit)
    static constexpr uint8_t kFrameSet = 4; // a frame was set on the sprite since the loop last showed one
    // What a loop of `frames` frames at `delay` shows on each step of one
    // period of the frame interval's clock (after `period` steps exactly
    // `loopsPerPeriod` rounds have passed and the steps show the same again).
    struct Cadence {
        double delay, interval;
        int32_t frames;
        uint32_t period;
        int64_t loopsPerPeriod;
        struct Step {
            int32_t index;
            int32_t loop;
            int32_t before; // the index of the step before (the period's last for the first)
            bool shows;     // another index or round than the step before
        };
        std::vector<Step> steps;
    };
    int32_t cadenceFor(const FrameAnimation& animation);

    // Binds a loop to the cadence of its animation at the frame interval
    // now, or to the clock, keeping what it shows; `steps` it has played.
    void bindCadence(FrameLoop& l, uint32_t steps, int32_t shown, uint32_t loop);
    // Steps played, the frame index shown and the round of a looping place.
    struct LoopAt {
        uint32_t steps;
        int32_t shown;
        uint32_t loop;
    };
    LoopAt loopAt(const FrameLoop& l) const;
    void adoptNode(Node* node);
    friend class Sprite;
    static void loopFrameSet(Node* sprite); // Sprite::setFrame on a looping sprite
    void showLoopChange(FrameLoop& l, SpriteFrame* now, SpriteFrame* before);
    // False when the sprite runs one already.
    bool addFrameLoop(Sprite* sprite, FrameAnimation* animation);
    void removeFrameLoop(Node* node);
    void releaseLoopPlace(Node* node); // the sprite is going
    void stepFrameLoops();
    void packFrameLoops();
    void collectTouchTargets(Node* node);

    Size mVisibleSize{1136, 640};
    Size mRequestedSize{1136, 640};
    Vec2 mVisibleOrigin;
    bool mHasView = false;
    std::string mViewTitle;
    RefPtr<Scene> mRunning, mNext;
    RefPtr<Node> mMessageOverlay;
    double mFrameInterval = 1.0 / 60.0;
    bool mShowStats = false, mStopped = false;
    uint64_t mFrames = 0;

    std::vector<ActionEntry> mActions; // the slots, in running order
    std::vector<int32_t> mDeadSlots; // ended or stopped, let go of after the pass
    size_t mHoles = 0;               // slots let go of (dead, no target), until a pack
    std::vector<int32_t> mPackedSlot; // packActions' new slot of each old one
    std::vector<RefPtr<Action>> mGraveyard; // released outside the entry list
    bool mInActionPass = false, mCompacting = false;
    std::vector<FrameLoop> mLoops;
    std::vector<int32_t> mFreeLoops; // places in mLoops with no sprite
    std::vector<Cadence> mCadences;
    std::vector<RefPtr<FrameAnimation>> mRecentAnimations; // let go with their scene
    size_t mNextRecentAnimation = 0;
    double mLoopsInterval = 0; // the frame interval the loops' quiet steps were counted in
    std::vector<Node*> mUpdates; // null entries are removed after the pass
    bool mInUpdatePass = false;

    void runTasks();
    void runBackgroundTasks();
    void framesFlowing(bool flowing);
    void stopBackgroundWorker();

    std::recursive_mutex mMainWork;
    std::mutex mTaskLock;
    std::vector<std::function<void()>> mTasks, mTasksRunning;
    // Under mTaskLock: tasks handed over and run so far, how many of those
    // waiting may run in the background (only they wake the worker: a task
    // for the next frame waits for it), whether frames are being stepped (the
    // worker leaves the tasks to them), the worker.
    const uint64_t mInstance;
    uint64_t mTasksHanded = 0, mTasksRun = 0, mBackgroundTasks = 0;
    bool mFramesFlowing = false, mWorkerQuits = false;
    std::condition_variable mTaskWake, mTasksDone;
    std::thread mWorker;

    std::vector<Node*> mTouchOrder;   // reused between touches
    std::vector<RefPtr<Node>> mTouchClaimed;
    std::vector<RefPtr<Node>> mTouchHeld; // listeners being called right now
    Touch mTouch;
};

} // namespace engine
