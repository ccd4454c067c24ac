/*
 * Runs the game in a window: it feeds SDL's events to the game, plays the script's window lines,
 * and draws hints, volume, panels and the menu over the picture. run() drives mPlay, which is
 * given this object to call back. Real and scripted keys both pass through onEvent(), and a press
 * is offered to the open menu before the host's panels and the game. Opening the menu puts the
 * game in the background and lets go of held input. Settings are shared through mParts: the menu
 * edits them, and settingsChanged() carries the change to the part it concerns and saves it.
 */
#include "DesktopSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BattleExit.h"
#include "PauseMenuView.h"
#include "ScreenButtons.h"
#include "ShellText.h"
#include "WorldShape.h"
#include "engine/Assets.h"
#include "engine/Menu.h"
#include "engine/Platform.h"

namespace desktop {

using engine::Vec2;

// mCanvas, mText and mPlay are made from mParts, and members are built in the order they are
// declared, so mParts must be declared before them.
DesktopSession::DesktopSession(const frontend::Options& options, const frontend::Hooks& hooks,
                               frontend::Session::Setup setup, Parts parts)
    : mOptions(options), mParts(std::move(parts)), mCanvas(mParts.window.renderer()),
      mText(mParts.window.renderer(), engine::assetPath("fonts/Marker Felt.ttf")),
      mPlay(mParts.platform, mParts.app, hooks, std::move(setup), *this) {
    const frontend::Settings& s = mParts.settings.values();
    mKeys = KeyMap(s);
    mHints.restore(s.hintsUsed);
    // Taken after restore(), so that loading the old hints does not count as a change for
    // keepHints() to write back.
    mHintChangesKept = mHints.changes();
    applyLanguage();
    // Another game has the save: this one may play on without saving, or quit.
    if (mParts.platform.store().inUseElsewhere()) {
        mMenu.openSaveInUse();
        mPlay.input().setBackground(true, false);
    }
    // Failing here costs only the gamepads; keyboard, mouse and touch go on.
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
    return engine::backends::Letterbox::fit(mParts.platform.scenes().runningVisibleSize(), w, h);
}

// --- The loop ---------------------------------------------------------------

int DesktopSession::run() {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!mPlay.over()) mPlay.pass(static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond);
    // Dragging an edge brings a stream of size events, so onEvent() just notes the latest size and
    // the file is written for it once, here.
    if (mSizeChanged) mParts.settings.save();
    mPlay.input().recorder().close();
    return mPlay.status();
}

bool DesktopSession::movement(Vec2& direction) {
    direction = mMove.direction();
    return mMove.active();
}

void DesktopSession::stepWorld() { mParts.platform.scenes().stepFrame(); }

void DesktopSession::backgroundChanged(bool background) {
    // Keys let go while the menu is open do not reach mMove, and would seem held on return.
    if (background) mMove.releaseAll();
}

void DesktopSession::beforeStep(uint64_t frame) {
    // Work done ahead of a step, in a fixed order: save news, a pending leave, repeated fire, then
    // the script lines due.
    if (const frontend::SaveNews news = mSaveWatch.poll(); news != frontend::SaveNews::None) {
        mParts.host.notify(frontend::SaveWatch::words(news, mLanguage));
        const std::string title = mSaveWatch.title("Rotorfall", frontend::text(frontend::Text::SavingOff, mLanguage));
        SDL_SetWindowTitle(mParts.window.window(), title.c_str());
    }
    if (mLeavePending) {
        mLeavePending = false;
        mPlay.input().leaveBattle();
    }
    repeatFire(frame);
    auto& shots = mParts.screenshots;
    // mNextShot lasts between calls and relies on the list being sorted by frame. With lines at
    // frames 5, 5 and 9, the step for frame 5 plays two and stops at the third. The <= lets a line
    // still play if its own frame has gone by.
    for (; mNextShot < shots.size() && shots[mNextShot].frame <= frame; ++mNextShot) {
        if (shots[mNextShot].width > 0) {
            resizeWindow(shots[mNextShot].width, shots[mNextShot].height);
            continue;
        }
        if (!shots[mNextShot].key.empty()) {
            using Move = ScreenshotCommand::KeyMove;
            const Move move = shots[mNextShot].keyMove;
            // Press gives down and up both true, Down gives true and false, Up gives false and
            // true.
            pressKey(SDL_GetScancodeFromName(shots[mNextShot].key.c_str()), move != Move::Up, move != Move::Down);
            continue;
        }
        // Drawn afresh, so the file shows the game as it stands before this step and not the last
        // picture presented.
        draw();
        std::string error;
        if (!mParts.window.saveScreenshot(shots[mNextShot].file, error))
            std::fprintf(stderr, "script line %d: screenshot %s: %s\n", shots[mNextShot].line,
                         frontend::printable(shots[mNextShot].file).c_str(), error.c_str());
    }
}

// A script's resize: the window is given the size, and its change of size
// comes through the events the next poll reads, as after a player's drag of
// the window's edge. Where the display takes a moment to answer, it is
// waited for (two seconds at most), so the frame it lands before is the same
// on every run.
void DesktopSession::resizeWindow(int w, int h) {
    SDL_Window* window = mParts.window.window();
    SDL_SetWindowSize(window, w, h);
    for (int tries = 0; tries < 400; ++tries) {
        int nowW = 0, nowH = 0;
        SDL_GetWindowSize(window, &nowW, &nowH);
        if (nowW == w && nowH == h) break;
        SDL_PumpEvents(); // its events stay queued for the next poll
        SDL_Delay(5);
    }
}

// The window took another shape (a drag of its edge, fullscreen on or
// off): the running screen stays as it was built, letterboxed, and the
// next one is laid out for the window. A recording keeps the shape it
// began with, so that it replays the same without a window.
void DesktopSession::windowResized(int w, int h) {
    if (mPlay.input().recorder().isOpen()) return;
    engine::SceneManager& scenes = mParts.platform.scenes();
    scenes.requestVisibleSize(frontend::worldAfterResize(scenes.requestedVisibleSize(), w, h));
}

// A script's key: down, up or both through the same handling as the keyboard's.
void DesktopSession::pressKey(SDL_Scancode key, bool down, bool up) {
    // Zeroed, so key.repeat is 0 and onKey() takes it as a fresh press.
    SDL_Event e{};
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    // For a full press both halves run in one call, so a fire key is no longer held when
    // repeatFire() next looks.
    if (down) {
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        onEvent(e);
    }
    if (up) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        onEvent(e);
    }
}

void DesktopSession::present() {
    SDL_RenderPresent(mParts.window.renderer());
    // Without vsync (software drawing, a minimised window) wait for the
    // next step instead of spinning.
    if (!mOptions.fast && (mParts.window.isSoftware() || mMinimized)) {
        // In seconds. Waits of 2 ms or less are skipped, and the cast below rounds down: 0.0125
        // becomes 12 ms.
        const double wait = mPlay.clock().untilNextStep();
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

// --- Events -------------------------------------------------------------------

void DesktopSession::pollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) onEvent(e);
    // Catches hints used by mouse or touch, which onKey() does not save.
    keepHints();
    // A mid-frame scene change may have swapped the buttons under the keys.
    mPlay.input().sceneMayHaveChanged(mParts.platform.scenes().runningScene());
}

void DesktopSession::pointerDown(float px, float py) {
    const engine::backends::Letterbox box = currentBox();
    // The order decides who gets the press: the menu, the host's panels, then the game. One on the
    // bars around the picture goes to nobody.
    if (mMenu.isOpen()) {
        menuClick(px, py);
        return;
    }
    if (mParts.host.click(px, py, box)) return;
    if (!box.containsPixel(px, py)) return;
    const Vec2 world = box.toWorld(px, py);
    engine::Node* scene = mParts.platform.scenes().runningScene();
    const engine::MenuItem* fire = frontend::buttonFor(Command::Fire, scene);
    if (fire && fire->containsWorldPoint(world)) holdFire(4, true);
    else mHints.flew(scene); // a drag flies the helicopter
    mPlay.input().pointerDown(world);
}

void DesktopSession::pointerMove(float px, float py) {
    // A drag the game did not see begin is dropped. One that it did goes on even over the bars, as
    // there is no containsPixel() test here.
    if (mPlay.input().pointerIsDown()) mPlay.input().pointerMove(currentBox().toWorld(px, py));
}

void DesktopSession::onCommand(Command c) {
    engine::Node* scene = mParts.platform.scenes().runningScene();
    switch (c) {
    case Command::Fullscreen:
        mParts.window.toggleFullscreen();
        // Read back from the window, so a toggle that did not take is not saved as if it had.
        mParts.settings.values().fullscreen = mParts.window.isFullscreen();
        mParts.settings.save();
        break;
    case Command::Pause: openMenu(); break;
    case Command::Back:
        // Esc first closes a panel, then is the screen's back button; where
        // the screen has none (the title, the battle) it opens the menu.
        if (mParts.host.escape()) break;
        if (frontend::buttonFor(Command::Back, scene)) mPlay.input().command(c);
        else openMenu();
        break;
    default: mPlay.input().command(c); break;
    }
}

// --- The pause menu -----------------------------------------------------------

void DesktopSession::openMenu() {
    if (mMenu.isOpen()) return;
    mMenu.open(frontend::inBattle(mParts.platform.scenes().runningScene()));
    // From here the menu takes the key and pad button releases, so whatever is held must be let go
    // now or it would stay held after the menu closes.
    mMove.releaseAll();
    mFireHeld = 0;
    mPlay.input().pointerUp();
    mPlay.input().setBackground(true, false);
}

void DesktopSession::choose(frontend::PauseMenu::Choice c) {
    using Choice = frontend::PauseMenu::Choice;
    if (c == Choice::None) return;
    if (c == Choice::Quit) {
        endBattleAndQuit();
        return;
    }
    // Leaving ends the battle at the next step, with the game running again.
    mLeavePending = c == Choice::LeaveBattle;
    // Reached by each choice but None and Quit; beforeStep() then finds mLeavePending with the
    // game awake.
    mPlay.input().setBackground(false, false);
}

// Quit in the menu and SDL's quit event both end here, and run() leaves its loop once mPlay is
// over.
void DesktopSession::endBattleAndQuit() { mPlay.close(); }

void DesktopSession::menuKey(SDL_Scancode key) {
    frontend::SettingsPanel& panel = mMenu.settings();
    frontend::Settings& s = mParts.settings.values();
    // While a row waits for its new key, each key but Esc is offered to it, so the arrows and
    // Enter do not steer the menu meanwhile.
    if (mMenu.inSettings() && panel.capturing()) {
        if (key == SDL_SCANCODE_ESCAPE) panel.cancelCapture();
        else settingsChanged(panel.capture(s, SDL_GetScancodeName(key)));
        return;
    }
    const bool up = key == SDL_SCANCODE_UP || key == SDL_SCANCODE_W;
    const bool down = key == SDL_SCANCODE_DOWN || key == SDL_SCANCODE_S;
    const bool pick = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_SPACE;
    const bool back = key == SDL_SCANCODE_ESCAPE || key == mKeys.keyOf(frontend::Action::Pause);
    if (mMenu.inSettings()) {
        // Tested top down, so a pause key rebound to W moves up here and does not go back; Esc
        // still does.
        if (up) panel.up();
        else if (down) panel.down();
        else if (key == SDL_SCANCODE_LEFT || key == SDL_SCANCODE_A) settingsChanged(panel.step(s, -1));
        else if (key == SDL_SCANCODE_RIGHT || key == SDL_SCANCODE_D) settingsChanged(panel.step(s, +1));
        else if (pick) settingsChanged(panel.activate(s));
        else if (back) mMenu.back();
        return;
    }
    if (up) mMenu.up();
    else if (down) mMenu.down();
    else if (pick) choose(mMenu.activate());
    else if (back) choose(mMenu.back());
}

void DesktopSession::menuClick(float px, float py) {
    const engine::backends::Letterbox box = currentBox();
    const int row = pauseMenuRowAt(box, mMenu, px, py);
    if (row < 0) return;
    if (!mMenu.inSettings()) {
        mMenu.select(row);
        choose(mMenu.activate());
        return;
    }
    frontend::SettingsPanel& panel = mMenu.settings();
    frontend::Settings& s = mParts.settings.values();
    // step() and activate() take no row, so the clicked one has to be selected first.
    panel.select(row);
    const auto kind = panel.lines()[static_cast<size_t>(row)].row;
    using Row = frontend::SettingsPanel::Row;
    if (kind == Row::Master || kind == Row::Music || kind == Row::Effects || kind == Row::Language) {
        // The right half of the row turns it up, the left half down.
        const SDL_Rect r = pauseMenuRows(box, mMenu)[static_cast<size_t>(row)];
        // For a row from x 100 and 400 wide the middle is 300: a click at 300 steps up, one at 299
        // down.
        settingsChanged(panel.step(s, px >= r.x + r.w / 2.0f ? +1 : -1));
    } else {
        settingsChanged(panel.activate(s));
    }
}

void DesktopSession::settingsChanged(frontend::SettingsPanel::Change c) {
    using Change = frontend::SettingsPanel::Change;
    frontend::Settings& s = mParts.settings.values();
    // The panel has already edited the settings when this runs, so the cases below bring the rest
    // of the shell into line with them. None and Back return early, with nothing to save.
    switch (c) {
    case Change::None: return;
    case Change::Back: mMenu.back(); return;
    case Change::Volume: mPlay.input().volume().apply(); break;
    case Change::Fullscreen:
        if (mParts.window.isFullscreen() != s.fullscreen) mParts.window.toggleFullscreen();
        break;
    case Change::Language: applyLanguage(); break;
    // Assigned in place: the labels made in applyLanguage() hold a reference to mKeys and so
    // follow the new keys.
    case Change::Keys: mKeys = KeyMap(s); break;
    case Change::Other: mHints.restore(s.hintsUsed); break;
    }
    mParts.settings.save();
}

// The shell's texts change at once; the game's pictures from its next screen.
void DesktopSession::applyLanguage() {
    const std::string code = mParts.settings.values().languageOr(mParts.language);
    mLanguage = frontend::languageOf(code);
    mParts.host.setLanguage(mLanguage);
    // Whatever code stood for Chinese, the game gets plain zh; other codes pass through unchanged.
    mParts.platform.setLanguage(mLanguage == frontend::Language::Chinese ? "zh" : code);
    // The label function is used after this call has returned. It refers to the member mKeys
    // itself, so rebinding needs no new labels, but it holds the language as a copy, which is why
    // a language change has to come through here.
    const KeyMap& keys = mKeys;
    const frontend::Language language = mLanguage;
    mHints.setLabels([&keys, language](Command c) -> std::string {
        const auto name = [&](frontend::Action a) { return std::string(SDL_GetScancodeName(keys.keyOf(a))); };
        switch (c) {
        case Command::Fire:
            return keys.keyOf(frontend::Action::Fire) == SDL_SCANCODE_SPACE
                       ? frontend::text(frontend::Text::HintSpace, language)
                       : name(frontend::Action::Fire);
        case Command::Shield: return name(frontend::Action::Shield);
        case Command::Special1: return name(frontend::Action::Special1);
        case Command::Special2: return name(frontend::Action::Special2);
        case Command::Special3: return name(frontend::Action::Special3);
        default: return frontend::text(frontend::Text::HintMove, language);
        }
    });
    mText.clear();
}

// --- Firing held --------------------------------------------------------------

// `source`: 1 a key, 2 a pad's button, 4 the mouse on the fire button.
void DesktopSession::holdFire(int source, bool down) {
    if (down) {
        // Each source is one bit, so letting one go does not stop another: key and pad give 3, and
        // releasing the key leaves 2. The start frame is set when the first bit comes up, so the
        // keyboard's auto-repeat does not restart the count.
        if (mFireHeld == 0) mFireSince = mPlay.frame();
        mFireHeld |= source;
    } else {
        mFireHeld &= ~source;
    }
}

void DesktopSession::repeatFire(uint64_t frame) {
    if (mFireHeld == 0 || !mParts.settings.values().holdToFire || mPlay.input().inBackground()) return;
    // The press itself sends the first shot, hence held > 0 below. Pressed at frame 100, the
    // repeats come at 100 plus one, two and more times kFireRepeatFrames.
    const uint64_t held = frame - mFireSince;
    if (held > 0 && held % kFireRepeatFrames == 0) mPlay.input().command(Command::Fire);
}

void DesktopSession::keepHints() {
    if (mHints.changes() == mHintChangesKept) return;
    mHintChangesKept = mHints.changes();
    mParts.settings.values().hintsUsed = mHints.usedActions();
    mParts.settings.save();
}

void DesktopSession::onEvent(const SDL_Event& e) {
    const bool scripted = mPlay.scripted() || !mParts.screenshots.empty();
    switch (e.type) {
    case SDL_QUIT: endBattleAndQuit(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: mMinimized = true; [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A script plays the same whatever the desktop around it does.
            if (!scripted) openMenu();
            break;
        case SDL_WINDOWEVENT_RESTORED: mMinimized = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            mText.clear();
            windowResized(e.window.data1, e.window.data2);
            // The size the player gave the window is where the next run opens.
            if (!scripted && !mParts.window.isFullscreen()) {
                // Not kept in fullscreen, where the size is the display's and not the player's
                // choice.
                mParts.settings.values().windowWidth = e.window.data1;
                mParts.settings.values().windowHeight = e.window.data2;
                mSizeChanged = true;
            }
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN: onKey(e.key, true); break;
    case SDL_KEYUP: onKey(e.key, false); break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse press under SDL_TOUCH_MOUSEID. Those are left
        // out, as the finger events below handle the touch and it would count twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            float px = 0, py = 0;
            // Mouse positions are in window units, which can differ from output pixels on
            // high-density displays.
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
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            holdFire(4, false);
            mPlay.input().pointerUp();
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(mParts.window.renderer(), &w, &h);
        // Finger positions run from 0 to 1 across the window: 0.5 on an output 1280 wide is pixel
        // 640.
        const float px = e.tfinger.x * static_cast<float>(w), py = e.tfinger.y * static_cast<float>(h);
        // One finger at a time is followed, and none is taken up while the mouse is down; others
        // are ignored until it lifts.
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
        // SDL announces pads already plugged in at start-up this way too, so there is no separate
        // scan. Here "which" is a device index; on removal it is an instance ID, hence the lookup
        // below.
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
    case SDL_CONTROLLERBUTTONDOWN:
        onPadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button), true);
        break;
    case SDL_CONTROLLERBUTTONUP:
        onPadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button), false);
        break;
    case SDL_CONTROLLERAXISMOTION:
        mMove.axis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
        break;
    default: break;
    }
}

void DesktopSession::onKey(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode code = k.keysym.scancode;
    if (mMenu.isOpen()) {
        if (down && !k.repeat) menuKey(code);
        return;
    }
    // Comes before the early return below, since steering and held fire need the releases as well
    // as the presses.
    mMove.key(code, down, mKeys);
    const Command c = mKeys.command(code);
    if (c == Command::Fire) holdFire(1, down);
    if (!down || k.repeat) return;
    // A hint goes when its key works: on the battle, not behind a panel.
    if (!mParts.host.isModal() && !mPlay.input().inBackground()) {
        engine::Node* scene = mParts.platform.scenes().runningScene();
        mHints.used(c, scene);
        if (mKeys.flight(code) != frontend::Action::Count) mHints.flew(scene);
        keepHints();
    }
    onCommand(c);
}

void DesktopSession::onPadButton(SDL_GameControllerButton b, bool down) {
    if (mMenu.isOpen()) {
        if (!down) return;
        switch (b) {
        // The pad borrows the keyboard's menu handling, so the two cannot drift apart: A stands in
        // for Enter, and B, Back and Start for Esc.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: menuKey(SDL_SCANCODE_UP); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: menuKey(SDL_SCANCODE_DOWN); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: menuKey(SDL_SCANCODE_LEFT); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: menuKey(SDL_SCANCODE_RIGHT); break;
        case SDL_CONTROLLER_BUTTON_A: menuKey(SDL_SCANCODE_RETURN); break;
        case SDL_CONTROLLER_BUTTON_B: case SDL_CONTROLLER_BUTTON_BACK: case SDL_CONTROLLER_BUTTON_START:
            menuKey(SDL_SCANCODE_ESCAPE);
            break;
        default: break;
        }
        return;
    }
    mMove.button(b, down);
    const Command c = commandForButton(b);
    if (c == Command::Fire) holdFire(2, down);
    if (down) onCommand(c);
}

// --- Drawing ------------------------------------------------------------------

void DesktopSession::draw() {
    // Painted back to front, with the menu on top. The letterbox is read after drawFrame(), so the
    // overlays are placed by the one this picture used.
    mParts.platform.scenes().drawFrame(mCanvas);
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    drawKeyHints();
    drawVolume();
    mParts.host.draw(mText, box);
    if (mMenu.isOpen()) drawPauseMenu(mText, box, mMenu, mParts.settings.values(), mLanguage);
}

void DesktopSession::drawKeyHints() {
    if (!mParts.settings.values().keyHints) return;
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    for (const frontend::KeyHint& h : mHints.shown(mParts.platform.scenes().runningScene())) {
        const Vec2 c = box.toPixels(h.at);
        const float size = h.size * box.scale;
        // For size 40 the text is 28 pixels high (28.8 cut off); below 8 it is held at 8.
        const int text = static_cast<int>(size * 0.72f);
        const SDL_Rect text0 = mText.measure(h.label, text < 8 ? 8 : text);
        // Square for short labels, wider for long ones: at size 40, a label 60 wide gives a badge
        // 80 wide, and one 15 wide keeps it at 40.
        const float w = std::max(size, static_cast<float>(text0.w) + size * 0.5f);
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
    // Each new change starts the time afresh: seen at frame 300, it shows up to frame 359.
    if (v.changes() != mVolumeChanges) {
        mVolumeChanges = v.changes();
        mVolumeShownUntil = mPlay.frame() + 60;
    }
    if (mPlay.frame() >= mVolumeShownUntil) return;
    const engine::backends::Letterbox& box = mCanvas.letterbox();
    char percent[64];
    std::snprintf(percent, sizeof percent, frontend::text(frontend::Text::VolumePercent, mLanguage), v.step() * 10);
    const std::string text = v.muted() ? std::string(frontend::text(frontend::Text::Muted, mLanguage)) : percent;
    // Under the score, on a backdrop of its own.
    const float cx = box.offsetX + box.world.width * box.scale / 2, cy = box.offsetY + 120 * box.scale;
    const float w = 240 * box.scale, h = 48 * box.scale;
    mText.fill({static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2), static_cast<int>(w), static_cast<int>(h)},
               SDL_Color{16, 24, 40, 200});
    mText.drawCentred(text, static_cast<int>(30 * box.scale), cx, cy, SDL_Color{255, 255, 255, 255});
}

} // namespace desktop
