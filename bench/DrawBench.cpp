// Drawing speed of the desktop against a plain SDL2 program. The game is
// played to its busiest stretch and 120 frames of it are recorded as the
// triangles the scene walk hands to a canvas. Both sides then draw those same
// frames, one after another, with the renderer the window uses (a hidden
// window of the same size; SDL's software renderer, and its OpenGL renderer,
// which under Xvfb runs on Mesa's llvmpipe), each frame cleared, finished
// (one pixel read back, so the renderer has really drawn it) and presented:
//   engine: the engine's SDL canvas (SdlCanvas, batched SDL_RenderGeometry);
//   plain:  what a small SDL2 program would call for the same pictures, one
//           SDL_RenderCopyF / SDL_RenderCopyExF per sprite, SDL_RenderGeometry
//           for the few shapes that are not sprites.
// The ratio engine / plain is the cost of going through the engine's canvas
// (goal: at most 1.1). The scene walk itself is timed apart. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-bench/bench/rotorfall_bench --benchmark_filter=Draw
#if __has_include("SdlCanvas.h")
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameApp.h"
#include "HeadlessBackend.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "SdlCanvas.h"
#include "SdlWindow.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace {

constexpr int kRecordedFrames = 120;
using Clock = std::chrono::steady_clock;

// One frame as the scene walk hands it over.
struct RecordedFrame {
    struct Call {
        engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
    };
    std::vector<Call> calls;
};

class FrameRecorder final : public engine::Canvas {
public:
    RecordedFrame frame;
    void beginFrame(engine::Size) override { frame.calls.clear(); }
    void drawTriangles(engine::Texture* texture, const engine::Vertex* v, int count) override {
        frame.calls.push_back({texture, std::vector<engine::Vertex>(v, v + count)});
    }
    size_t triangles() const {
        size_t n = 0;
        for (const auto& c : frame.calls) n += c.vertices.size() / 3;
        return n;
    }
};

struct Game {
    engine::Platform platform;
    engine::HeadlessBackend backend{platform.scenes()};
    GameApp app;
    frontend::TouchInput input;
    uint64_t frame = 0;

    static engine::PlatformOptions options() {
        engine::PlatformOptions o;
        o.seed = 11;
        o.assetRoot = ROTORFALL_ASSET_DIR;
        return o;
    }
    Game() : platform(options()) {
        engine::setLogToStdout(false);
        // A fully upgraded helicopter: the widest volleys and every special.
        MyUtil::setInt(SavedKeys::levelOf(0), 39);
        app.startUp();
        backend.frame();
    }
    ~Game() { engine::setLogToStdout(true); }

    // The same play every time: fly up and down, fire, use every special.
    bool play() {
        if (frame == 0 && !input.press("btn_resume_en.png")) return false;
        if (frame % 200 == 1) input.drag({300, 200}, {300, 440}, 90);
        if (frame % 200 == 101) input.drag({300, 440}, {300, 200}, 90);
        if (frame % 8 == 4) input.press("btn_fire.png");
        if (frame % 240 == 30) input.press("btn_bigfire1.png");
        if (frame % 240 == 90) input.press("btn_bigfire2.png");
        if (frame % 240 == 150) input.press("btn_big_fire3.png");
        input.advanceFrame();
        backend.frame();
        ++frame;
        return true;
    }
};

// The game played to its busiest stretch (the 120 frames around the frame of
// the first 1800 with the most triangles), kept alive with its pictures.
struct Recording {
    std::unique_ptr<Game> game;
    std::vector<RecordedFrame> frames;
    uint64_t first = 0;
    bool ok = false;

    Recording() {
        uint64_t busiest = 0;
        {
            Game scout;
            FrameRecorder r;
            size_t most = 0;
            while (scout.frame < 1800 && scout.play()) {
                scout.platform.scenes().drawFrame(r);
                if (r.triangles() > most) {
                    most = r.triangles();
                    busiest = scout.frame;
                }
            }
        }
        first = busiest > kRecordedFrames / 2 ? busiest - kRecordedFrames / 2 : 1;
        game = std::make_unique<Game>();
        while (game->frame < first)
            if (!game->play()) return;
        FrameRecorder r;
        for (int i = 0; i < kRecordedFrames; ++i) {
            if (!game->play()) return;
            game->platform.scenes().drawFrame(r);
            frames.push_back(r.frame);
        }
        ok = true;
    }
    static Recording& get() {
        if (!held()) held() = std::make_unique<Recording>();
        return *held();
    }
    // Lets go of the recording's game after a run: it holds the one Platform
    // a process may have, which the next benchmark makes for itself.
    static void release(const benchmark::State&) { held().reset(); }

private:
    static std::unique_ptr<Recording>& held() {
        static std::unique_ptr<Recording> recording;
        return recording;
    }
};

// What a plain SDL2 program keeps per sprite: picture, source and
// destination rectangles, angle, flip, tint; or triangles for other shapes.
struct PlainDraw {
    SDL_Texture* texture = nullptr;
    bool blend = true;
    bool quad = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color tint{};
    std::vector<SDL_Vertex> triangles;
};

// The recorded calls turned into plain draws, in the window's pixels.
std::vector<std::vector<PlainDraw>> plainFrames(const std::vector<RecordedFrame>& frames,
                                                engine::sdl::SdlCanvas& canvas) {
    const engine::backends::Letterbox& box = canvas.letterbox();
    const auto px = [&box](engine::Vec2 p) {
        return SDL_FPoint{box.offsetX + p.x * box.scale, box.offsetY + (box.world.height - p.y) * box.scale};
    };
    std::vector<std::vector<PlainDraw>> out;
    for (const RecordedFrame& f : frames) {
        std::vector<PlainDraw> draws;
        for (const auto& call : f.calls) {
            SDL_Texture* t = call.texture ? canvas.textureOf(call.texture) : nullptr;
            if (call.texture && !t) continue;
            bool opaqueTint = true;
            for (const auto& v : call.vertices) opaqueTint = opaqueTint && v.color.a == 255;
            const bool blend = !(call.texture && canvas.isOpaque(call.texture) && opaqueTint);
            const auto& v = call.vertices;
            // The engine's quads come as (bl, br, tr) (bl, tr, tl), one per call.
            if (v.size() == 6 && v[0].position == v[3].position && v[2].position == v[4].position && t) {
                PlainDraw d;
                d.texture = t;
                d.blend = blend;
                d.quad = true;
                const SDL_FPoint bl = px(v[0].position), br = px(v[1].position), tr = px(v[2].position),
                                 tl = px(v[5].position);
                const float w = std::hypot(br.x - bl.x, br.y - bl.y), h = std::hypot(tl.x - bl.x, tl.y - bl.y);
                const float cx = (bl.x + tr.x) / 2, cy = (bl.y + tr.y) / 2;
                d.dst = {cx - w / 2, cy - h / 2, w, h};
                d.angle = std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / M_PI;
                d.tint = {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
                float u0 = v[0].uv.x, u1 = v[1].uv.x;
                if (u0 > u1) {
                    std::swap(u0, u1);
                    d.flip = SDL_FLIP_HORIZONTAL;
                }
                int tw = 0, th = 0;
                SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
                d.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v[5].uv.y * th)),
                         static_cast<int>(std::lround((u1 - u0) * tw)),
                         static_cast<int>(std::lround((v[0].uv.y - v[5].uv.y) * th))};
                draws.push_back(d);
                continue;
            }
            PlainDraw d;
            d.texture = t;
            d.blend = blend;
            for (const auto& vert : v) {
                SDL_Vertex sv;
                sv.position = px(vert.position);
                sv.color = {vert.color.r, vert.color.g, vert.color.b, vert.color.a};
                sv.tex_coord = {vert.uv.x, vert.uv.y};
                d.triangles.push_back(sv);
            }
            draws.push_back(std::move(d));
        }
        out.push_back(std::move(draws));
    }
    return out;
}

// Waits until the renderer has drawn everything asked of it, then presents.
void finish(SDL_Renderer* r) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(r);
}

void drawEngine(engine::sdl::SdlCanvas& canvas, const RecordedFrame& f, engine::Size world) {
    canvas.beginFrame(world);
    for (const auto& call : f.calls)
        canvas.drawTriangles(call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()));
    canvas.endFrame();
    finish(canvas.renderer());
}

void drawPlain(SDL_Renderer* r, const std::vector<PlainDraw>& draws, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetClipRect(r, &clip);
    for (const PlainDraw& d : draws) {
        if (d.texture) {
            SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        if (!d.quad) {
            SDL_RenderGeometry(r, d.texture, d.triangles.data(), static_cast<int>(d.triangles.size()), nullptr, 0);
            continue;
        }
        SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
        SDL_SetTextureAlphaMod(d.texture, d.tint.a);
        if (d.angle == 0 && d.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, d.texture, &d.src, &d.dst);
        else
            SDL_RenderCopyExF(r, d.texture, &d.src, &d.dst, d.angle, nullptr, d.flip);
    }
    SDL_RenderSetClipRect(r, nullptr);
    finish(r);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

const char* const kDrivers[] = {"software", "opengl"};

// Both sides over the recorded frames, in alternating rounds so a busy
// machine slows them alike; reports the median frame of each and the ratio.
void BM_DrawRecordedFrames(benchmark::State& state) {
    const char* driver = kDrivers[state.range(0)];
    Recording& rec = Recording::get();
    if (!rec.ok) {
        state.SkipWithError("no resume button (assets missing?)");
        return;
    }
    const engine::Size world = rec.game->platform.scenes().visibleSize();
    // Naming a driver turns SDL's batching off unless it is asked for; the
    // game's window names none and so batches.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    engine::sdl::WindowOptions wo;
    wo.world = world;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::open(wo, error);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "");
    if (!window) {
        state.SkipWithError(("no window: " + error + " (run under xvfb-run)").c_str());
        return;
    }
    if (std::string(window->rendererName()) != driver) {
        state.SkipWithError((std::string("renderer is ") + window->rendererName() + ", not " + driver).c_str());
        return;
    }
    SDL_Renderer* r = window->renderer();
    {
        engine::sdl::SdlCanvas canvas(r);
        for (const RecordedFrame& f : rec.frames) drawEngine(canvas, f, world); // every picture uploaded
        const auto plain = plainFrames(rec.frames, canvas);
        const engine::backends::Letterbox& box = canvas.letterbox();
        const SDL_Rect clip{static_cast<int>(box.offsetX + 0.5f), static_cast<int>(box.offsetY + 0.5f),
                            static_cast<int>(world.width * box.scale + 0.5f),
                            static_cast<int>(world.height * box.scale + 0.5f)};
        for (const auto& draws : plain) drawPlain(r, draws, clip);

        std::vector<double> engineMs, plainMs;
        for (auto _ : state) {
            auto t0 = Clock::now();
            for (const RecordedFrame& f : rec.frames) drawEngine(canvas, f, world);
            auto t1 = Clock::now();
            for (const auto& draws : plain) drawPlain(r, draws, clip);
            auto t2 = Clock::now();
            engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / kRecordedFrames);
            plainMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / kRecordedFrames);
        }
        const double e = median(engineMs), p = median(plainMs);
        state.counters["engine_ms"] = e;
        state.counters["plain_ms"] = p;
        state.counters["ratio"] = p > 0 ? e / p : 0;
        state.counters["batches"] = canvas.lastFrame().batches;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        state.counters["width"] = w;
        state.counters["height"] = h;
    }
    size_t calls = 0;
    for (const auto& f : rec.frames) calls += f.calls.size();
    state.counters["sprites"] = static_cast<double>(calls) / kRecordedFrames;
    state.counters["first_frame"] = static_cast<double>(rec.first);
}
BENCHMARK(BM_DrawRecordedFrames)->Arg(0)->Arg(1)->ArgNames({"opengl"})->Iterations(10)
    ->Unit(benchmark::kMillisecond)->Teardown(Recording::release);

// The scene walk of the busiest frame alone, to a canvas that keeps nothing:
// what the engine adds before any drawing starts.
void BM_DrawSceneWalk(benchmark::State& state) {
    Recording& rec = Recording::get();
    if (!rec.ok) {
        state.SkipWithError("no resume button (assets missing?)");
        return;
    }
    engine::NullCanvas canvas;
    for (auto _ : state) rec.game->platform.scenes().drawFrame(canvas);
}
BENCHMARK(BM_DrawSceneWalk)->Unit(benchmark::kMicrosecond)->Teardown(Recording::release);

} // namespace
#endif
