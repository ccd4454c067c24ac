/*
 * Runs the game on the page's canvas: browser events and the polled gamepad go in; world steps,
 * pictures, saves and notices to the page come out. tick hands each frame's time to mPlay, which
 * was given this session to call back for input, steps and drawing. open must succeed before run,
 * since drawing needs the canvas it makes. Listeners and the frame callback carry the session as a
 * plain pointer, so they must be gone before it is. Hints, volume and language are compared with
 * what was last sent, to spare the page needless calls.
 */
#include "WebSession.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "BattleExit.h"
#include "Page.h"
#include "ScreenButtons.h"
#include "WebStorage.h"
#include "WorldShape.h"
#include "engine/Menu.h"

namespace web {

using engine::Vec2;

namespace {

constexpr const char* kCanvas = "#canvas";

EM_JS(void, rf_page_shown, (), { if (Module.rfShown) Module.rfShown(); });
EM_JS(void, rf_page_paused, (int paused, int inBattle), {
    if (Module.rfPaused) Module.rfPaused(!!paused, !!inBattle);
});
EM_JS(void, rf_page_language_changed, (), { if (Module.rfLanguage) Module.rfLanguage(); });
EM_JS(int, rf_page_escape, (), { return Module.rfEscape ? (Module.rfEscape() ? 1 : 0) : 0; });
// The key hints, one "label<TAB>x<TAB>y<TAB>size" line each, CSS pixels of the canvas.
EM_JS(void, rf_page_hints, (const char* lines), { if (Module.rfHints) Module.rfHints(UTF8ToString(lines)); });
EM_JS(void, rf_page_volume, (int step, int muted), { if (Module.rfVolume) Module.rfVolume(step, !!muted); });

// The first gamepad with the standard mapping, into `out`: connected, the
// bits of buttons 0 to 16 held, the left stick's x and y in thousandths.
EM_JS(void, rf_page_gamepad, (int* out), {
    HEAP32[out >> 2] = 0;
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; pads && i < pads.length; ++i) {
        var p = pads[i];
        // Slots in the list can be null, and other mappings number their buttons differently.
        if (!p || !p.connected || p.mapping !== "standard") continue;
        var bits = 0;
        for (var b = 0; b < p.buttons.length && b < 17; ++b) {
            var button = p.buttons[b];
            // Some browsers give a button as a plain number instead of an object; over 0.5 counts
            // as held.
            if (typeof button === "object" ? button.pressed : button > 0.5) bits |= 1 << b;
        }
        HEAP32[out >> 2] = 1;
        HEAP32[(out >> 2) + 1] = bits;
        // The buffer holds integers, so a stick at 0.5 is passed as 500 and pollInput divides it
        // by 1000 again; a missing axis reads as 0.
        HEAP32[(out >> 2) + 2] = Math.round(1000 * (p.axes[0] || 0));
        HEAP32[(out >> 2) + 3] = Math.round(1000 * (p.axes[1] || 0));
        return;
    }
});

WebSession* self(void* data) { return static_cast<WebSession*>(data); }

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: self(data)->pointerDown(x, y); return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: self(data)->pointerMove(x, y); return EM_FALSE;
    default: self(data)->pointerUp(); return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The game knows one finger: the first one down, until it lifts.
            if (self(data)->finger() < 0) {
                self(data)->setFinger(t.identifier);
                self(data)->pointerDown(x, y);
            }
        } else if (t.identifier == self(data)->finger()) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                self(data)->pointerMove(x, y);
            } else {
                self(data)->pointerUp();
                // Lifting or cancelling the followed finger frees the place for the next one put
                // down; fingers already resting on the canvas stay ignored.
                self(data)->setFinger(-1);
            }
        }
    }
    return EM_TRUE; // no mouse events made up from the touches
}

// Key releases pass even with a modifier held, or an arrow let go while Ctrl is down would keep
// the helicopter flying.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    // The browser's own shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && (e->ctrlKey || e->metaKey || e->altKey)) return EM_FALSE;
    return self(data)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    self(data)->visibility(e->hidden);
    return EM_FALSE;
}

// The viewport took another shape: resized, turned, fullscreen on or off.
EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
    self(data)->viewportChanged();
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* data) {
    self(data)->viewportChanged();
    return EM_FALSE;
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* data) {
    self(data)->viewportChanged();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* data) {
    self(data)->contextLost();
    return EM_TRUE; // asks the browser for the context back
}

EM_BOOL onContextRestored(int, const void*, void* data) {
    self(data)->contextRestored();
    return EM_TRUE;
}

void onFrame(void* data) { self(data)->tick(emscripten_get_now()); }

} // namespace

namespace {

frontend::Session::Setup liveSetup(frontend::SettingsKeeper& settings) {
    frontend::Session::Setup setup;
    setup.settings = &settings;
    return setup;
}

} // namespace

WebSession::WebSession(engine::Platform& platform, engine::Application& app, const frontend::Hooks& hooks,
                       frontend::SettingsKeeper& settings)
    : mPlatform(platform), mSettings(settings), mPlay(platform, app, hooks, liveSetup(settings), *this) {
    // The keys come before applyLanguage, whose hint labels read them. The change count is noted
    // after the restore, so that restored hints are not taken for new ones and saved again.
    mKeys = KeyMap(settings.values());
    mHints.restore(settings.values().hintsUsed);
    mHintChangesKept = mHints.changes();
    mBrowserLanguage = platform.language();
    applyLanguage();
}

void WebSession::backgroundChanged(bool background) {
    if (background) {
        // Keys still down when the game pauses are forgotten, as their release may come while
        // another window has the keyboard.
        mMove.releaseAll();
        mFireHeld = false;
    } else {
        mPanel.cancelCapture();
    }
    rf_page_paused(background ? 1 : 0, frontend::inBattle(mPlatform.scenes().runningScene()) ? 1 : 0);
}

void WebSession::openMenu() {
    // focusPaused goes back unchanged: opening or closing the menu must not alter the pause that a
    // hidden tab causes.
    if (!mPlay.input().userPaused()) mPlay.input().setBackground(true, mPlay.input().focusPaused());
}

void WebSession::resume(bool leaveBattle) {
    // Leaving waits for beforeStep, so the battle ends just ahead of a world step rather than
    // inside an event. resume(false) also withdraws a request not yet carried out.
    mLeavePending = leaveBattle;
    mPlay.input().setBackground(false, mPlay.input().focusPaused());
}

// Fire repeats are counted from the frame of the press. That frame itself is left out, because a
// difference of 0 would divide evenly too and fire a second time; the first repeat comes a full
// kFireRepeatFrames later.
void WebSession::beforeStep(uint64_t frame) {
    if (mLeavePending) {
        mLeavePending = false;
        frontend::leaveBattle(mPlatform.scenes().runningScene());
    }
    // Fire held: pressed again at a steady rate (the desktop's).
    if (mFireHeld && mSettings.values().holdToFire && !mPlay.input().inBackground() && frame > mFireSince &&
        (frame - mFireSince) % kFireRepeatFrames == 0)
        mPlay.input().command(Command::Fire);
}

void WebSession::setBrowserLanguage(const std::string& code) {
    mBrowserLanguage = code;
    // Makes applyLanguage tell the page even if the language comes out the same.
    mLanguageSent = false;
    applyLanguage();
}

void WebSession::leaveNow() {
    // No later step can be relied on once the page goes, so the save is started here. The flush
    // count is noted first, so stepWorld does not save the same state again if the page stays
    // after all.
    if (!frontend::leaveBattle(mPlatform.scenes().runningScene())) return;
    mFlushesSaved = mPlatform.store().flushCount();
    engine::web::savePersistentFolder();
}

// The shell's texts change at once; the game's pictures from its next screen.
void WebSession::applyLanguage() {
    const std::string code = mSettings.values().languageOr(mBrowserLanguage);
    const frontend::Language language = frontend::languageOf(code);
    // Every code read as Chinese becomes plain "zh"; the others pass unchanged, whatever language
    // the shell's texts then use.
    mPlatform.setLanguage(language == frontend::Language::Chinese ? "zh" : code);
    if (language == mLanguage && mLanguageSent) return;
    mLanguage = language;
    mLanguageSent = true;
    setHintLabels();
    rf_page_language_changed();
}

// The hints name the player's keys.
void WebSession::setHintLabels() {
    const KeyMap& keys = mKeys;
    const frontend::Language language = mLanguage;
    mHints.setLabels([&keys, language](Command c) -> std::string {
        using frontend::Action;
        // Space has a word in the player's language; other keys show their code shortened by
        // keyLabel, so "Digit1" reads "1". Commands not listed get the movement hint.
        switch (c) {
        case Command::Fire:
            return keys.keyOf(Action::Fire) == "Space" ? frontend::text(frontend::Text::HintSpace, language)
                                                       : keyLabel(keys.keyOf(Action::Fire));
        case Command::Shield: return keyLabel(keys.keyOf(Action::Shield));
        case Command::Special1: return keyLabel(keys.keyOf(Action::Special1));
        case Command::Special2: return keyLabel(keys.keyOf(Action::Special2));
        case Command::Special3: return keyLabel(keys.keyOf(Action::Special3));
        default: return frontend::text(frontend::Text::HintMove, language);
        }
    });
}

WebSession::~WebSession() {
    // The loop and the listeners hold this pointer, so they stop first. The canvas goes before the
    // context because its GL objects live in it.
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    delete mCanvas;
    if (mContext) emscripten_webgl_destroy_context(mContext);
}

bool WebSession::open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    mContext = emscripten_webgl_create_context(kCanvas, &attrs);
    // Errors come back as zero or a negative number; 0 is stored so that the destructor has no
    // context to destroy.
    if (mContext <= 0) {
        mContext = 0;
        error = "this browser gives the page no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(mContext);
    mCanvas = new engine::gles::GlesCanvas();
    if (!mCanvas->ready()) {
        error = "the WebGL shaders could not be built";
        return false;
    }
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, onMouse);
    // On the window, so a release outside the canvas is still heard; the keys are there too and
    // need no focus on the canvas.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, onOrientation);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onFullscreen);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, onContextRestored);
    return true;
}

void WebSession::run() {
    // The page's own pace (requestAnimationFrame); the clock decides the steps.
    emscripten_set_main_loop_arg(onFrame, this, 0, EM_FALSE);
}

// --- The loop ---------------------------------------------------------------

void WebSession::tick(double nowMs) { mPlay.pass(nowMs / 1000.0); }

bool WebSession::movement(Vec2& direction) {
    direction = mMove.direction();
    return mMove.active();
}

void WebSession::stepWorld() {
    mPlatform.scenes().stepFrame();
    // Inputs (a grant, a button) run in the step too, so this sees every flush.
    if (mPlatform.store().flushCount() != mFlushesSaved) {
        mFlushesSaved = mPlatform.store().flushCount();
        engine::web::savePersistentFolder();
    }
}

void WebSession::contextLost() {
    mLost = true;
    mCanvas->contextLost();
}

void WebSession::contextRestored() {
    emscripten_webgl_make_context_current(mContext);
    // On failure mLost stays set, so draw goes on skipping a canvas that has no resources.
    if (!mCanvas->contextRestored()) {
        std::fprintf(stderr, "the WebGL context came back, but the canvas could not be made again\n");
        return;
    }
    mLost = false;
    ++mRestores;
    mUploadsSinceRestore = 0;
}

void WebSession::draw() {
    // Comes before the test for a lost context, so a volume change is shown even while nothing can
    // be drawn.
    showVolume();
    // Without a context there is nothing to draw on; the world steps on.
    if (mLost) return;
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    mCanvas->setOutputSize(w, h);
    mPlatform.scenes().drawFrame(*mCanvas);
    mUploadsSinceRestore += mCanvas->lastFrame().uploads;
    showHints(w, h);
    // The page hears once that the game is visible, after the first frame drawn with a scene.
    if (!mShown && mPlatform.scenes().runningScene()) {
        mShown = true;
        rf_page_shown();
    }
}

// --- Events -------------------------------------------------------------------

bool WebSession::toWorld(float cssX, float cssY, Vec2& out, bool clampInside) const {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (cssW <= 0 || cssH <= 0) return false;
    // CSS pixels to drawing-buffer pixels (the page scales the buffer by the
    // device's pixel ratio), then through the letterbox into the world.
    const float px = cssX * static_cast<float>(w / cssW), py = cssY * static_cast<float>(h / cssH);
    const auto box = engine::backends::Letterbox::fit(mPlatform.scenes().runningVisibleSize(), w, h);
    // clampInside skips the bar test, so a drag begun in the world goes on when it slides over the
    // bars, while a press there is refused.
    if (!clampInside && !box.containsPixel(px, py)) return false;
    out = box.toWorld(px, py);
    return true;
}

// The way of toWorld in reverse: world to buffer pixels, then to CSS pixels, so with a buffer
// twice as wide as the canvas, pixel 200 comes out as 100. x and y are left alone when it returns
// false.
bool WebSession::buttonCentre(const std::string& image, float& x, float& y) const {
    engine::MenuItem* item = frontend::buttonShowing(image, mPlatform.scenes().runningScene());
    if (!item) return false;
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const auto box = engine::backends::Letterbox::fit(mPlatform.scenes().runningVisibleSize(), w, h);
    const Vec2 px = box.toPixels(item->worldPosition());
    x = px.x * static_cast<float>(cssW / w);
    y = px.y * static_cast<float>(cssH / h);
    return true;
}

void WebSession::pointerDown(float cssX, float cssY) {
    Vec2 p;
    if (!toWorld(cssX, cssY, p, false)) return; // not on the bars
    // A press in the world counts as flying for the hints, even if it lands on a button.
    mHints.flew(mPlatform.scenes().runningScene());
    keepHints();
    mPlay.input().pointerDown(p);
}

// The hints gone are kept in the settings, so they stay gone next time.
void WebSession::keepHints() {
    // Called on each press, so the settings are written only when the hints have changed since the
    // last save.
    if (mHints.changes() == mHintChangesKept) return;
    mHintChangesKept = mHints.changes();
    mSettings.values().hintsUsed = mHints.usedActions();
    mSettings.save();
}

void WebSession::pointerMove(float cssX, float cssY) {
    Vec2 p;
    // Mouse moves arrive without a button held too; only a drag goes to the game.
    if (mPlay.input().pointerIsDown() && toWorld(cssX, cssY, p, true)) mPlay.input().pointerMove(p);
}

void WebSession::pointerUp() { mPlay.input().pointerUp(); }

void WebSession::onCommand(Command c) {
    if (c == Command::Fullscreen) {
        setFullscreen(!mSettings.values().fullscreen);
        mSettings.save();
        return;
    }
    if (c == Command::Back) {
        // Esc first closes a host panel, then is the screen's back button;
        // where the screen has none (the title, the battle) it is the menu's.
        if (rf_page_escape()) return;
        // With a back button on the screen the command goes on to press it; without one Esc opens
        // the menu, or closes it if it is already open.
        if (!frontend::buttonFor(Command::Back, mPlatform.scenes().runningScene())) {
            if (mPlay.input().userPaused()) resume(false);
            else openMenu();
            return;
        }
    }
    mPlay.input().command(c);
}

// The hints over the HUD's buttons, sent to the page when they change.
void WebSession::showHints(int w, int h) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (w <= 0 || h <= 0) return;
    const auto box = engine::backends::Letterbox::fit(mPlatform.scenes().runningVisibleSize(), w, h);
    const float toCss = static_cast<float>(cssW / w);
    mHintLines.clear();
    static const std::vector<frontend::KeyHint> kNone;
    // With hints switched off the list is empty, so the page gets one empty text if it was showing
    // hints before.
    const auto& shown = mSettings.values().keyHints ? mHints.shown(mPlatform.scenes().runningScene()) : kNone;
    for (const frontend::KeyHint& hint : shown) {
        const Vec2 px = box.toPixels(hint.at);
        char line[160];
        std::snprintf(line, sizeof line, "%s\t%.1f\t%.1f\t%.1f\n", hint.label.c_str(), static_cast<double>(px.x * toCss),
                      static_cast<double>(px.y * toCss), static_cast<double>(hint.size * box.scale * toCss));
        mHintLines += line;
    }
    // This runs for each frame drawn, but the page is called only when the lines differ from the
    // last ones sent.
    if (mHintLines == mSentHints) return;
    mSentHints = mHintLines;
    rf_page_hints(mSentHints.c_str());
}

void WebSession::showVolume() {
    const frontend::MasterVolume& v = mPlay.input().volume();
    if (v.changes() == mVolumeChanges) return;
    mVolumeChanges = v.changes();
    rf_page_volume(v.step(), v.muted() ? 1 : 0);
}

// The gamepad's buttons as commands on their press, its stick and d-pad as
// held movement; read once a pass (the Gamepad API has no events for them).
void WebSession::pollInput() {
    int pad[4] = {0, 0, 0, 0};
    rf_page_gamepad(pad);
    // Without a pad the bits are 0, so unplugging it lets go of all its buttons.
    const uint32_t bits = pad[0] ? static_cast<uint32_t>(pad[1]) : 0;
    // Only buttons newly down: with bits 1 before and 5 now, 5 & ~1 leaves 4, which is button 2
    // alone.
    const uint32_t pressed = bits & ~mPadButtons;
    mPadButtons = bits;
    for (int b = 0; b < 17; ++b)
        if (pressed & (1u << b)) onCommand(commandForPadButton(b));
    mMove.pad(bits, pad[0] ? static_cast<float>(pad[2]) / 1000.0f : 0, pad[0] ? static_cast<float>(pad[3]) / 1000.0f : 0);
}

bool WebSession::key(const std::string& code, bool down, bool repeat) {
    // While the settings panel waits for a key, a press goes to it alone and neither moves nor
    // commands; auto-repeats and releases are swallowed.
    if (mPanel.capturing()) {
        if (down && !repeat) captureKey(code);
        return true;
    }
    const bool moves = mMove.key(code, down, mKeys);
    const Command c = mKeys.command(code);
    if (c == Command::Fire && !repeat) {
        // Set at the first press only, so holding on does not restart the repeat rhythm.
        if (down && !mFireHeld) mFireSince = mPlay.frame();
        mFireHeld = down;
    }
    if (down && !repeat && !mPlay.input().inBackground()) {
        // Done before the command runs, while the running scene is still the one the key was
        // pressed on.
        mHints.used(c, mPlatform.scenes().runningScene());
        if (moves) mHints.flew(mPlatform.scenes().runningScene());
        keepHints();
    }
    if (down && !repeat) onCommand(c);
    // The page must not scroll on Space or the arrows.
    return moves || c != Command::None;
}

// The screen shown stays as it was built, letterboxed; the next one is laid
// out for the viewport's new shape.
void WebSession::viewportChanged() {
    double w = 0, h = 0;
    viewportSize(w, h);
    engine::SceneManager& scenes = mPlatform.scenes();
    // Starts from the size last requested, since an earlier resize may still be waiting for its
    // screen.
    scenes.requestVisibleSize(frontend::worldAfterResize(scenes.requestedVisibleSize(), w, h));
}

// Applied at once: a hidden page gets no animation frames to apply it in.
void WebSession::visibility(bool hidden) {
    // The player's own pause is passed back as it is, so returning to the tab does not close an
    // open menu.
    mPlay.input().setBackground(mPlay.input().userPaused(), hidden);
    mPlay.clock().restart(); // no catching up on the time spent hidden
}

} // namespace web
