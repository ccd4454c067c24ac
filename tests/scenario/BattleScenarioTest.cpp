// Battles played end to end through `rotorfall --headless`: what the first
// stage shows, how a battle ends in the save file, the autopilot finishing the
// first mission, and runs that repeat exactly.
#include <set>
#include <string>

#include "HeliCatalog.h"
#include "SavedKeys.h"
#include "ScenarioSupport.h"

namespace {

// Frame names of the looks of an enemy row (through its sprite set).
std::set<std::string> looksOfEnemyRow(int row) {
    std::set<std::string> names;
    _heliRes set = HeliCatalog::getHeliRes(enemyHeliInfo[row].heliResId);
    for (int i = 0; set.frames[i][0] != '\0'; ++i) names.insert(set.frames[i]);
    return names;
}

int visibleShowing(const std::vector<scenario::DumpNode>& nodes, const std::set<std::string>& looks) {
    int n = 0;
    for (const auto& node : nodes)
        if (node.kind == "sprite" && node.visible && node.image && looks.count(*node.image)) ++n;
    return n;
}

// Resume from the title opens the battle at the completed mission count.
const char* const kResumeAndLook = "at 5 press btn_resume_en.png\nat 8 dump\n";

TEST(BattleScenario, FirstStageOfMissionsZeroAndOne) {
    struct Case { int completed; int wave1, wave2; int row1, row2; };
    for (const Case& c : {Case{0, 8, 10, 0, 1}, Case{1, 12, 20, 2, 3}}) {
        SCOPED_TRACE(c.completed);
        scenario::Scenario run;
        if (c.completed) run.seedChecked(SavedKeys::COMPLETED_MISSION_COUNT, c.completed);
        auto r = run.run(kResumeAndLook, {"--frames", "9"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.logged("===game scene init=="));
        EXPECT_TRUE(r.logged("smi " + std::to_string(c.completed)));
        EXPECT_TRUE(r.logged("mEnemyIndex " + std::to_string(2 * c.completed)));
        auto nodes = scenario::atFrame(run.dump(), 8);
        ASSERT_FALSE(nodes.empty());
        // Boss row 0 flies the looks of enemy row 0; the boss is placed (and
        // shown) off screen to the right from the start.
        const int bossShares =
            bossHeliInfo[2 * c.completed].heliResId == enemyHeliInfo[c.row1].heliResId ? 1 : 0;
        EXPECT_EQ(visibleShowing(nodes, looksOfEnemyRow(c.row1)), c.wave1 + bossShares);
        EXPECT_EQ(visibleShowing(nodes, looksOfEnemyRow(c.row2)), c.wave2);
        // The score label starts at 0 and the HUD has its five buttons.
        EXPECT_FALSE(scenario::withText(nodes, "0").empty());
        int fireButtons = 0;
        for (const auto* n : scenario::withImage(nodes, "btn_fire.png"))
            fireButtons += n->kind == "menu-item" ? 1 : 0;
        EXPECT_EQ(fireButtons, 1);
    }
}

TEST(BattleScenario, LostBattleWritesItsResultsWithChecksums) {
    scenario::Scenario run;
    run.seedChecked(SavedKeys::GOLD_NUM, 40);
    // Nobody flies: the first waves and the boss bring the helicopter down.
    auto r = run.run(kResumeAndLook, {"--frames", "6000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto saved = run.saved();
    const int32_t score = saved.getInt(SavedKeys::KEY_SCORE);
    ASSERT_TRUE(run.savedChecked(SavedKeys::KEY_SCORE, score)) << "battle did not end";
    // A first battle: total and best are its score.
    EXPECT_TRUE(run.savedChecked(SavedKeys::KEY_TOTAL, score));
    EXPECT_TRUE(run.savedChecked(SavedKeys::KEY_BEST, score));
    EXPECT_TRUE(run.savedChecked(SavedKeys::KEY_NEW_BEST, score > 0 ? 1 : 0));
    EXPECT_GE(saved.getInt(SavedKeys::GOLD_NUM), 40);
    EXPECT_TRUE(run.savedChecked(SavedKeys::GOLD_NUM, saved.getInt(SavedKeys::GOLD_NUM)));
}

TEST(BattleScenario, AutopilotFinishesMissionZeroAtLevelZero) {
    scenario::Scenario run;
    auto r = run.run("", {"--bot", "--seed", "3", "--frames", "30000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(run.savedInt(SavedKeys::COMPLETED_MISSION_COUNT), 1);
    EXPECT_TRUE(r.logged("smi 0"));
}

TEST(BattleScenario, SameSeedAndInputRepeatExactly) {
    const std::string script =
        "at 5 press btn_resume_en.png\n"
        "at 40 drag 300 300 300 420 20\n"
        "at 70 press btn_fire.png\n"
        "at 90 press btn_bigfire2.png\n"
        "at 100 press btn_shield.png\n"
        "at 130 drag 300 420 300 200 30\n"
        "at 200 press btn_fire.png\n";
    struct Case { const char* name; std::string script; std::vector<std::string> extra; };
    const Case cases[] = {
        {"script", script, {"--seed", "11", "--frames", "3000"}},
        {"autopilot", "", {"--bot", "--seed", "12", "--frames", "3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string firstLog, firstSave;
        for (int i = 0; i < 2; ++i) {
            scenario::Scenario run;
            auto r = run.run(c.script, c.extra);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            std::string save = platformtest::readFile(run.savePath());
            if (i == 0) {
                firstLog = r.out;
                firstSave = save;
                EXPECT_NE(firstLog.find("===game scene init=="), std::string::npos);
            } else {
                EXPECT_EQ(r.out, firstLog);
                EXPECT_EQ(save, firstSave);
            }
        }
    }
}

} // namespace
