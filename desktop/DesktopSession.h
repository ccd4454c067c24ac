// One run of the game in a window: the fixed-step loop, input, drawing and
// the host's panels.
//
// The world steps exactly 60 times a second of the clock, however often the
// screen refreshes; drawing follows each pass (with vsync where the renderer
// has it). Each step F is made just as the headless runner makes it, so a
// recorded session replays there unchanged: the next step of a scripted drag,
// the script's lines of frame F, the inputs that arrived since the last step,
// one step of key or stick flight, the bot, then the world's step.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL.h>

#include "Controls.h"
#include "Desktop.h"
#include "DesktopHost.h"
#include "DesktopScript.h"
#include "RunnerInput.h"
#include "SdlCanvas.h"
#include "SdlWindow.h"
#include "SessionRecorder.h"
#include "TextPainter.h"

namespace desktop {

class DesktopSession {
public:
    struct Parts {
        engine::sdl::SdlWindow& window;
        engine::Platform& platform;
        engine::Application& app;
        DesktopHost& host;
        std::vector<runner::ScriptCommand> script;
        std::vector<ScreenshotCommand> screenshots;
        std::ofstream* dump = nullptr;
    };
    DesktopSession(const runner::RunnerOptions& options, const DesktopOptions& extras,
                   const runner::RunnerHooks& hooks, Parts parts);
    ~DesktopSession();

    bool startRecording(const std::string& replayLine, std::string& error);
    // The host's product button: the grant reaches the game at the next step.
    void requestGrant() { queue({Op::Kind::Grant, {}}); }
    // Runs until the window closes, the script quits or --frames are done.
    int run();

    // Points of flight per frame for a held key (a full stick tilt).
    static constexpr float kFlightSpeed = 8.0f;

private:
    struct Op {
        enum class Kind { Down, Move, Up, Press, Pause, Focus, Grant } kind;
        engine::Vec2 p;
        Command command = Command::None;
        bool flag = false; // Focus: lost
    };

    void pollEvents();
    void onEvent(const SDL_Event& e);
    void onCommand(Command c);
    void pointerDown(float px, float py);
    void pointerMove(float px, float py);
    void pointerUp();
    void queue(Op op);

    void stepOnce();
    void runScriptLines();
    void applyOps();
    void fly();
    void endFlight();
    void setBackground(bool userPause, bool focusPause);
    void pressButton(Command c);

    void liftFinger();
    void drawWindow();
    void drawPauseMark();
    engine::sdl::Letterbox currentBox() const;

    const runner::RunnerOptions& mOptions;
    DesktopOptions mExtras;
    const runner::RunnerHooks& mHooks;
    Parts mParts;
    engine::sdl::SdlCanvas mCanvas;
    TextPainter mText;
    runner::RunnerInput mInput;
    SessionRecorder mRecorder;
    std::unique_ptr<runner::Bot> mBot;

    uint64_t mFrame = 0;
    size_t mNextLine = 0, mNextShot = 0;
    bool mQuit = false;
    int mStatus = 0;

    std::vector<Op> mOps; // inputs since the last step (capacity kept)

    bool mUserPaused = false, mFocusPaused = false, mInBackground = false;
    bool mMuted = false, mMinimized = false;
    bool mMouseDown = false;        // the left button (or the one finger) is on the game
    SDL_FingerID mFinger = -1;
    MoveInput mMove;
    bool mFlying = false;           // a key/stick touch is down
    engine::Vec2 mFlightFinger;
    const engine::Node* mCheckedScene = nullptr;
    bool mSceneHasControls = false;
    std::vector<SDL_GameController*> mPads;
};

} // namespace desktop
