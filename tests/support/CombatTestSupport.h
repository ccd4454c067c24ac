// A small battle stage for the combat sprites: the battle frames registered, a
// running scene with one layer, and a per-frame hook on that layer that plays
// the battle scene's part (stepping the helicopters it was given).
//
//   class MyTest : public combattest::CombatTest {};
//   auto heli = makeHeli(0);          // the player, added to the layer
//   watch(heli);                      // stepped with updateHeliAndMissle
//   stepFrames(10);
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "BattleResources.h"
#include "GameTestSupport.h"
#include "HeliRes.h"
#include "MyUtil.h"
#include "SpriteHelicopter.h"
#include "SpriteMissle.h"

namespace combattest {

// A layer that runs a hook at the update step of every frame.
class StageLayer : public engine::Layer {
public:
    static engine::RefPtr<StageLayer> create() {
        engine::RefPtr<StageLayer> layer(new StageLayer());
        if (!layer->init()) return nullptr;
        layer->scheduleUpdate();
        return layer;
    }
    void update(float) override {
        if (onFrame) onFrame();
    }
    std::function<void()> onFrame;

protected:
    StageLayer() = default;
};

inline MyUtil::FrameList framesNamed(const std::vector<std::string>& names) {
    MyUtil::FrameList frames;
    for (const std::string& name : names) frames.emplace_back(engine::frameCache().frame(name));
    return frames;
}

class CombatTest : public gametest::GameTest {
protected:
    void SetUp() override {
        BattleResources::loadMissleRes();
        BattleResources::loadCrashRes();
        BattleResources::loadHeliRes();
        ASSERT_NE(engine::frameCache().frame("shield1.png"), nullptr) << "battle frames missing";
        redFrames = framesNamed(
            {"red_missle111.png", "red_missle112.png", "red_missle113.png", "red_missle114.png"});
        blueFrames =
            framesNamed({"blue_missle1.png", "blue_missle2.png", "blue_missle3.png", "blue_missle4.png"});
        for (int i = 1; i <= 11; ++i)
            crashFrames.emplace_back(engine::frameCache().frame("man_die" + std::to_string(i) + ".png"));
        for (int i = 1; i <= 6; ++i)
            boomFrames.emplace_back(
                engine::frameCache().frame("bullet_boom_0" + std::to_string(i) + ".png"));

        scene = engine::Scene::create();
        layer = StageLayer::create();
        scene->addChild(layer.get());
        layer->onFrame = [this] {
            frameOfStep.push_back(engine::sceneManager().frameCount());
            for (SpriteHelicopter* h : watched) h->updateHeliAndMissle();
        };
        engine::sceneManager().runWithScene(scene.get());
    }

    // A helicopter on the layer with its shield and bars, set up as the battle
    // does for the given move type (0 player, 1 enemy, 3 boss).
    engine::RefPtr<SpriteHelicopter> makeHeli(int moveType, float scale = 1.0f,
                                              engine::Vec2 at = {300, 320}) {
        engine::RefPtr<SpriteHelicopter> heli =
            SpriteHelicopter::createWithSpriteFrame(engine::frameCache().frame(heliResTable[0].frames[0]));
        EXPECT_TRUE(heli);
        if (!heli) return nullptr;
        heli->mMoveType = moveType;
        heli->setScale(scale);
        heli->setPosition(at);
        heli->mLife = heli->mMaxLife = 10;
        heli->mMissleNumber = 3;
        heli->mMisslePayload = heli->mInitMisslePayload = 1000;
        heli->mBigFireCDTime = 600;
        layer->addChild(heli.get(), 2);
        layer->addChild(heli->mShield.get(), 2);
        for (engine::DrawingNode* n : {heli->mLifeBarBack.get(), heli->mLifeBarFrame.get(),
                                       heli->mLifeBarFill.get()})
            layer->addChild(n, 4);
        for (engine::DrawingNode* n : {heli->mEnergyBarBack.get(), heli->mEnergyBarFrame.get(),
                                       heli->mEnergyBarFill.get()})
            layer->addChild(n, 4);
        return heli;
    }

    void watch(SpriteHelicopter* heli) { watched.push_back(heli); }

    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine::sceneManager().stepFrame();
    }

    size_t effectCount(const std::string& file) {
        return env.audio().effectFrames(file).size();
    }

    // The unscaled height of the frames every missile of a list is cut to.
    static float frameHeight(const MyUtil::FrameList& frames) {
        return frames.front()->rect().size.height;
    }

    // y of a volley's centre line for `heli`: a quarter of its height below its centre.
    static float centreLine(const SpriteHelicopter& heli) {
        return static_cast<float>(static_cast<double>(heli.getPositionY()) -
                                  static_cast<double>(heli.getContentSize().height) *
                                      heli.getScale() / 4.0);
    }

    static bool showsOneOf(const SpriteMissle& m, const MyUtil::FrameList& frames) {
        for (const auto& f : frames)
            if (m.getFrame() == f.get()) return true;
        return false;
    }

    MyUtil::FrameList redFrames, blueFrames, crashFrames, boomFrames;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<StageLayer> layer;
    std::vector<SpriteHelicopter*> watched;
    std::vector<uint64_t> frameOfStep; // frame count seen at each step's update
};

} // namespace combattest
