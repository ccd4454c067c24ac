// The battle against its budgets: the heaviest frame (goal: under 50 us, i.e.
// 0.3 % of the 16.7 ms frame), heap allocations per frame once the pools have
// grown (goal: none), start-up to the first drawn frame and entering a battle
// (goal: each under 150 ms), and how fast the autopilot plays headless (goal:
// over 20,000 frames a second). Figures and ratios are reported, never
// checked: scripts/bench.sh --benchmark_filter='Battle|StartUp|Autopilot'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "Autopilot.h"
#include "BattleView.h"
#include "BattleStage.h"
#include "GameApp.h"
#include "HeadlessBackend.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void reportMoment(benchmark::State& state, const benchsupport::BattleStage& stage) {
    state.counters["missiles"] = stage.missilesInFlight();
    state.counters["tokens"] = stage.tokensOnScreen();
    state.counters["enemies"] = stage.enemiesOnScreen();
    state.counters["escorts"] = stage.escortsOnScreen();
    state.counters["boss"] = stage.bossOnScreen() ? 1 : 0;
    state.counters["token_pool"] = static_cast<double>(BattleView(*stage.battle()).tokens().size());
}

// One frame of the world in the heaviest moment (the wave phase, the costlier
// of the two; see BattleStage.h): the battle's per-frame
// function and the actions it runs; with draw=1 also the headless draw walk.
// The fire presses and drops that keep the moment are timed with the frame.
void BM_BattleHeaviestFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    benchsupport::BattleStage stage;
    if (!stage.ready()) {
        state.SkipWithError("battle could not be set up (assets missing?)");
        return;
    }
    engine::NullCanvas canvas;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const benchsupport::BattleStage::Shortfall need = stage.shortfall();
        const auto t0 = Clock::now();
        stage.supply(need); // the fire presses belong to the frame
        stage.step();
        if (draw) engine::sceneManager().drawFrame(canvas);
        const auto t = Clock::now() - t0;
        state.SetIterationTime(std::chrono::duration<double>(t).count());
        if (samples.size() < samples.capacity()) samples.push_back(microseconds(t));
    }
    const double med = median(samples);
    state.counters["median_us"] = med;
    state.counters["budget_pct"] = 100.0 * med / kFrameBudgetUs;
    reportMoment(state, stage);
}
BENCHMARK(BM_BattleHeaviestFrame)->Arg(0)->Arg(1)->ArgNames({"draw"})->UseManualTime()
    ->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Heap allocations over 10,000 frames of the heaviest moment after its pools
// have grown: "frame" counts the frames alone, "all" also the fire presses
// and pickup drops between them.
void BM_BattleAllocationsPerFrame(benchmark::State& state) {
    constexpr int kFrames = 10000;
    benchsupport::Moment moment;
    moment.phase = static_cast<benchsupport::Moment::Phase>(state.range(0));
    benchsupport::BattleStage stage(moment);
    if (!stage.ready()) {
        state.SkipWithError("battle could not be set up (assets missing?)");
        return;
    }
    engine::NullCanvas canvas;
    for (int i = 0; i < 6000; ++i) { // every pool reaches its size
        stage.keep();
        stage.step();
        engine::sceneManager().drawFrame(canvas);
    }
    uint64_t inFrames = 0, all = 0;
    for (auto _ : state) {
        inFrames = all = 0;
        for (int i = 0; i < kFrames; ++i) {
            alloccounter::startCounting();
            stage.keep();
            all += alloccounter::stopCounting();
            alloccounter::startCounting();
            stage.step();
            engine::sceneManager().drawFrame(canvas);
            const uint64_t n = alloccounter::stopCounting();
            inFrames += n;
            all += n;
        }
    }
    state.counters["frames"] = kFrames;
    state.counters["allocs_frame"] = static_cast<double>(inFrames);
    state.counters["allocs_all"] = static_cast<double>(all);
    state.counters["per_frame"] = static_cast<double>(all) / kFrames;
    reportMoment(state, stage);
}
BENCHMARK(BM_BattleAllocationsPerFrame)->Arg(0)->Arg(1)->ArgNames({"boss"})->Iterations(1)
    ->Unit(benchmark::kMillisecond);

engine::PlatformOptions gameOptions() {
    engine::PlatformOptions o;
    o.seed = 7;
    o.assetRoot = ROTORFALL_ASSET_DIR;
    return o;
}

// From nothing to the title menu drawn once: the engine's services, the
// application's start-up and the first frame (its pictures and fonts loaded).
void BM_StartUpToFirstFrame(benchmark::State& state) {
    engine::setLogToStdout(false);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            engine::Platform platform(gameOptions(), nullptr); // a Platform given no audio is silent
            engine::HeadlessBackend backend(platform.scenes());
            GameApp app;
            app.startUp();
            backend.frame();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            state.PauseTiming(); // tearing down is not part of starting
        }
        state.ResumeTiming();
    }
    engine::setLogToStdout(true);
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Entering a battle from the title: the battle scene's set-up with all its
// resource loading (frames registered, pictures read) and its first frame
// drawn. Every run starts from fresh caches, as the first battle of a run does.
void BM_EnterBattle(benchmark::State& state) {
    engine::setLogToStdout(false);
    for (auto _ : state) {
        engine::Platform platform(gameOptions(), nullptr); // a Platform given no audio is silent
        engine::HeadlessBackend backend(platform.scenes());
        GameApp app;
        app.startUp();
        backend.frame();
        const auto t0 = Clock::now();
        engine::RefPtr<engine::Scene> battle = GameScene::createScene();
        engine::sceneManager().replaceScene(battle.get());
        backend.frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        battle.reset();
    }
    engine::setLogToStdout(true);
}
BENCHMARK(BM_EnterBattle)->UseManualTime()->Unit(benchmark::kMillisecond);

// The autopilot playing battle after battle headless, as `rotorfall
// --headless --bot` does (the bot, one step, one draw walk per frame).
// Reports frames per second and the share of them spent in a battle.
void BM_AutopilotThroughput(benchmark::State& state) {
    constexpr int kFrames = 60000;
    engine::setLogToStdout(false);
    uint64_t battleFrames = 0, allocations = 0, counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Platform platform(gameOptions());
            engine::HeadlessBackend backend(platform.scenes());
            GameApp app;
            frontend::TouchInput input;
            runner::Autopilot bot;
            app.startUp();
            state.ResumeTiming();
            for (int f = 0; f < kFrames; ++f) {
                const bool inBattle = engine::sceneManager().runningScene() &&
                    engine::sceneManager().runningScene()->getChildByTag(GameScene::kLayerTag);
                // The game's own allocations in battle frames (the bot's
                // bookkeeping left out), pools still growing included.
                const bool count = inBattle;
                input.advanceFrame();
                bot.onFrame(static_cast<uint64_t>(f), input);
                if (count) alloccounter::startCounting();
                backend.frame();
                if (count) {
                    allocations += alloccounter::stopCounting();
                    ++counted;
                }
                battleFrames += inBattle ? 1 : 0;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFrames), benchmark::Counter::kIsRate);
    state.counters["battle_share"] =
        static_cast<double>(battleFrames) / static_cast<double>(state.iterations() * kFrames);
    state.counters["allocs_per_battle_frame"] =
        counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0;
    engine::setLogToStdout(true);
}
BENCHMARK(BM_AutopilotThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
