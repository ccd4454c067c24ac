// The title menu, the level select and the result screen, played through the
// runner: dumps, the log and the save file after the run.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GameOverScene.h"
#include "ScenarioSupport.h"
#include "SavedKeys.h"
#include "engine/Platform.h"

using scenario::DumpNode;
using scenario::Scenario;

namespace {

// The level buttons of a dumped frame (which must outlive them), in dump
// order, with their number label.
struct LevelButton {
    const DumpNode* node;
    std::string number; // "" when it has no label
};

// Ties labels to buttons by position: a node's `parent` is the index of its parent in the same
// vector, so `frame` has to be one whole dumped frame. A filtered or joined list would shift the
// indexes and pair numbers with the wrong buttons. Should a button have several labels with text,
// the last one gives the number.
std::vector<LevelButton> levelButtons(const std::vector<DumpNode>& frame) {
    std::vector<LevelButton> out;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i].kind != "level-item") continue;
        LevelButton b{&frame[i], ""};
        for (const DumpNode& c : frame)
            if (c.parent == static_cast<int>(i) && c.kind == "bitmap-label" && c.text) b.number = *c.text;
        out.push_back(b);
    }
    return out;
}

// The visibility of the menu holding the item that shows `image`.
bool menuOfItemVisible(const std::vector<DumpNode>& frame, const std::string& image) {
    // The answer comes from the first item that shows `image` and sits under a parent. It is the
    // parent's own flag that is read, not the item's, since an item inside a hidden menu can still
    // be marked visible itself.
    for (const DumpNode& n : frame)
        if (n.kind == "menu-item" && n.image && *n.image == image && n.parent >= 0)
            return frame[static_cast<size_t>(n.parent)].visible;
    // The failure is recorded here because the false below would otherwise satisfy a caller that
    // expects a hidden menu, and a missing item would pass unnoticed.
    ADD_FAILURE() << "no item shows " << image;
    return false;
}

const char* const kStart = "btn_start_en.png";

} // namespace

TEST(MenuFlowScenario, FreshInstallResumeStartsMissionZero) {
    Scenario s;
    const auto r = s.run("at 1 press btn_resume_en.png\nat 3 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("---smi 0"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::START_MISSION_INDEX, 0));
    // The battle is running: its layer sits under tag 1 of the scene.
    const auto frame = scenario::atFrame(s.dump(), 3);
    // Asserted, not just expected, because the next line indexes node 1.
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[1].tag, 1);
}

TEST(MenuFlowScenario, ResumeContinuesAtTheCompletedCount) {
    Scenario s;
    // Five missions completed, counted from one, make index 5 the next mission, counted from zero.
    // The log line and the saved start index must both carry that 5 unchanged.
    s.seedChecked(SavedKeys::COMPLETED_MISSION_COUNT, 5);
    const auto r = s.run("at 1 press btn_resume_en.png\nat 3 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("---smi 5"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::START_MISSION_INDEX, 5));
}

TEST(MenuFlowScenario, RankOnAFreshInstallSendsZerosAndLevelOne) {
    Scenario s;
    std::vector<std::string> calls;
    std::vector<std::string> effects;
    auto hooks = scenario::gameHooks();
    // The calls and effects are copied into the test's own vectors here, because the test looks at
    // them after runInProcess has returned and the context is only handed to the hook.
    hooks.onFinish = [&](runner::RunnerContext& c) {
        calls = c.host.calls();
        // The cast is to a reference, so a platform with some other audio class throws
        // std::bad_cast here and does not give an empty list.
        auto& audio = dynamic_cast<engine::RecordingAudio&>(c.platform.audio());
        for (const auto& q : audio.requests()) effects.push_back(q.file);
    };
    const auto r = s.runInProcess("at 1 press btn_rank_en.png\nat 2 quit\n", hooks);
    ASSERT_EQ(r.exitCode, 0);
    // The arguments are best score, total score, gold and level, in that order; the next test
    // tells them apart with four different values.
    EXPECT_EQ(calls, std::vector<std::string>{"showRank(0,0,0,1)"});
    const long level = r.indexOf("mManLevel 1"), found = r.indexOf("showRank function"),
               called = r.indexOf("function showRank() was called");
    // With the first position known to be 0 or more, the two comparisons below also prove that the
    // other lines are present, as each must lie further on than the one before.
    ASSERT_GE(level, 0);
    EXPECT_LT(level, found);
    EXPECT_LT(found, called);
    EXPECT_EQ(effects, std::vector<std::string>{"btn_click3.mp3"});
}

TEST(MenuFlowScenario, RankSendsTheSavedFiguresAndTheFlownKindsLevel) {
    Scenario s;
    // Best, total and gold are all different, so two arguments in swapped places would show up in
    // the expected call.
    s.seedChecked(SavedKeys::KEY_BEST, 900);
    s.seedChecked(SavedKeys::KEY_TOTAL, 4000);
    s.seedChecked(SavedKeys::GOLD_NUM, 123);
    s.seedChecked(SavedKeys::SELECT_HELI, 7);
    std::vector<std::string> calls;
    auto hooks = scenario::gameHooks();
    hooks.onFinish = [&](runner::RunnerContext& c) { calls = c.host.calls(); };
    const auto r = s.runInProcess("at 1 press btn_rank_en.png\nat 2 quit\n", hooks);
    ASSERT_EQ(r.exitCode, 0);
    // Kind 7 never upgraded: its default level 6, shown as 7.
    EXPECT_EQ(calls, std::vector<std::string>{"showRank(900,4000,123,7)"});
    EXPECT_TRUE(r.logged("mManLevel 7"));
}

TEST(MenuFlowScenario, LevelOneFromAFreshInstallStartsMissionZero) {
    Scenario s;
    // On a fresh install level 1 is the one button with the notPassYet.png look, so pressing that
    // picture picks it. The log counts levels from 1 and the saved index from 0, hence "start
    // level:1" next to a saved 0.
    const auto r = s.run("at 1 press btn_start_en.png\nat 3 press notPassYet.png\nat 5 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("level item"));
    EXPECT_TRUE(r.logged("start level:1"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::START_MISSION_INDEX, 0));
    const auto frame = scenario::atFrame(s.dump(), 5);
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[1].tag, 1);
}

TEST(MenuFlowScenario, LevelSelectGridAtItsDesignSize) {
    Scenario s;
    // At this window size the buttons have scale 1, so the positions below can be written as plain
    // design figures. Another size would need them scaled.
    const auto r = s.run("at 1 press btn_start_en.png\nat 3 dump\n", {"--size", "791x565"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("g_passLevelCount:0"));
    const auto frame = scenario::atFrame(s.dump(), 3);
    const auto buttons = levelButtons(frame);
    // Stops the test on a wrong count, so that a short page is reported once and not as a row of
    // position errors.
    ASSERT_EQ(buttons.size(), 12u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Four columns, filled row by row from the top. Index 5 is column 1, row 1, so it sits at
        // x = 226 + 113 = 339 and y = 416 - 134 = 282. The division is done on integers before the
        // cast; in floating point each button would get its own height.
        EXPECT_FLOAT_EQ(buttons[i].node->wx, 226.0f + 113.0f * static_cast<float>(i % 4));
        EXPECT_FLOAT_EQ(buttons[i].node->wy, 416.0f - 134.0f * static_cast<float>(i / 4));
        EXPECT_FLOAT_EQ(buttons[i].node->sx, 1.0f);
        // With nothing completed, level 1 is the next to play and shows its number, while the
        // other eleven are locked and have no label.
        if (i == 0) {
            EXPECT_EQ(*buttons[i].node->image, "notPassYet.png");
            EXPECT_EQ(buttons[i].number, "1");
        } else {
            EXPECT_EQ(*buttons[i].node->image, "lockLevel.png");
            EXPECT_EQ(buttons[i].number, "");
        }
    }
    // The first page has nothing before it, so the menu holding the back arrow is hidden while the
    // one holding the forward arrow shows.
    EXPECT_FALSE(menuOfItemVisible(frame, "prePage.png"));
    EXPECT_TRUE(menuOfItemVisible(frame, "nextPage.png"));
}

TEST(MenuFlowScenario, LevelSelectOpensOnThePageOfTheNextLevel) {
    Scenario s;
    // Twelve completed levels fill the first page exactly, which makes level 13 the next one and
    // the second page the one to open. This is the boundary case: with 11 completed, level 12
    // would still be on the first page.
    s.seedInt(SavedKeys::COMPLETED_MISSION_COUNT, 12); // a plain read: no checksum needed
    const auto r = s.run("at 1 press btn_start_en.png\nat 3 dump\nat 4 press prePage.png\nat 6 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = s.dump();

    // Both frames are kept in named variables because the buttons point into them; passing
    // atFrame's result straight to levelButtons would leave those pointers dangling.
    const auto frame3 = scenario::atFrame(dump, 3), frame6 = scenario::atFrame(dump, 6);
    const auto page1 = levelButtons(frame3);
    ASSERT_EQ(page1.size(), 12u);
    EXPECT_EQ(page1[0].number, "13");
    EXPECT_EQ(*page1[0].node->image, "notPassYet.png");
    // Starts at 1 because button 0 is level 13, the one that can be played.
    for (size_t i = 1; i < page1.size(); ++i) EXPECT_EQ(*page1[i].node->image, "lockLevel.png");

    const auto page0 = levelButtons(frame6);
    ASSERT_EQ(page0.size(), 12u);
    // The page before holds levels 1 to 12, all completed, so each button shows its number again.
    for (size_t i = 0; i < page0.size(); ++i) {
        EXPECT_EQ(*page0[i].node->image, "alreadyPass.png");
        EXPECT_EQ(page0[i].number, std::to_string(i + 1));
    }
    EXPECT_FALSE(menuOfItemVisible(frame6, "prePage.png"));
    EXPECT_TRUE(menuOfItemVisible(frame6, "nextPage.png"));
}

TEST(MenuFlowScenario, ProgressBeyondTheLastLevelOpensTheLastPage) {
    Scenario s;
    // Well past the last level, which is 160: thirteen full pages of twelve make 156, and the four
    // left over, 157 to 160, form the last page.
    s.seedInt(SavedKeys::COMPLETED_MISSION_COUNT, 200);
    // The press at frame 4 is meant to fail. The dump is taken at frame 3, before the run stops,
    // so the tree can still be checked; the quit line is not reached.
    const auto r = s.run("at 1 press btn_start_en.png\nat 3 dump\nat 4 press notPassYet.png\nat 5 quit\n");
    // Every level is passed, so no button shows the next-to-play look.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.logged("g_passLevelCount:200"));
    const auto frame = scenario::atFrame(s.dump(), 3);
    const auto buttons = levelButtons(frame);
    // A count of 200 must not open an empty page or one filled with levels that do not exist.
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].number, std::to_string(157 + i));
        EXPECT_EQ(*buttons[i].node->image, "alreadyPass.png");
    }
    EXPECT_FALSE(menuOfItemVisible(frame, "nextPage.png"));
    EXPECT_TRUE(menuOfItemVisible(frame, "prePage.png"));
}

TEST(MenuFlowScenario, BackFromTheLevelSelectReturnsToTheTitle) {
    Scenario s;
    const auto r = s.run("at 1 press btn_start_en.png\nat 3 press btn_back_en.png\nat 5 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("BACK"));
    // The start button is back in the tree two frames after the press. The exit code of 0 checked
    // above shows that both presses found their button.
    EXPECT_FALSE(scenario::withImage(scenario::atFrame(s.dump(), 5), kStart).empty());
}

// --- The result screen --------------------------------------------------------

namespace {

// In-process run that opens the result screen right after start-up, as the
// end of a battle does; `prepare` may change the host first.
struct GameOverRun {
    // Host methods in the order they were called, each written as name and arguments.
    std::vector<std::string> calls;
    // Sound files in the order they were asked for, with "stop" standing in for a request to stop
    // the music.
    std::vector<std::string> effects;
    scenario::RunResult result;
};

// Each name in `hostWithout` is a host method to take away before the screen exists. A name that
// matches no host method is passed over silently, so a misspelt one leaves the host complete.
GameOverRun runGameOver(Scenario& s, const std::string& script,
                        const std::vector<std::string>& hostWithout = {}) {
    GameOverRun out;
    auto hooks = scenario::gameHooks();
    // The order matters: the result screen calls showAds2 without waiting for a press, so a method
    // has to be gone before the scene is created.
    hooks.onStart = [&](runner::RunnerContext& c) {
        if (!hostWithout.empty()) {
            // The bridge knows a method by class, name and signature together, so the signature is
            // looked up in the host's own list and not repeated in each test.
            auto& bridge = dynamic_cast<engine::RegistryJavaBridge&>(c.platform.javaBridge());
            for (const std::string& m : hostWithout)
                for (const auto& [name, signature] : hostActivityMethods())
                    if (name == m) bridge.unregisterMethod(kHostActivityClass, name, signature);
        }
        c.platform.scenes().replaceScene(GameOverScene::createScene().get());
    };
    hooks.onFinish = [&](runner::RunnerContext& c) {
        out.calls = c.host.calls();
        auto& audio = dynamic_cast<engine::RecordingAudio&>(c.platform.audio());
        // A music stop is put into the same list as the sounds, so a test can check where it falls
        // among them.
        for (const auto& q : audio.requests())
            out.effects.push_back(q.kind == engine::RecordingAudio::Kind::StopMusic ? "stop" : q.file);
    };
    out.result = s.runInProcess(script, hooks);
    return out;
}

} // namespace

TEST(MenuFlowScenario, GameOverWithoutNewBestHidesTheBadge) {
    Scenario s;
    s.seedChecked(SavedKeys::KEY_SCORE, 500);
    // The best is above the score of 500 and the new-best flag is not seeded, so the badge has no
    // reason to show.
    s.seedChecked(SavedKeys::KEY_BEST, 700);
    s.seedChecked(SavedKeys::KEY_TOTAL, 1200);
    s.seedChecked(SavedKeys::GOLD_NUM, 42);
    const auto run = runGameOver(s, "at 2 dump\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto frame = scenario::atFrame(s.dump(), 2);
    const auto badge = scenario::withImage(frame, "new_best_en.png");
    // The badge is expected in the tree but hidden; a screen that left it out altogether would
    // fail here.
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_FALSE(badge[0]->visible);
    // The four figures differ, so finding each text exactly once shows that no value is missing or
    // shown in another's place.
    for (const char* text : {"500", "700", "1200", "42"})
        EXPECT_EQ(scenario::withText(frame, text).size(), 1u) << text;
    EXPECT_EQ(run.calls, std::vector<std::string>{"showAds2()"});
    EXPECT_EQ(run.effects, std::vector<std::string>{"stop"}); // music stops, nothing plays
}

TEST(MenuFlowScenario, GameOverWithNewBestShowsTheBadgeUnderTheBest) {
    Scenario s;
    s.seedChecked(SavedKeys::KEY_SCORE, 900);
    s.seedChecked(SavedKeys::KEY_BEST, 900);
    s.seedChecked(SavedKeys::KEY_TOTAL, 2500);
    // The badge follows this saved flag. Score and best being equal is not what is tested here,
    // though it is why the text 900 is found twice below.
    s.seedChecked(SavedKeys::KEY_NEW_BEST, 1);
    const auto run = runGameOver(s, "at 2 dump\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto frame = scenario::atFrame(s.dump(), 2);
    const auto badge = scenario::withImage(frame, "new_best_en.png");
    const auto values = scenario::withText(frame, "900");
    ASSERT_EQ(badge.size(), 1u);
    ASSERT_EQ(values.size(), 2u); // score and best
    EXPECT_TRUE(badge[0]->visible);
    // Both labels read 900, so they are told apart by height: y grows upwards, and the best stands
    // below the score, which gives it the smaller wy.
    const DumpNode* best = values[0]->wy < values[1]->wy ? values[0] : values[1];
    // Just under the best value, right edges on the same line.
    EXPECT_NEAR(badge[0]->wy + badge[0]->h * badge[0]->sy / 2,
                best->wy - best->h * best->sy / 2 - best->sy, 0.01);
    // The position is the node's centre and the width is unscaled, so the right edge is wx + w *
    // sx / 2. The small tolerance takes up float rounding.
    EXPECT_NEAR(badge[0]->wx + badge[0]->w * badge[0]->sx / 2, best->wx + best->w * best->sx / 2, 0.01);
}

TEST(MenuFlowScenario, GameOverHidesTheBannerOnlyWhenLeaving) {
    // `hides` marks the buttons that leave the result screen; `call` is the host call the press
    // itself causes, or null when it causes none.
    struct Case { const char* press; bool hides; const char* call; };
    const Case cases[] = {
        {"btn_start_en.png", true, nullptr},     {"btn_resume_en.png", true, nullptr},
        {"btn_store_en.png", true, "showProduct()"}, {"btn_rank_en.png", false, "showRank(0,0,0,1)"},
        {"ic_share_en.png", false, "shareGame()"},   {"ic_rate_en.png", false, "rateGame()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // A new scenario for each button keeps one press's saved values out of the next run.
        Scenario s;
        const auto run = runGameOver(s, std::string("at 2 press ") + c.press + "\nat 4 quit\n");
        ASSERT_EQ(run.result.exitCode, 0);
        // Each run starts with the banner shown. The store case grows to showAds2, showProduct,
        // hideAds2; the rank case ends as showAds2, showRank(0,0,0,1), with the banner left in
        // place.
        std::vector<std::string> expected = {"showAds2()"};
        if (c.hides) expected.push_back("hideAds2()");
        if (c.call) {
            // The store shows its panel when it is created, before the banner goes.
            if (c.hides) expected.insert(expected.begin() + 1, c.call);
            else expected.push_back(c.call);
        }
        EXPECT_EQ(run.calls, expected);
        // Only the last entry is checked, because the list already holds the music stop from when
        // the screen opened.
        EXPECT_EQ(run.effects.back(), "btn_click3.mp3");
    }
}

TEST(MenuFlowScenario, HostWithoutTheBannerOnlyLogsIt) {
    Scenario s;
    // Takes showAds2 away from the host, so the screen's own call on opening finds no method.
    const auto run = runGameOver(s, "at 2 press btn_start_en.png\nat 4 quit\n", {"showAds2"});
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.count("function showAds2 was not found"), 1u);
    EXPECT_FALSE(run.result.logged("showAds2 function"));
    // The game goes on: the start button still leads to the level select.
    EXPECT_TRUE(run.result.logged("function hideAds2() was called"));
    // The banner that could not be shown leaves no call behind, yet hiding it is still asked for
    // on the way out.
    EXPECT_EQ(run.calls, std::vector<std::string>{"hideAds2()"});
}
