// The inputs of a live session (a window, a browser page), made into the
// game's one touch just as the headless runner makes them, so that what a
// player did replays there unchanged.
//
// Inputs that arrive between steps are queued and applied at the start of
// the next step: the pointer's down, move (one per step, the latest) and up,
// presses of on-screen buttons by keys, pause and focus, the host's grant.
// Held movement keys fly the helicopter the way a finger does: a touch held
// down in the middle of the screen, moved a step every frame. Going to the
// background lifts the finger and tells the game. Every touch the game gets
// is also written to the recorder (when one is open).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Command.h"
#include "MasterVolume.h"
#include "TouchInput.h"
#include "SessionRecorder.h"
#include "engine/Types.h"

namespace engine {
class Application;
class Node;
class Platform;
}

namespace frontend {

class SessionInput {
public:
    struct Hooks {
        // The host's gold grant, run at the step it was asked before.
        std::function<void()> grant;
        // After the game went to (true) or came back from the background.
        std::function<void(bool background)> backgroundChanged;
        // The player's settings (the volumes among them); none: defaults, kept in memory.
        SettingsKeeper* settings = nullptr;
    };
    SessionInput(engine::Platform& platform, engine::Application& app, Hooks hooks);

    // Points of flight per frame for a held key (a full stick tilt).
    static constexpr float kFlightSpeed = 8.0f;

    // --- Between steps: queued ---
    // A pointer (mouse button or the one finger) put down on the world at `p`.
    void pointerDown(engine::Vec2 p);
    void pointerMove(engine::Vec2 p); // ignored unless the pointer is down
    void pointerUp();
    bool pointerIsDown() const { return mPointerDown; }
    // Pause, mute (at once) or a press of the button the command names;
    // the front-end takes what is its own (back closing a panel, fullscreen).
    void command(Command c);
    void focus(bool lost) { queue({Op::Kind::Focus, {}, Command::None, lost}); }
    void requestGrant() { queue({Op::Kind::Grant, {}}); }

    // The touch point that is the game's finger (-1: none), for front-ends
    // that get several.
    int64_t finger() const { return mFinger; }
    void setFinger(int64_t id) { mFinger = id; }

    // --- In the step ---
    // The pause menu's Leave battle: a battle running ends as its own end
    // would (written to the recorder as "leave-battle").
    void leaveBattle();
    // The queued inputs, in the order they came.
    void applyQueued();
    // One frame of flight with the held movement (`active` and its direction).
    void fly(bool active, engine::Vec2 direction);
    // Lifts a flight's touch; the pointer may then act again.
    void endFlight();
    void setBackground(bool userPause, bool focusPause);
    // Called with the running scene after events that may have changed it.
    void sceneMayHaveChanged(const engine::Node* running) {
        if (running != mCheckedScene) mCheckedScene = nullptr;
    }

    uint64_t frame() const { return mFrame; }
    void nextFrame() { ++mFrame; }
    bool userPaused() const { return mUserPaused; }
    bool focusPaused() const { return mFocusPaused; }
    bool inBackground() const { return mInBackground; }
    TouchInput& touches() { return mInput; }
    const MasterVolume& volume() const { return mVolume; }
    MasterVolume& volume() { return mVolume; }
    SettingsKeeper& settings() { return mHooks.settings ? *mHooks.settings : mOwnSettings; }
    SessionRecorder& recorder() { return mRecorder; }

private:
    struct Op {
        enum class Kind { Down, Move, Up, Press, Pause, Focus, Grant } kind;
        engine::Vec2 p;
        Command command = Command::None;
        bool flag = false; // Focus: lost
    };
    void queue(Op op);
    void touchUp();
    void touchDown(engine::Vec2 p);
    void liftFinger();
    void pressButton(Command c);

    engine::Platform& mPlatform;
    engine::Application& mApp;
    Hooks mHooks;
    SettingsKeeper mOwnSettings;
    TouchInput mInput;
    SessionRecorder mRecorder;
    MasterVolume mVolume;

    uint64_t mFrame = 0;
    std::vector<Op> mOps; // inputs since the last step (capacity kept)
    bool mUserPaused = false, mFocusPaused = false, mInBackground = false;
    bool mPointerDown = false; // the pointer is on the game
    int64_t mFinger = -1;
    bool mFlying = false;      // a key/stick touch is down
    engine::Vec2 mFlightFinger;
    const engine::Node* mCheckedScene = nullptr;
    bool mSceneHasControls = false;
};

} // namespace frontend
