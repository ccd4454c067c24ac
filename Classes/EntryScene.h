// The title menu: background, three title pictures and a column of four
// buttons (start, resume, rank, store) at the right edge. No state, no
// per-frame work.
#pragma once
#include "engine/Menu.h"
#include "engine/Node.h"

class EntryScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<EntryScene> create();
    ~EntryScene() override = default;
    bool init() override;

    void menuStartCallback(engine::MenuItem* sender);
    void menuResumeCallback(engine::MenuItem* sender);
    void menuRankCallback(engine::MenuItem* sender);
    void menuStoreCallback(engine::MenuItem* sender);

    // The resume work shared with the game over screen: START_MISSION_INDEX
    // := COMPLETED_MISSION_COUNT, flushed, logged, and a new battle opened.
    static void resumeMissions();
    // The rank work shared with the game over screen: the saved figures and
    // the flown kind's displayed level go to the host's leaderboard.
    static void reportRank();

protected:
    EntryScene() = default;
};
