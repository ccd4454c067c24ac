// Drawing speed of the desktop: the busiest battle moment the game reaches
// (found by playing it, then played to again), drawn with SDL's software
// renderer at 1136x640 through the engine's SDL canvas, against the very same
// sprites drawn with plain SDL_RenderCopy calls in the same run. The ratio of
// the two is the cost of going through the engine's triangles.
#if __has_include("SdlCanvas.h")
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameApp.h"
#include "HeadlessBackend.h"
#include "MyUtil.h"
#include "TouchInput.h"
#include "SavedKeys.h"
#include "SdlCanvas.h"
#include "engine/Engine.h"

namespace {

constexpr int kWidth = 1136, kHeight = 640;

// Keeps each quad of a frame as one plain SDL call would draw it.
class QuadRecorder final : public engine::Canvas {
public:
    struct Quad {
        engine::Texture* texture = nullptr; // null: a filled rectangle
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color tint{};
    };
    std::vector<Quad> quads;
    int otherTriangles = 0; // progress pies and the like: not quads

    void beginFrame(engine::Size) override {
        quads.clear();
        otherTriangles = 0;
    }
    void drawTriangles(engine::Texture* texture, const engine::Vertex* v, int count) override {
        if (count != 6) {
            otherTriangles += count / 3;
            return;
        }
        // The engine's quads come as (bl, br, tr) (bl, tr, tl).
        const auto px = [](engine::Vec2 p) { return engine::Vec2{p.x, kHeight - p.y}; };
        const engine::Vec2 bl = px(v[0].position), br = px(v[1].position), tl = px(v[5].position),
                           tr = px(v[2].position);
        Quad q;
        q.texture = texture;
        const float w = std::hypot(br.x - bl.x, br.y - bl.y), h = std::hypot(tl.x - bl.x, tl.y - bl.y);
        const float cx = (bl.x + tr.x) / 2, cy = (bl.y + tr.y) / 2;
        q.dst = {cx - w / 2, cy - h / 2, w, h};
        q.angle = std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / M_PI;
        q.tint = {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
        if (texture) {
            float u0 = v[0].uv.x, u1 = v[1].uv.x;
            if (u0 > u1) {
                std::swap(u0, u1);
                q.flip = SDL_FLIP_HORIZONTAL;
            }
            const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
            q.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v[5].uv.y * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)),
                     static_cast<int>(std::lround((v[0].uv.y - v[5].uv.y) * th))};
        }
        quads.push_back(q);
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

// The frame of the first 1800 with the most quads on screen.
uint64_t busiestFrame() {
    static uint64_t found = [] {
        Game game;
        QuadRecorder recorder;
        uint64_t best = 0;
        size_t most = 0;
        while (game.frame < 1800 && game.play()) {
            game.platform.scenes().drawFrame(recorder);
            if (recorder.quads.size() > most) {
                most = recorder.quads.size();
                best = game.frame;
            }
        }
        return best;
    }();
    return found;
}

struct Rig {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Game> game;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
    QuadRecorder quads;

    bool ready(benchmark::State& state) {
        if (!renderer) {
            state.SkipWithError("no software renderer");
            return false;
        }
        const uint64_t target = busiestFrame(); // before this rig's own game exists
        game = std::make_unique<Game>();
        canvas = std::make_unique<engine::sdl::SdlCanvas>(renderer);
        while (game->frame < target)
            if (!game->play()) {
                state.SkipWithError("no resume button (assets missing?)");
                return false;
            }
        game->platform.scenes().drawFrame(quads);
        game->platform.scenes().drawFrame(*canvas); // uploads every picture once
        state.counters["quads"] = static_cast<double>(quads.quads.size());
        state.counters["frame"] = static_cast<double>(target);
        return true;
    }
    ~Rig() {
        canvas.reset();
        game.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_DrawBattle_EngineCanvas(benchmark::State& state) {
    Rig rig;
    if (!rig.ready(state)) return;
    for (auto _ : state) {
        rig.game->platform.scenes().drawFrame(*rig.canvas);
        SDL_RenderFlush(rig.renderer);
    }
    state.counters["batches"] = rig.canvas->lastFrame().batches;
}
BENCHMARK(BM_DrawBattle_EngineCanvas)->Unit(benchmark::kMillisecond);

void BM_DrawBattle_PlainRenderCopy(benchmark::State& state) {
    Rig rig;
    if (!rig.ready(state)) return;
    SDL_Renderer* r = rig.renderer;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const QuadRecorder::Quad& q : rig.quads.quads) {
            if (!q.texture) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, q.tint.r, q.tint.g, q.tint.b, q.tint.a);
                SDL_RenderFillRectF(r, &q.dst);
                continue;
            }
            SDL_Texture* t = rig.canvas->textureOf(q.texture);
            if (!t) continue;
            // Opaque pictures copied without blending, as the canvas does.
            const bool blend = q.tint.a != 255 || !rig.canvas->isOpaque(q.texture);
            SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(t, q.tint.r, q.tint.g, q.tint.b);
            SDL_SetTextureAlphaMod(t, q.tint.a);
            if (q.angle == 0 && q.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r, t, &q.src, &q.dst);
            else
                SDL_RenderCopyExF(r, t, &q.src, &q.dst, q.angle, nullptr, q.flip);
        }
        SDL_RenderFlush(r);
    }
}
BENCHMARK(BM_DrawBattle_PlainRenderCopy)->Unit(benchmark::kMillisecond);

} // namespace
#endif
