#include "WebSession.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "ScreenButtons.h"
#include "WebStorage.h"
#include "engine/Menu.h"

namespace web {

using engine::Vec2;

namespace {

constexpr const char* kCanvas = "#canvas";

EM_JS(void, rf_page_shown, (), { if (Module.rfShown) Module.rfShown(); });
EM_JS(void, rf_page_paused, (int paused), { if (Module.rfPaused) Module.rfPaused(!!paused); });
EM_JS(int, rf_page_escape, (), { return Module.rfEscape ? (Module.rfEscape() ? 1 : 0) : 0; });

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
                self(data)->setFinger(-1);
            }
        }
    }
    return EM_TRUE; // no mouse events made up from the touches
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    // The browser's own shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && (e->ctrlKey || e->metaKey || e->altKey)) return EM_FALSE;
    return self(data)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    self(data)->visibility(e->hidden);
    return EM_FALSE;
}

void onFrame(void* data) { self(data)->tick(emscripten_get_now()); }

} // namespace

WebSession::WebSession(engine::Platform& platform, engine::Application& app, const frontend::Hooks& hooks)
    : mPlatform(platform), mPlay(platform, app, hooks, {}, *this) {}

void WebSession::backgroundChanged(bool background) {
    if (background) mMove.releaseAll();
    rf_page_paused(background ? 1 : 0);
}

WebSession::~WebSession() {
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
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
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

void WebSession::draw() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    mCanvas->setOutputSize(w, h);
    mPlatform.scenes().drawFrame(*mCanvas);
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
    const auto box = engine::backends::Letterbox::fit(mPlatform.scenes().visibleSize(), w, h);
    if (!clampInside && !box.containsPixel(px, py)) return false;
    out = box.toWorld(px, py);
    return true;
}

bool WebSession::buttonCentre(const std::string& image, float& x, float& y) const {
    engine::MenuItem* item = frontend::buttonShowing(image, mPlatform.scenes().runningScene());
    if (!item) return false;
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const auto box = engine::backends::Letterbox::fit(mPlatform.scenes().visibleSize(), w, h);
    const Vec2 px = box.toPixels(item->worldPosition());
    x = px.x * static_cast<float>(cssW / w);
    y = px.y * static_cast<float>(cssH / h);
    return true;
}

void WebSession::pointerDown(float cssX, float cssY) {
    Vec2 p;
    if (toWorld(cssX, cssY, p, false)) mPlay.input().pointerDown(p); // not on the bars
}

void WebSession::pointerMove(float cssX, float cssY) {
    Vec2 p;
    if (mPlay.input().pointerIsDown() && toWorld(cssX, cssY, p, true)) mPlay.input().pointerMove(p);
}

void WebSession::pointerUp() { mPlay.input().pointerUp(); }

void WebSession::onCommand(Command c) {
    if (c != Command::Back || !rf_page_escape()) // Esc first closes a host panel
        mPlay.input().command(c);
}

bool WebSession::key(const std::string& code, bool down, bool repeat) {
    const bool moves = mMove.key(code, down);
    const Command c = commandForKey(code);
    if (down && !repeat) onCommand(c);
    // The page must not scroll on Space or the arrows.
    return moves || c != Command::None;
}

// Applied at once: a hidden page gets no animation frames to apply it in.
void WebSession::visibility(bool hidden) {
    mPlay.input().setBackground(mPlay.input().userPaused(), hidden);
    mPlay.clock().restart(); // no catching up on the time spent hidden
}

} // namespace web
