// One run of the game in a browser page: the page's driver of the
// front-end's one loop (frontend/Session.h), a pass on each of the page's
// animation frames, the canvas's mouse and touch as the game's one touch,
// the desktop's keys (with their hints on the HUD's buttons) and a gamepad,
// the host's panels and saving to the browser's storage. A lost WebGL
// context is waited out and the canvas made again when it comes back.
//
// Inputs that arrive between steps are applied just before the next one, as
// on the desktop. After every step in which the game flushed its store, the
// save folder is copied to the browser's storage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Driver.h"
#include "GlesCanvas.h"
#include "Hooks.h"
#include "KeyHints.h"
#include "PauseMenu.h"
#include "Settings.h"
#include "ShellText.h"
#include "Session.h"
#include "WebControls.h"
#include "engine/Application.h"
#include "engine/Platform.h"

namespace web {

class WebSession final : public frontend::Driver {
public:
    // `hooks` (its grant) must outlive the session.
    WebSession(engine::Platform& platform, engine::Application& app, const frontend::Hooks& hooks,
               frontend::SettingsKeeper& settings);
    ~WebSession() override;
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Makes the WebGL context on the page's "#canvas" and hooks the events.
    // False with `error` when the browser gives no WebGL.
    bool open(std::string& error);
    // Starts the page's frame loop (returns at once; the browser calls back).
    void run();

    // The host's product button: the grant reaches the game at the next step.
    void requestGrant() { mPlay.input().requestGrant(); }

    // The pause menu (drawn by the page): opened, left with Resume, or with
    // Leave battle, which ends the battle at the next step as its end would.
    void openMenu();
    void resume(bool leaveBattle);
    // The tab goes away: a running battle ends now and the save is written.
    void leaveNow();
    // The page's settings panel, a view of the shell's own (PauseMenu.h):
    // its rows, one "index<TAB>kind<TAB>label<TAB>value" line each (kind:
    // step, toggle, key, back), and a click on row `index`: -1 or +1 steps
    // it, 0 picks it (a key row then waits for the next key).
    std::string panelRows() const;
    void panel(int index, int direction);
    // The panel closed: a key row waiting for its key keeps the old one.
    void leavePanel() { mPanel.cancelCapture(); }
    frontend::Language language() const { return mLanguage; }
    // The browser's own language, for the "auto" setting.
    void setBrowserLanguage(const std::string& code);
    // Held fire presses again every this many frames (six a second).
    static constexpr uint64_t kFireRepeatFrames = 10;

    // For the page's tests: where (in CSS pixels of the canvas) the
    // pressable item showing `image` is, false when none is.
    bool buttonCentre(const std::string& image, float& x, float& y) const;
    uint64_t frames() const { return mPlay.frame(); }

    // Points of flight per frame for a held key (as on the desktop).
    static constexpr float kFlightSpeed = frontend::SessionInput::kFlightSpeed;

    // Called from the event hooks.
    void pointerDown(float cssX, float cssY);
    void pointerMove(float cssX, float cssY);
    void pointerUp();
    // The touch point that is the game's finger (-1: none).
    int64_t finger() const { return mPlay.input().finger(); }
    void setFinger(int64_t id) { mPlay.input().setFinger(id); }
    bool key(const std::string& code, bool down, bool repeat);
    void visibility(bool hidden);
    void viewportChanged();
    void tick(double nowMs);
    // The WebGL context went, or came back: the canvas makes its GL objects
    // and pictures again; the world steps on all the while.
    void contextLost();
    void contextRestored();

    // For the page's tests.
    bool contextIsLost() const { return mLost; }
    int contextRestores() const { return mRestores; }
    int uploadsSinceRestore() const { return mUploadsSinceRestore; }
    int lastBatches() const { return mCanvas ? mCanvas->lastFrame().batches : 0; }

    // The loop's calls.
    void pollInput() override;
    bool movement(engine::Vec2& direction) override;
    void beforeStep(uint64_t frame) override;
    void stepWorld() override;
    void draw() override;
    void backgroundChanged(bool background) override;

private:
    void onCommand(Command c);
    void showHints(int w, int h);
    void showVolume();
    void keepHints();
    void applyLanguage();
    void setHintLabels();
    void settingsChanged(frontend::SettingsPanel::Change c);
    // A key pressed while a key row waits for one.
    void captureKey(const std::string& code);
    void setFullscreen(bool on);
    bool toWorld(float cssX, float cssY, engine::Vec2& out, bool clampInside) const;

    engine::Platform& mPlatform;
    frontend::SettingsKeeper& mSettings;
    engine::gles::GlesCanvas* mCanvas = nullptr;
    int mContext = 0;

    uint64_t mFlushesSaved = 0;
    bool mShown = false;

    bool mLost = false;
    int mRestores = 0, mUploadsSinceRestore = 0;

    MoveInput mMove;
    KeyMap mKeys;
    frontend::SettingsPanel mPanel;
    uint32_t mPadButtons = 0; // held at the last pass
    frontend::KeyHints mHints;
    uint64_t mHintChangesKept = 0;
    frontend::Language mLanguage = frontend::Language::English;
    bool mLeavePending = false;
    std::string mBrowserLanguage;
    bool mLanguageSent = false;
    bool mFireHeld = false;
    uint64_t mFireSince = 0;
    std::string mHintLines, mSentHints;
    uint64_t mVolumeChanges = 0;
    frontend::Session mPlay; // the touch, the queue, flight and pause
};

} // namespace web
