#include "AndroidSession.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Letterbox.h"
#include "ScreenButtons.h"
#include "ShellText.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace androidhost {

engine::Size visibleSizeFor(int width, int height) {
    // The game is landscape: the longer side is the width, whatever way the
    // surface is turned as it comes up.
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    if (shortSide <= 0) return {1136, AndroidSession::kWorldHeight};
    const float w = std::round(AndroidSession::kWorldHeight * static_cast<float>(longSide) / shortSide);
    return {w, AndroidSession::kWorldHeight};
}

bool surfaceIsUsable(int width, int height) {
    const int64_t longSide = std::max(width, height), shortSide = std::min(width, height);
    return shortSide >= kSmallestSurfaceSide && longSide * 9 <= shortSide * 21;
}

AndroidSession::AndroidSession(Config config, engine::Application& app, std::unique_ptr<engine::Audio> audio,
                               std::unique_ptr<engine::JavaBridge> bridge)
    : mConfig(std::move(config)), mApp(app), mAudio(std::move(audio)), mBridge(std::move(bridge)) {}

AndroidSession::~AndroidSession() {
    mSession.reset();
    mCanvas.reset(); // frees its GL names while the host's context may still be current
    mPlatform.reset();
}

void AndroidSession::start(int width, int height) {
    engine::PlatformOptions options;
    options.storePath = mConfig.filesFolder.empty() ? std::string() : mConfig.filesFolder + "/" + kStoreFile;
    options.language = mConfig.language;
    options.seed = mConfig.seed;
    options.visibleSize = visibleSizeFor(width, height);
    mPlatform = std::make_unique<engine::Platform>(options, std::move(mAudio), std::move(mBridge));
    // Each picture crosses JNI once: the bytes read to check it are the ones uploaded.
    mPlatform->textures().keepFileBytes(true);
    (void)mApp.surfaceAttributes();
    mApp.startUp();
    mSession = std::make_unique<frontend::Session>(*mPlatform, mApp, mHooks, frontend::Session::Setup{}, *this);
    mSaveWatch = std::make_unique<frontend::SaveWatch>(mPlatform->store());
    if (mConfig.filesFolderUnusable && !mToldNoFolder) {
        mToldNoFolder = true;
        showNotice(frontend::text(frontend::Text::SaveUnavailable, frontend::languageOf(mConfig.language)));
    }
}

// The store's own lines say what failed, in the log; the player hears of it
// once a run, at the first failure, over whatever screen is up.
void AndroidSession::watchSaving(double now) {
    if (mSaveWatch && mSaveWatch->poll() == frontend::SaveNews::Stopped && !mToldSaveStopped) {
        mToldSaveStopped = true;
        showNotice(frontend::SaveWatch::words(frontend::SaveNews::Stopped, frontend::languageOf(mConfig.language)));
    }
    engine::SceneManager& scenes = mPlatform->scenes();
    if (!scenes.messageOverlay()) return;
    if (mNoticeUntil < 0) mNoticeUntil = now + kNoticeSeconds;
    if (now >= mNoticeUntil) scenes.setMessageOverlay(nullptr);
}

void AndroidSession::showNotice(const std::string& words) {
    const engine::Size world = mPlatform->scenes().runningVisibleSize();
    // The engine's own face has no CJK letters; the shell's Chinese face is
    // made from the same table the words come from. Without that file the
    // label falls back to the engine's face, as for any missing font.
    const bool chinese = frontend::languageOf(mConfig.language) == frontend::Language::Chinese;
    auto label = engine::TextLabel::create(words, chinese ? frontend::kChineseTextFont : "", 24);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(world.width / 2, world.height * 0.85f);
    const float fit = world.width * 0.9f / std::max(1.0f, label->getContentSize().width);
    if (fit < 1.0f) label->setScale(fit); // a long line on a square screen
    mPlatform->scenes().setMessageOverlay(label);
    mNoticeUntil = -1;
}

std::string AndroidSession::notice() const {
    const engine::Node* overlay = mPlatform ? mPlatform->scenes().messageOverlay() : nullptr;
    const char* shown = overlay ? overlay->shownText() : nullptr;
    return shown ? shown : "";
}

void AndroidSession::surfaceCreated(int width, int height, float density) {
    mWidth = width;
    mHeight = height;
    mDensity = density > 0 ? density : 1.0f;
    if (!mCanvas) {
        mCanvas = std::make_unique<engine::gles::GlesCanvas>();
    } else {
        // A new EGL context: the old one's names are gone with it.
        mCanvas->contextLost();
        mCanvas->contextRestored();
    }
    if (!mCanvas->ready()) engine::logTagged("main", "the OpenGL ES shaders could not be built");
    startOnUsable(width, height);
}

void AndroidSession::surfaceChanged(int width, int height) {
    mWidth = width;
    mHeight = height;
    if (mCanvas) startOnUsable(width, height);
}

void AndroidSession::startOnUsable(int width, int height) {
    if (mSession) return;
    if (surfaceIsUsable(width, height)) {
        start(width, height);
    } else if (!mToldUnusable) {
        mToldUnusable = true;
        engine::logTagged("main", "a surface of %d x %d pixels cannot set the game's shape; waiting for another",
                          width, height);
    }
}

void AndroidSession::drawFrame(double now) {
    if (!mSession || mPaused) return;
    mSession->pass(now);
    watchSaving(now);
}

void AndroidSession::stepWorld() { mPlatform->scenes().stepFrame(); }

void AndroidSession::draw() {
    if (!mCanvas || mWidth <= 0 || mHeight <= 0) return;
    mCanvas->setOutputSize(mWidth, mHeight);
    mPlatform->scenes().drawFrame(*mCanvas);
}

bool AndroidSession::toWorld(float x, float y, engine::Vec2& out, bool clampInside) const {
    if (!mPlatform || mWidth <= 0 || mHeight <= 0) return false;
    const auto box = engine::backends::Letterbox::fit(mPlatform->scenes().runningVisibleSize(), mWidth, mHeight);
    if (!clampInside && !box.containsPixel(x, y)) return false;
    out = box.toWorld(x, y);
    return true;
}

void AndroidSession::touch(TouchPhase phase, float x, float y) {
    if (!mSession) return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (phase == TouchPhase::Began) return;
        phase = TouchPhase::Ended;
    }
    frontend::SessionInput& input = mSession->input();
    engine::Vec2 p;
    switch (phase) {
    case TouchPhase::Began:
        if (!mFingerDown && toWorld(x, y, p, false)) {
            mFingerDown = true;
            input.pointerDown(p);
        }
        break;
    case TouchPhase::Moved:
        x = std::clamp(x, 0.0f, static_cast<float>(mWidth));
        y = std::clamp(y, 0.0f, static_cast<float>(mHeight));
        if (mFingerDown && toWorld(x, y, p, true)) input.pointerMove(p);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (mFingerDown) input.pointerUp();
        mFingerDown = false;
        break;
    }
}

void AndroidSession::pause() {
    if (mPaused) return;
    mPaused = true;
    if (!mSession) return;
    // Applied at once: a paused activity draws no frames to apply it in.
    frontend::SessionInput& input = mSession->input();
    if (mFingerDown) input.pointerUp();
    mFingerDown = false;
    input.applyQueued();
    input.setBackground(input.userPaused(), true);
}

void AndroidSession::resume() {
    if (!mPaused) return;
    mPaused = false;
    if (!mSession) return;
    frontend::SessionInput& input = mSession->input();
    input.setBackground(input.userPaused(), false);
    mSession->clock().restart(); // no catching up on the time spent away
}

bool AndroidSession::backPressed() {
    if (!mSession || mPaused) return false;
    if (!frontend::buttonFor(frontend::Command::Back, mPlatform->scenes().runningScene())) return false;
    mSession->input().command(frontend::Command::Back);
    return true;
}

} // namespace androidhost
