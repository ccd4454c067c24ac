#include "DesktopSession.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Assets.h"
#include "engine/Platform.h"

namespace desktop {

using engine::Vec2;

DesktopSession::DesktopSession(const frontend::Options& options, const frontend::Hooks& hooks,
                               frontend::Session::Setup setup, Parts parts)
    : mOptions(options), mParts(std::move(parts)), mCanvas(mParts.window.renderer()),
      mText(mParts.window.renderer(), engine::assetPath("fonts/Marker Felt.ttf")),
      mPlay(mParts.platform, mParts.app, hooks, std::move(setup), *this) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "rotorfall: no gamepads: %s\n", SDL_GetError());
}

DesktopSession::~DesktopSession() {
    for (SDL_GameController* pad : mPads) SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopSession::startRecording(const std::string& replayLine, std::string& error) {
    return mPlay.input().recorder().open(mOptions.recordPath, replayLine, error);
}

engine::backends::Letterbox DesktopSession::currentBox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mParts.window.renderer(), &w, &h);
    return engine::backends::Letterbox::fit(mParts.platform.scenes().visibleSize(), w, h);
}

// --- The loop ---------------------------------------------------------------

int DesktopSession::run() {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!mPlay.over()) mPlay.pass(static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond);
    mPlay.input().recorder().close();
    return mPlay.status();
}

bool DesktopSession::movement(Vec2& direction) {
    direction = mMove.direction();
    return mMove.active();
}

void DesktopSession::stepWorld() { mParts.platform.scenes().stepFrame(); }

void DesktopSession::backgroundChanged(bool background) {
    if (background) mMove.releaseAll();
}

void DesktopSession::beforeStep(uint64_t frame) {
    if (const std::string news = mSaveWatch.poll(); !news.empty()) {
        mParts.host.notify(news);
        SDL_SetWindowTitle(mParts.window.window(), mSaveWatch.title(mParts.platform.scenes().viewTitle()).c_str());
    }
    auto& shots = mParts.screenshots;
    for (; mNextShot < shots.size() && shots[mNextShot].frame <= frame; ++mNextShot) {
        if (!shots[mNextShot].key.empty()) {
            pressKey(SDL_GetScancodeFromName(shots[mNextShot].key.c_str()));
            continue;
        }
        draw();
        std::string error;
        if (!mParts.window.saveScreenshot(shots[mNextShot].file, error))
            std::fprintf(stderr, "script line %d: screenshot %s: %s\n", shots[mNextShot].line,
                         frontend::printable(shots[mNextShot].file).c_str(), error.c_str());
    }
}

// A script's key: down and up through the same handling as the keyboard's.
void DesktopSession::pressKey(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    onEvent(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    onEvent(e);
}

void DesktopSession::present() {
    SDL_RenderPresent(mParts.window.renderer());
    // Without vsync (software drawing, a minimised window) wait for the
    // next step instead of spinning.
    if (!mOptions.fast && (mParts.window.isSoftware() || mMinimized)) {
        const double wait = mPlay.clock().untilNextStep();
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

// --- Events -------------------------------------------------------------------

void DesktopSession::pollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) onEvent(e);
    // A mid-frame scene change may have swapped the buttons under the keys.
    mPlay.input().sceneMayHaveChanged(mParts.platform.scenes().runningScene());
}

void DesktopSession::pointerDown(float px, float py) {
    const engine::backends::Letterbox box = currentBox();
    if (mParts.host.click(px, py, box)) return;
    if (!box.containsPixel(px, py)) return;
    mPlay.input().pointerDown(box.toWorld(px, py));
}

void DesktopSession::pointerMove(float px, float py) {
    if (mPlay.input().pointerIsDown()) mPlay.input().pointerMove(currentBox().toWorld(px, py));
}

void DesktopSession::onCommand(Command c) {
    if (c == Command::Fullscreen)
        mParts.window.toggleFullscreen();
    else if (c != Command::Back || !mParts.host.escape()) // Esc first closes a panel
        mPlay.input().command(c);
}

void DesktopSession::onEvent(const SDL_Event& e) {
    const bool scripted = mPlay.scripted() || !mParts.screenshots.empty();
    switch (e.type) {
    case SDL_QUIT: mPlay.quit(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: mMinimized = true; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A script plays the same whatever the desktop around it does.
            if (!scripted) mPlay.input().focus(true);
            break;
        case SDL_WINDOWEVENT_RESTORED: mMinimized = false; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!scripted) mPlay.input().focus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: mText.clear(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        mMove.key(e.key.keysym.scancode, true);
        if (!e.key.repeat) {
            const Command c = commandForKey(e.key.keysym.scancode);
            // A hint goes when its key works: on the battle, not behind a panel.
            if (!mParts.host.isModal() && !mPlay.input().inBackground()) mHints.used(c, mParts.platform.scenes().runningScene());
            onCommand(c);
        }
        break;
    case SDL_KEYUP: mMove.key(e.key.keysym.scancode, false); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            float px = 0, py = 0;
            mParts.window.windowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            pointerDown(px, py);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            float px = 0, py = 0;
            mParts.window.windowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
            pointerMove(px, py);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) mPlay.input().pointerUp();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(mParts.window.renderer(), &w, &h);
        const float px = e.tfinger.x * static_cast<float>(w), py = e.tfinger.y * static_cast<float>(h);
        if (e.type == SDL_FINGERDOWN && mPlay.input().finger() < 0 && !mPlay.input().pointerIsDown()) {
            mPlay.input().setFinger(e.tfinger.fingerId);
            pointerDown(px, py);
            if (!mPlay.input().pointerIsDown()) mPlay.input().setFinger(-1); // a panel took it
        } else if (e.tfinger.fingerId == mPlay.input().finger()) {
            if (e.type == SDL_FINGERMOTION) {
                pointerMove(px, py);
            } else if (e.type == SDL_FINGERUP) {
                mPlay.input().pointerUp();
                mPlay.input().setFinger(-1);
            }
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) mPads.push_back(pad);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = mPads.begin(); it != mPads.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                mPads.erase(it);
                mMove.releaseAll();
                break;
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        mMove.button(b, true);
        onCommand(commandForButton(b));
        break;
    }
    case SDL_CONTROLLERBUTTONUP:
        mMove.button(static_cast<SDL_GameControllerButton>(e.cbutton.button), false);
        break;
    case SDL_CONTROLLERAXISMOTION:
        mMove.axis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
        break;
    default: break;
    }
}

// --- Drawing ------------------------------------------------------------------

void DesktopSession::draw() {
    mParts.platform.scenes().drawFrame(mCanvas);
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    drawKeyHints();
    drawVolume();
    if (mPlay.input().inBackground()) drawPauseMark();
    mParts.host.draw(mText, box);
}

void DesktopSession::drawKeyHints() {
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    for (const frontend::KeyHint& h : mHints.shown(mParts.platform.scenes().runningScene())) {
        const Vec2 c = box.toPixels(h.at);
        const float size = h.size * box.scale;
        const int text = static_cast<int>(size * 0.72f);
        const float w = size * (std::strlen(h.label) > 1 ? 2.6f : 1.0f);
        const SDL_Rect badge{static_cast<int>(c.x - w / 2), static_cast<int>(c.y - size / 2),
                             static_cast<int>(w), static_cast<int>(size)};
        mText.fill(badge, SDL_Color{16, 24, 40, 200});
        mText.frame(badge, SDL_Color{255, 214, 90, 255}, 1);
        mText.drawCentred(h.label, text < 8 ? 8 : text, c.x, c.y, SDL_Color{255, 255, 255, 255});
    }
}

// A second of "Volume 70%" (or "Muted") after the player changes it.
void DesktopSession::drawVolume() {
    const frontend::MasterVolume& v = mPlay.input().volume();
    if (v.changes() != mVolumeChanges) {
        mVolumeChanges = v.changes();
        mVolumeShownUntil = mPlay.frame() + 60;
    }
    if (mPlay.frame() >= mVolumeShownUntil) return;
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    const std::string text = v.muted() ? std::string("Muted") : "Volume " + std::to_string(v.step() * 10) + "%";
    // Under the score, on a backdrop of its own.
    const float cx = box.offsetX + box.world.width * box.scale / 2, cy = box.offsetY + 120 * box.scale;
    const float w = 240 * box.scale, h = 48 * box.scale;
    mText.fill({static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2), static_cast<int>(w), static_cast<int>(h)},
               SDL_Color{16, 24, 40, 200});
    mText.drawCentred(text, static_cast<int>(30 * box.scale), cx, cy, SDL_Color{255, 255, 255, 255});
}

void DesktopSession::drawPauseMark() {
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    const float W = box.world.width * box.scale, H = box.world.height * box.scale;
    mText.fill({static_cast<int>(box.offsetX), static_cast<int>(box.offsetY), static_cast<int>(W),
                static_cast<int>(H)},
               SDL_Color{0, 0, 0, 140});
    const float cx = box.offsetX + W / 2, cy = box.offsetY + H / 2;
    mText.drawCentred("Paused", static_cast<int>(72 * box.scale), cx, cy - 20 * box.scale,
                      SDL_Color{255, 255, 255, 255});
    mText.drawCentred("press P to play on", static_cast<int>(26 * box.scale), cx, cy + 46 * box.scale,
                      SDL_Color{210, 220, 235, 255});
}

} // namespace desktop
