// Headless frames of the real game: how fast the runner plays the title menu
// and a battle (stepping and the draw walk to a canvas that keeps nothing).
#include <benchmark/benchmark.h>

#include <memory>

#include "GameApp.h"
#include "HeadlessBackend.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace {

struct Game {
    engine::Platform platform;
    engine::HeadlessBackend backend{platform.scenes()};
    GameApp app;
    frontend::TouchInput input;

    static engine::PlatformOptions options() {
        engine::PlatformOptions o;
        o.seed = 7;
        o.assetRoot = ROTORFALL_ASSET_DIR;
        return o;
    }
    Game() : platform(options()) {
        engine::setLogToStdout(false);
        app.startUp();
        backend.frame();
    }
    ~Game() { engine::setLogToStdout(true); }
};

void BM_HeadlessTitleFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.backend.frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessTitleFrame);

// The first five seconds of a battle, from the resume button on (the
// battle's set-up included), flying about. `battle_share` says how many of
// the frames were battle rather than the result screen.
void BM_HeadlessBattleOpening(benchmark::State& state) {
    constexpr int kFrames = 300;
    uint64_t inBattle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        if (!game->input.press("btn_resume_en.png")) {
            state.SkipWithError("no resume button (assets missing?)");
            return;
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame % 120 == 10) game->input.drag({200, 300}, {400, 400}, 100);
            game->input.advanceFrame();
            game->backend.frame();
            engine::Scene* scene = game->platform.scenes().runningScene();
            if (scene && scene->getChildByTag(1)) ++inBattle; // the battle's layer has tag 1
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["battle_share"] =
        static_cast<double>(inBattle) / static_cast<double>(state.iterations() * kFrames);
}
BENCHMARK(BM_HeadlessBattleOpening)->Unit(benchmark::kMillisecond);

} // namespace
