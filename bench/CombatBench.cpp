// Sustained fire: a player firing ten-missile volleys every ten frames, with
// its missiles stepped every frame. After the first second the pool has grown
// to what is in flight at once and every volley reuses it; compare with a
// helicopter that only flies to see what the missiles cost per frame.
#include <benchmark/benchmark.h>

#include "BattleResources.h"
#include "HeliRes.h"
#include "SpriteHelicopter.h"
#include "engine/Engine.h"

namespace {

struct Stage {
    engine::Platform platform;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<SpriteHelicopter> heli;
    MyUtil::FrameList red;

    static engine::PlatformOptions options() {
        engine::PlatformOptions o;
        o.assetRoot = ROTORFALL_ASSET_DIR;
        return o;
    }
    Stage() : platform(options()) {
        engine::setLogToStdout(false);
        BattleResources::loadMissleRes();
        BattleResources::loadHeliRes();
        for (const char* n : {"red_missle111.png", "red_missle112.png", "red_missle113.png",
                              "red_missle114.png"})
            if (engine::SpriteFrame* f = engine::frameCache().frame(n)) red.emplace_back(f);
        heli = SpriteHelicopter::createWithSpriteFrame(
            engine::frameCache().frame(heliResTable[0].frames[0]));
        if (!heli) return;
        heli->setPosition(200, 320);
        heli->mMissleNumber = 10;
        heli->mMisslePayload = 1 << 30;
        scene->addChild(heli.get());
        engine::sceneManager().runWithScene(scene.get());
    }
    ~Stage() { engine::setLogToStdout(true); }

    void frame(uint64_t n, bool firing) {
        if (firing && n % 10 == 0) heli->fire(red, red);
        heli->updateHeliAndMissle();
        engine::sceneManager().stepFrame();
    }
};

void BM_CombatFrame(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    Stage stage;
    if (!stage.heli || stage.red.empty()) {
        state.SkipWithError("battle frames missing (assets not generated?)");
        return;
    }
    uint64_t n = 0;
    for (; n < 600; ++n) stage.frame(n, firing); // let the pool grow
    for (auto _ : state) stage.frame(n++, firing);
    state.counters["pool"] = static_cast<double>(stage.heli->mMissleList.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CombatFrame)->Arg(0)->Arg(1)->ArgNames({"firing"});

} // namespace
