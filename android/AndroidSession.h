// One run of the game on a phone, as the Android host drives it from its
// GL thread: the surface it draws on (made, changed, lost with the EGL
// context), a frame whenever the host asks (the fixed-step clock decides how
// many steps are owed), the one finger, pause and resume, the back key.
//
// Everything is decided here and tested natively; the JNI entry points
// (NativeEntryPoints.cpp) only turn Java's arguments into these calls.
// The world is 640 points high and as wide as the surface's shape asks,
// fixed at the first usable surface (later sizes letterbox it); until one
// comes, nothing is stepped or drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Driver.h"
#include "GlesCanvas.h"
#include "Hooks.h"
#include "SaveWatch.h"
#include "Session.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/JavaBridge.h"
#include "engine/Platform.h"

namespace androidhost {

struct Config {
    std::string filesFolder;     // the app's files folder: the store lives here
    std::string language = "en"; // two-letter code ("zh" for Chinese)
    uint64_t seed = 1;
    bool filesFolderUnusable = false; // the host's folder could not hold the store: memory only
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The world's size in points for a surface of `width` x `height` pixels.
engine::Size visibleSizeFor(int width, int height);

// Whether a surface may fix the world's shape: at least kSmallestSurfaceSide
// pixels on each side, and a shape the screens are laid out for, from 1:1 to
// 21:9 either way round. A host may report a passing 1 x 1 or 0 x 0 surface.
constexpr int kSmallestSurfaceSide = 64;
bool surfaceIsUsable(int width, int height);

class AndroidSession final : public frontend::Driver {
public:
    static constexpr float kWorldHeight = 640.0f;
    static constexpr const char* kStoreFile = "store.txt";
    // How long a notice to the player stays over the game, in host seconds.
    static constexpr double kNoticeSeconds = 5.0;

    AndroidSession(Config config, engine::Application& app, std::unique_ptr<engine::Audio> audio,
                   std::unique_ptr<engine::JavaBridge> bridge);
    ~AndroidSession() override;

    // A GL context is current and a surface of this size is there. The first
    // usable one (here or in surfaceChanged) starts the game; a later one is
    // a new context (the old one went with its surface), so every picture is
    // uploaded again.
    void surfaceCreated(int width, int height, float density);
    void surfaceChanged(int width, int height);
    // The host's frame at `now` (seconds, any origin).
    void drawFrame(double now);
    // The finger at (x, y) in pixels of the surface, from its top-left corner.
    // A NaN or infinite coordinate begins nothing and ends a drag where it
    // was; a move beyond the surface counts as at its edge.
    void touch(TouchPhase phase, float x, float y);
    void pause();
    void resume();
    // The back key: true when the screen has a back button and it was pressed
    // (else the host leaves, as Android apps do).
    bool backPressed();

    bool started() const { return mSession != nullptr; }
    engine::Platform* platform() { return mPlatform.get(); }
    const engine::gles::GlesCanvas* canvas() const { return mCanvas.get(); }
    float density() const { return mDensity; }
    // The notice over the game now ("" when none): that saving is off for
    // the run (no usable files folder) or stopped working, each told once.
    std::string notice() const;

    // Driver
    void stepWorld() override;
    void draw() override;

private:
    void start(int width, int height);
    void startOnUsable(int width, int height);
    bool toWorld(float x, float y, engine::Vec2& out, bool clampInside) const;
    void watchSaving(double now);
    void showNotice(const std::string& words);

    Config mConfig;
    engine::Application& mApp;
    std::unique_ptr<engine::Audio> mAudio;
    std::unique_ptr<engine::JavaBridge> mBridge;
    std::unique_ptr<engine::Platform> mPlatform;
    std::unique_ptr<engine::gles::GlesCanvas> mCanvas;
    frontend::Hooks mHooks;
    std::unique_ptr<frontend::Session> mSession;
    int mWidth = 0, mHeight = 0;
    float mDensity = 1.0f;
    bool mFingerDown = false;
    bool mPaused = false;
    bool mToldUnusable = false;
    std::unique_ptr<frontend::SaveWatch> mSaveWatch;
    bool mToldSaveStopped = false, mToldNoFolder = false;
    double mNoticeUntil = -1; // host time the notice goes; < 0: from its first frame
};

} // namespace androidhost
