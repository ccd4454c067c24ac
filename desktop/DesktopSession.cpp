#include "DesktopSession.h"

#include <cstdio>
#include <thread>

#include "engine/Assets.h"
#include "engine/Platform.h"
#if __has_include("engine/TreeDump.h")
#include "engine/TreeDump.h"
#define ROTORFALL_HAS_TREE_DUMP 1
#endif

namespace desktop {

using engine::Vec2;
using runner::ScriptCommand;

namespace {
constexpr double kStep = 1.0 / 60.0;
// After a stall (a dragged window, a debugger) the world catches up at most
// this much; beyond that it rather slows down than races.
constexpr double kMostCatchUp = 0.25;
} // namespace

DesktopSession::DesktopSession(const runner::RunnerOptions& options, const DesktopOptions& extras,
                               const runner::RunnerHooks& hooks, Parts parts)
    : mOptions(options), mExtras(extras), mHooks(hooks), mParts(std::move(parts)),
      mCanvas(mParts.window.renderer()),
      mText(mParts.window.renderer(), engine::assetPath("fonts/Marker Felt.ttf")),
      mPlay(mParts.platform, mParts.app,
            {[this] {
                 if (!mHooks.grantGold) return;
                 // As a host delivers it: from a thread of its own, handed to the
                 // main thread by the game; joined so the hand-over is queued now.
                 std::thread grant(mHooks.grantGold);
                 grant.join();
             },
             [this](bool background) {
                 if (background) mMove.releaseAll();
             }}) {
    if (options.bot && hooks.makeBot) mBot = hooks.makeBot();
    if (options.bot && !hooks.makeBot)
        std::fprintf(stderr, "rotorfall: this build has no bot; --bot does nothing\n");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "rotorfall: no gamepads: %s\n", SDL_GetError());
}

DesktopSession::~DesktopSession() {
    for (SDL_GameController* pad : mPads) SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopSession::startRecording(const std::string& replayLine, std::string& error) {
    return mPlay.recorder().open(mExtras.recordPath, replayLine, error);
}

engine::sdl::Letterbox DesktopSession::currentBox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mParts.window.renderer(), &w, &h);
    return engine::sdl::Letterbox::fit(mParts.platform.scenes().visibleSize(), w, h);
}

// --- The loop ---------------------------------------------------------------

int DesktopSession::run() {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0; // seconds of world time not stepped yet
    while (!mQuit) {
        pollEvents();
        if (mQuit) break;
        if (mExtras.fast) {
            stepOnce();
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            owed += static_cast<double>(now - last) / ticksPerSecond;
            last = now;
            if (owed > kMostCatchUp) owed = kMostCatchUp;
            while (owed >= kStep && !mQuit) {
                stepOnce();
                owed -= kStep;
            }
        }
        if (mQuit) break;
        drawWindow();
        SDL_RenderPresent(mParts.window.renderer());
        // Without vsync (software drawing, a minimised window) wait for the
        // next step instead of spinning.
        if (!mExtras.fast && (mParts.window.isSoftware() || mMinimized)) {
            const double wait = kStep - owed;
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    mPlay.recorder().close();
    return mStatus;
}

void DesktopSession::stepOnce() {
    if (mOptions.frames && mPlay.frame() >= *mOptions.frames) {
        mPlay.recorder().event(mPlay.frame(), "quit");
        mQuit = true;
        return;
    }
    mPlay.touches().advanceFrame();
    runScriptLines();
    if (mQuit) return;
    mPlay.applyQueued();
    mPlay.fly(mMove.active(), mMove.direction());
    if (mBot) mBot->onFrame(mPlay.frame(), mPlay.touches());
    mParts.platform.scenes().stepFrame();
    mPlay.nextFrame();
}

void DesktopSession::runScriptLines() {
    runner::RunnerInput& input = mPlay.touches();
    frontend::SessionRecorder& recorder = mPlay.recorder();
    const uint64_t frame = mPlay.frame();
    auto& script = mParts.script;
    for (; mNextLine < script.size() && script[mNextLine].frame == frame; ++mNextLine) {
        const ScriptCommand& c = script[mNextLine];
        switch (c.kind) {
        case ScriptCommand::Kind::Tap:
            mPlay.endFlight();
            input.tap({c.x1, c.y1});
            recorder.tap(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Drag:
            mPlay.endFlight();
            input.drag({c.x1, c.y1}, {c.x2, c.y2}, c.steps);
            recorder.drag(frame, {c.x1, c.y1}, {c.x2, c.y2}, c.steps);
            break;
        case ScriptCommand::Kind::Press:
            mPlay.endFlight();
            if (!input.press(c.image)) {
                std::fprintf(stderr,
                             "script line %d: press %s: no visible, enabled menu item shows it at "
                             "frame %llu\n",
                             c.line, c.image.c_str(), static_cast<unsigned long long>(frame));
                mStatus = 3;
                mQuit = true;
                return;
            }
            recorder.press(frame, c.image);
            break;
        case ScriptCommand::Kind::Down:
            mPlay.endFlight();
            input.touchDown({c.x1, c.y1});
            recorder.down(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Move:
            input.touchMove({c.x1, c.y1});
            recorder.move(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Up:
            input.touchUp();
            recorder.up(frame);
            break;
        case ScriptCommand::Kind::Background: mPlay.setBackground(true, mPlay.focusPaused()); break;
        case ScriptCommand::Kind::Foreground: mPlay.setBackground(false, mPlay.focusPaused()); break;
        case ScriptCommand::Kind::Quit:
            recorder.event(frame, "quit");
            mQuit = true;
            return;
        case ScriptCommand::Kind::Dump:
#ifdef ROTORFALL_HAS_TREE_DUMP
            if (mParts.dump) {
                std::string lines;
                if (engine::Node* scene = mParts.platform.scenes().runningScene())
                    engine::dumpTree(scene, frame, lines);
                *mParts.dump << lines;
                mParts.dump->flush();
            }
#endif
            break;
        case ScriptCommand::Kind::GrantGold: mPlay.requestGrant(); break;
        default: break;
        }
    }
    auto& shots = mParts.screenshots;
    for (; mNextShot < shots.size() && shots[mNextShot].frame <= frame; ++mNextShot) {
        drawWindow();
        std::string error;
        if (!mParts.window.saveScreenshot(shots[mNextShot].file, error))
            std::fprintf(stderr, "script line %d: screenshot %s: %s\n", shots[mNextShot].line,
                         shots[mNextShot].file.c_str(), error.c_str());
    }
}

// --- Events -------------------------------------------------------------------

void DesktopSession::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) onEvent(e);
    // A mid-frame scene change may have swapped the buttons under the keys.
    mPlay.sceneMayHaveChanged(mParts.platform.scenes().runningScene());
}

void DesktopSession::pointerDown(float px, float py) {
    const engine::sdl::Letterbox box = currentBox();
    if (mParts.host.click(px, py, box)) return;
    if (!box.containsPixel(px, py)) return;
    mPlay.pointerDown(box.toWorld(px, py));
}

void DesktopSession::pointerMove(float px, float py) {
    if (mPlay.pointerIsDown()) mPlay.pointerMove(currentBox().toWorld(px, py));
}

void DesktopSession::onCommand(Command c) {
    if (c == Command::Fullscreen)
        mParts.window.toggleFullscreen();
    else if (c != Command::Back || !mParts.host.escape()) // Esc first closes a panel
        mPlay.command(c);
}

void DesktopSession::onEvent(const SDL_Event& e) {
    const bool scripted = !mParts.script.empty() || !mParts.screenshots.empty();
    switch (e.type) {
    case SDL_QUIT:
        mPlay.recorder().event(mPlay.frame(), "quit");
        mQuit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: mMinimized = true; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A script plays the same whatever the desktop around it does.
            if (!scripted) mPlay.focus(true);
            break;
        case SDL_WINDOWEVENT_RESTORED: mMinimized = false; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!scripted) mPlay.focus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: mText.clear(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        mMove.key(e.key.keysym.scancode, true);
        if (!e.key.repeat) onCommand(commandForKey(e.key.keysym.scancode));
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
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) mPlay.pointerUp();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(mParts.window.renderer(), &w, &h);
        const float px = e.tfinger.x * static_cast<float>(w), py = e.tfinger.y * static_cast<float>(h);
        if (e.type == SDL_FINGERDOWN && mPlay.finger() < 0 && !mPlay.pointerIsDown()) {
            mPlay.setFinger(e.tfinger.fingerId);
            pointerDown(px, py);
            if (!mPlay.pointerIsDown()) mPlay.setFinger(-1); // a panel took it
        } else if (e.tfinger.fingerId == mPlay.finger()) {
            if (e.type == SDL_FINGERMOTION) {
                pointerMove(px, py);
            } else if (e.type == SDL_FINGERUP) {
                mPlay.pointerUp();
                mPlay.setFinger(-1);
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

void DesktopSession::drawWindow() {
    mParts.platform.scenes().drawFrame(mCanvas);
    const engine::sdl::Letterbox& box = mCanvas.letterbox();
    if (mPlay.inBackground()) drawPauseMark();
    mParts.host.draw(mText, box);
}

void DesktopSession::drawPauseMark() {
    const engine::sdl::Letterbox& box = mCanvas.letterbox();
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
