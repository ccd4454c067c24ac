#include "GameApp.h"

#include "EntryScene.h"
#include "HostBridge.h"
#include "engine/Log.h"
#include "engine/Platform.h"

engine::SurfaceAttributes GameApp::surfaceAttributes() {
    engine::SurfaceAttributes a;
    a.red = 8;
    a.green = 8;
    a.blue = 8;
    a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    return a;
}

bool GameApp::startUp() {
    engine::SceneManager& scenes = engine::sceneManager();
    // A host's grant may arrive on another thread meanwhile; it waits.
    auto mainThread = scenes.holdMainThread();
    applyEarlyGoldGrants();
    // The original game's window title, kept as it was.
    if (!scenes.hasView()) scenes.createView("My Game");
    scenes.setShowStats(false);
    // Every per-frame rule of the battle counts frames at exactly this rate.
    scenes.setFrameInterval(1.0 / 60.0);
    scenes.runWithScene(EntryScene::createScene().get());
    // Deliberately twice: the original game logs the effects volume twice at
    // start-up, and logs read by people and tests keep both lines.
    engine::log("v %f", static_cast<double>(engine::audio().effectsVolume()));
    engine::log("v %f", static_cast<double>(engine::audio().effectsVolume()));
    return true;
}

void GameApp::enterBackground() { engine::sceneManager().stopFrames(); }

void GameApp::enterForeground() { engine::sceneManager().startFrames(); }
