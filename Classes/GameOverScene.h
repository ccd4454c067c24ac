// The result screen after every battle: score, best and total on a board, the
// new-best badge, the crystal balance and six buttons. It reads the results
// the battle saved once, when it is created, and never changes afterwards.
#pragma once
#include <cstdint>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class GameOverScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<GameOverScene> create();
    ~GameOverScene() override = default;
    bool init() override;

    // Start, resume and store switch scenes first, then hide the banner.
    void menuStartCallback(engine::MenuItem* sender);
    void menuResumeCallback(engine::MenuItem* sender);
    void menuRankCallback(engine::MenuItem* sender);
    void menuStoreCallback(engine::MenuItem* sender);
    void menuShareCallback(engine::MenuItem* sender);
    void menuRateCallback(engine::MenuItem* sender);

protected:
    GameOverScene() = default;

    int32_t mScore = 0;
    int32_t mBest = 0;
    int32_t mTotal = 0;
    int32_t mNewBest = 0;
    float mScale = 0;
    engine::TextLabel* mGoldLabel = nullptr; // children of the layer
    engine::Sprite* mGoldIcon = nullptr;
};
