// One run of the game in a window: the desktop's driver of the front-end's
// one loop (frontend/Session.h) with SDL's events, drawing, the host's
// panels and the pause menu with the settings. Drawing follows each pass of
// the fixed-step clock (with vsync where the renderer has it); the window's
// own script line, `screenshot`, is taken before the frame it names is
// stepped. Closing the window in a battle ends the battle first, as its own
// end would, so what it earned is saved.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "Controls.h"
#include "DesktopHost.h"
#include "DesktopScript.h"
#include "Driver.h"
#include "KeyHints.h"
#include "Options.h"
#include "PauseMenu.h"
#include "SdlCanvas.h"
#include "SdlWindow.h"
#include "SaveWatch.h"
#include "engine/Platform.h"
#include "Session.h"
#include "TextPainter.h"

namespace desktop {

class DesktopSession final : public frontend::Driver {
public:
    struct Parts {
        engine::sdl::SdlWindow& window;
        engine::Platform& platform;
        engine::Application& app;
        DesktopHost& host;
        std::vector<ScreenshotCommand> screenshots;
        frontend::SettingsKeeper& settings;
        std::string language; // the command line's or the environment's, for "auto"
    };
    DesktopSession(const frontend::Options& options, const frontend::Hooks& hooks,
                   frontend::Session::Setup setup, Parts parts);
    ~DesktopSession() override;

    bool startRecording(const std::string& replayLine, std::string& error);
    // The host's product button: the grant reaches the game at the next step.
    void requestGrant() { mPlay.input().requestGrant(); }
    // Runs until the window closes, the script quits or --frames are done.
    int run();

    // Points of flight per frame for a held key (a full stick tilt).
    static constexpr float kFlightSpeed = frontend::SessionInput::kFlightSpeed;
    // A held fire key presses fire again every this many frames: six volleys
    // a second, what a quick player's tapping gives.
    static constexpr uint64_t kFireRepeatFrames = 10;

    frontend::PauseMenu& menu() { return mMenu; }
    frontend::Language language() const { return mLanguage; }

    // The loop's calls.
    void pollInput() override;
    bool movement(engine::Vec2& direction) override;
    void beforeStep(uint64_t frame) override;
    void stepWorld() override;
    void draw() override;
    void present() override;
    void backgroundChanged(bool background) override;

private:
    void onEvent(const SDL_Event& e);
    void onKey(const SDL_KeyboardEvent& k, bool down);
    void onPadButton(SDL_GameControllerButton b, bool down);
    void onCommand(Command c);
    void openMenu();
    void menuKey(SDL_Scancode key);
    void menuClick(float px, float py);
    void choose(frontend::PauseMenu::Choice c);
    void settingsChanged(frontend::SettingsPanel::Change c);
    void applyLanguage();
    void holdFire(int source, bool down);
    void repeatFire(uint64_t frame);
    void keepHints();
    void endBattleAndQuit();
    void pointerDown(float px, float py);
    void pointerMove(float px, float py);

    void drawKeyHints();
    void drawVolume();
    void pressKey(SDL_Scancode key, bool down = true, bool up = true);
    void resizeWindow(int w, int h);
    void windowResized(int w, int h);
    engine::backends::Letterbox currentBox() const;

    const frontend::Options& mOptions;
    Parts mParts;
    engine::sdl::SdlCanvas mCanvas;
    TextPainter mText;
    frontend::Session mPlay; // the script, the touch, the queue, flight and pause

    size_t mNextShot = 0;

    bool mMinimized = false;
    MoveInput mMove;
    KeyMap mKeys;
    frontend::KeyHints mHints;
    uint64_t mHintChangesKept = 0;
    frontend::PauseMenu mMenu;
    frontend::Language mLanguage = frontend::Language::English;
    bool mLeavePending = false;
    bool mSizeChanged = false;
    int mFireHeld = 0;          // a bit per source: key, pad, mouse
    uint64_t mFireSince = 0;    // the frame the hold began
    frontend::SaveWatch mSaveWatch{mParts.platform.store()}; // saving that stops or works again, told
    uint64_t mVolumeChanges = 0, mVolumeShownUntil = 0;
    std::vector<SDL_GameController*> mPads;
};

} // namespace desktop
