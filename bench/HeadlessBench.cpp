// Headless frames of the real game: how fast the runner plays the title menu
// and a battle (stepping and the draw walk to a canvas that keeps nothing).
#include <benchmark/benchmark.h>

#include <memory>

#include "GameApp.h"
#include "HeadlessBackend.h"
#include "RunnerInput.h"
#include "engine/Engine.h"

namespace {

struct Game {
    engine::Platform platform;
    engine::HeadlessBackend backend{platform.scenes()};
    GameApp app;
    runner::RunnerInput input;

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

void BM_HeadlessBattleFrame(benchmark::State& state) {
    Game game;
    if (!game.input.press("btn_resume_en.png")) {
        state.SkipWithError("no resume button (assets missing?)");
        return;
    }
    for (int i = 0; i < 120; ++i) game.backend.frame(); // the battle is on and its pools have grown
    uint64_t frame = 0;
    for (auto _ : state) {
        // Keep the finger moving so the player flies and the waves come.
        if (frame++ % 120 == 0) game.input.drag({200, 300}, {400, 400}, 100);
        game.input.advanceFrame();
        game.backend.frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessBattleFrame);

} // namespace
