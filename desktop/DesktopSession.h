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
#include "SdlCanvas.h"
#include "SdlWindow.h"
#include "SessionInput.h"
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
    void requestGrant() { mPlay.requestGrant(); }
    // Runs until the window closes, the script quits or --frames are done.
    int run();

    // Points of flight per frame for a held key (a full stick tilt).
    static constexpr float kFlightSpeed = frontend::SessionInput::kFlightSpeed;

private:
    void pollEvents();
    void onEvent(const SDL_Event& e);
    void onCommand(Command c);
    void pointerDown(float px, float py);
    void pointerMove(float px, float py);

    void stepOnce();
    void runScriptLines();

    void drawWindow();
    void drawPauseMark();
    engine::sdl::Letterbox currentBox() const;

    const runner::RunnerOptions& mOptions;
    DesktopOptions mExtras;
    const runner::RunnerHooks& mHooks;
    Parts mParts;
    engine::sdl::SdlCanvas mCanvas;
    TextPainter mText;
    frontend::SessionInput mPlay; // the touch, the queue, flight and pause
    std::unique_ptr<runner::Bot> mBot;

    size_t mNextLine = 0, mNextShot = 0;
    bool mQuit = false;
    int mStatus = 0;

    bool mMinimized = false;
    MoveInput mMove;
    std::vector<SDL_GameController*> mPads;
};

} // namespace desktop
