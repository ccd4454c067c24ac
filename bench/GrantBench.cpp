// A storm of host grants: 8 threads call the host's entry (requestGoldGrant,
// what addGold does) 10,000 times each while the game plays a battle and
// draws it, and again while it is paused in the background. Reported: the
// longest single call, the longest frame, how many grants were applied, the
// saves made for them and the gold on disk at the end (all 80,000 capped at
// 2147483647).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "GameApp.h"
#include "HeadlessBackend.h"
#include "HostBridge.h"
#include "PlatformTestSupport.h"
#include "SavedKeys.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kThreads = 8, kGrantsEach = 10000;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Storm {
    double longestCallUs = 0, longestFrameMs = 0;
    int64_t callsOver1ms = 0, framesOver20ms = 0;
    int64_t slowCallsThatWaited = 0; // of those over 1 ms: the thread slept in the call (a lock), not preempted
    int64_t applied = 0, frames = 0, saves = 0, onDisk = 0;
};

Storm grantStorm(bool paused) {
    platformtest::TempFolder dir;
    engine::PlatformOptions o;
    o.seed = 7;
    o.assetRoot = ROTORFALL_ASSET_DIR;
    o.storePath = dir.file("store.txt");
    Storm out;
    {
        engine::Platform platform(o);
        engine::HeadlessBackend backend{platform.scenes()};
        GameApp app;
        frontend::TouchInput input;
        // Every line costs a system call, as the phone's log does.
        static const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        engine::setLogWriter([](const char*, const char* line) { (void)!::write(devNull, line, std::strlen(line)); });
        app.startUp();
        backend.frame();
        input.press("btn_resume_en.png"); // into a battle
        for (int i = 0; i < 30; ++i) {
            input.advanceFrame();
            backend.frame();
        }
        if (paused) app.enterBackground();
        const int64_t appliedBefore = goldGrantsApplied();
        const uint64_t savesBefore = platform.store().flushCount();

        std::atomic<int> done{0};
        std::vector<double> longest(kThreads, 0.0);
        std::vector<int64_t> slow(kThreads, 0), waited(kThreads, 0);
        std::vector<std::thread> hosts;
        for (int t = 0; t < kThreads; ++t) {
            hosts.emplace_back([&, t] {
                for (int i = 0; i < kGrantsEach; ++i) {
                    // The thread's voluntary switches tell a call that slept
                    // (waited for a lock) from one the scheduler preempted.
                    struct rusage before, after;
                    ::getrusage(RUSAGE_THREAD, &before);
                    const auto start = Clock::now();
                    requestGoldGrant();
                    const double took = microsSince(start);
                    longest[static_cast<size_t>(t)] = std::max(longest[static_cast<size_t>(t)], took);
                    if (took > 1000.0) {
                        ++slow[static_cast<size_t>(t)];
                        ::getrusage(RUSAGE_THREAD, &after);
                        if (after.ru_nvcsw != before.ru_nvcsw) ++waited[static_cast<size_t>(t)];
                        if (std::getenv("SHOW_SLOW"))
                            std::fprintf(stderr, "slow call %d of thread %d: %.0f us, %ld voluntary, %ld preempted\n", i, t,
                                         took, after.ru_nvcsw - before.ru_nvcsw, after.ru_nivcsw - before.ru_nivcsw);
                    }
                }
                ++done;
            });
        }
        // Drawn: frames as fast as they come until every grant is in; paused:
        // no frame at all, the game's worker saves them.
        while (!paused && (done.load() < kThreads || goldGrantsApplied() - appliedBefore < kThreads * kGrantsEach)) {
            const auto start = Clock::now();
            input.advanceFrame();
            backend.frame();
            const double took = microsSince(start) / 1000.0;
            out.longestFrameMs = std::max(out.longestFrameMs, took);
            if (took > 20.0) ++out.framesOver20ms;
            ++out.frames;
        }
        for (std::thread& h : hosts) h.join();
        platform.scenes().waitForHandedOverTasks();
        {
            auto mainThread = platform.scenes().holdMainThread();
            out.applied = goldGrantsApplied() - appliedBefore;
            out.saves = static_cast<int64_t>(platform.store().flushCount() - savesBefore);
        }
        out.longestCallUs = *std::max_element(longest.begin(), longest.end());
        for (int64_t n : slow) out.callsOver1ms += n;
        for (int64_t n : waited) out.slowCallsThatWaited += n;
        engine::setLogWriter(nullptr);
    }
    const engine::KeyValueStore onDisk(o.storePath);
    out.onDisk = onDisk.getInt(SavedKeys::GOLD_NUM);
    return out;
}

void report(benchmark::State& state, const Storm& s) {
    state.counters["longest_addGold_us"] = s.longestCallUs;
    state.counters["longest_frame_ms"] = s.longestFrameMs;
    state.counters["calls_over_1ms"] = static_cast<double>(s.callsOver1ms);
    state.counters["frames_over_20ms"] = static_cast<double>(s.framesOver20ms);
    state.counters["slow_calls_that_waited"] = static_cast<double>(s.slowCallsThatWaited);
    state.counters["frames"] = static_cast<double>(s.frames);
    state.counters["applied"] = static_cast<double>(s.applied);
    state.counters["saves"] = static_cast<double>(s.saves);
    state.counters["gold_on_disk"] = static_cast<double>(s.onDisk);
    if (s.applied != kThreads * kGrantsEach || s.onDisk != 2147483647)
        state.SkipWithError("grants were lost or the total on disk is wrong");
}

void BM_GrantStormWhileDrawing(benchmark::State& state) {
    for (auto _ : state) report(state, grantStorm(false));
}
BENCHMARK(BM_GrantStormWhileDrawing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrantStormWhilePaused(benchmark::State& state) {
    for (auto _ : state) report(state, grantStorm(true));
}
BENCHMARK(BM_GrantStormWhilePaused)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
