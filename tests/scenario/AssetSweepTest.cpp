// An install with a file lost or damaged still plays: for every file of the
// asset tree, once removed and once cut to half its length, a short tour of
// every screen runs to its end in this process, its back buttons lead home,
// and nothing crashes or hangs. Without the tree's title picture the game
// refuses to start, with one line naming the folder and the file.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EntryScene.h"
#include "GameOverScene.h"
#include "GameScene.h"
#include "LevelSelectLayer.h"
#include "RunnerTestSupport.h"
#include "ScenarioSupport.h"
#include "StoreScene.h"
#include "UpgradeScene.h"

namespace {

namespace fs = std::filesystem;

// The tour: title, level select and back; store, upgrade, back twice; a
// battle at a late mission (so the player is shot down within a few hundred
// frames) pressing fire, the shield and the specials; the result screen's
// start button and the level select's back button home again. A menu button
// must be there and lead where it says; the battle's buttons are pressed
// when they show, as a stand-in picture may make the layout odd.
enum class Screen { None, Title, Levels, Store, Upgrade, Battle, Result };

Screen screenOf(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return Screen::None;
    engine::Node* layer = scene->getChildren().front().get();
    if (dynamic_cast<EntryScene*>(layer)) return Screen::Title;
    if (dynamic_cast<LevelSelectLayer*>(layer)) return Screen::Levels;
    if (dynamic_cast<StoreScene*>(layer)) return Screen::Store;
    if (dynamic_cast<UpgradeScene*>(layer)) return Screen::Upgrade;
    if (dynamic_cast<GameScene*>(layer)) return Screen::Battle;
    if (dynamic_cast<GameOverScene*>(layer)) return Screen::Result;
    return Screen::None;
}

struct Step { const char* press; Screen leadsTo; };
constexpr Step kSteps[] = {
    {"btn_start_en.png", Screen::Levels}, {"btn_back_en.png", Screen::Title},
    {"btn_store_en.png", Screen::Store},  {"btn_upgrade_en.png", Screen::Upgrade},
    {"btn_back_en.png", Screen::Store},   {"btn_back_en.png", Screen::Title},
    {"btn_resume_en.png", Screen::Battle}, // then the battle, until it ends
    {"btn_start_en.png", Screen::Levels}, {"btn_back_en.png", Screen::Title},
};
constexpr const char* kBattleButtons[] = {"btn_fire.png", "btn_shield.png", "btn_bigfire2.png",
                                          "btn_bigfire1.png", "btn_big_fire3.png", "btn_fire.png"};
constexpr uint64_t kFrameLimit = 3000; // a battle that never ends fails the tour

class TourBot final : public frontend::Bot {
public:
    std::string failure; // empty while the tour goes as planned
    bool battled = false, done = false;
    uint64_t battleFrames = 0;
    int battlePresses = 0; // of the battle's buttons that were there
    std::string background; // the battle's, as drawn at random

    void onFrame(uint64_t frame, frontend::TouchInput& input) override {
        if (done || !failure.empty() || frame % 10 != 5) return;
        const Screen now = screenOf(engine::sceneManager().runningScene());
        if (mWaitingFor != Screen::None) {
            if (now != mWaitingFor) {
                if (++mWaited > 3) fail("pressing " + std::string(kSteps[mStep - 1].press) + " led nowhere");
                return;
            }
            mWaitingFor = Screen::None;
            mWaited = 0;
        }
        if (now == Screen::Battle) {
            auto* battle = static_cast<GameScene*>(engine::sceneManager().runningScene()->getChildren().front().get());
            if (battle->record().mBg1->shownImage()) background = battle->record().mBg1->shownImage();
            battled = true;
            battleFrames += 10;
            battlePresses += input.press(kBattleButtons[mBattlePress++ % std::size(kBattleButtons)]);
            if (mBattlePress % 7 == 0) input.drag({300, 320}, {500, 200}, 5);
            return;
        }
        if (mStep == std::size(kSteps)) {
            done = now == Screen::Title;
            if (!done) fail("the tour did not end at the title");
            return;
        }
        if (!input.press(kSteps[mStep].press)) {
            fail(std::string("no ") + kSteps[mStep].press + " to press");
            return;
        }
        mWaitingFor = kSteps[mStep++].leadsTo;
    }

private:
    void fail(const std::string& why) {
        failure = why + " (step " + std::to_string(mStep) + ")";
    }
    size_t mStep = 0;
    Screen mWaitingFor = Screen::None;
    int mWaited = 0;
    size_t mBattlePress = 0;
};

// A helicopter upgraded far enough that no special is locked.
constexpr int32_t kLevel = 5;
constexpr int32_t kMission = 150;

struct TourResult {
    int exitCode = -1;
    bool battled = false, resultShown = false, home = false;
    uint64_t battleFrames = 0;
    int battlePresses = 0;
    std::string background, failure, err;
};

TourResult tour(const std::string& assets, const platformtest::TempFolder& dir, int seed = 5) {
    // A fresh install each time (a save file of its own, with no backup beside it).
    static int tours = 0;
    const std::string save = dir.file("store-" + std::to_string(++tours) + ".txt");
    {
        engine::KeyValueStore s(save);
        for (const auto& [key, value] : {std::pair<std::string, int32_t>{"COMPLETED_MISSION_COUNT", kMission},
                                         {"level_of_0", kLevel}}) {
            s.setInt(key, value);
            s.setText(key + "_checksum", MyUtil::calChecksum(value, key));
        }
        EXPECT_TRUE(s.flush());
    }
    TourResult r;
    TourBot* bot = nullptr;
    runner::RunnerHooks hooks = scenario::gameHooks();
    hooks.makeBot = [&bot] {
        auto made = std::make_unique<TourBot>();
        bot = made.get();
        return std::unique_ptr<frontend::Bot>(std::move(made));
    };
    hooks.onFinish = [&r, &bot](runner::RunnerContext& c) {
        for (const std::string& call : c.host.calls()) r.resultShown = r.resultShown || call == "showAds2()";
        r.home = bot && bot->done;
        r.battled = bot && bot->battled;
        r.battleFrames = bot ? bot->battleFrames : 0;
        r.battlePresses = bot ? bot->battlePresses : 0;
        if (bot) r.background = bot->background;
        if (bot) r.failure = bot->failure;
        (void)c;
    };
    engine::setLogToStdout(false);
    engine::setLogSink([](const std::string&) {});
    ::testing::internal::CaptureStderr();
    r.exitCode = runner::runRunner({"--headless", "--seed", std::to_string(seed), "--lang", "en", "--save", save, "--bot",
                                    "--frames", std::to_string(kFrameLimit), "--assets", assets},
                                   hooks);
    r.err = ::testing::internal::GetCapturedStderr();
    engine::setLogSink(nullptr);
    engine::setLogToStdout(true);
    return r;
}

// The asset files, relative to the tree, in a fixed order.
std::vector<std::string> assetFiles(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AssetSweep, TheWholeTreeTourHomeThroughEveryScreen) {
    platformtest::TempFolder dir;
    const TourResult r = tour(ROTORFALL_ASSET_DIR, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.failure, "");
    EXPECT_TRUE(r.battled);
    EXPECT_TRUE(r.resultShown) << "the battle must end within the tour";
    // A battle of a few hundred frames, every button of it pressed.
    EXPECT_GE(r.battleFrames, 200u);
    EXPECT_LE(r.battleFrames, 1500u);
    EXPECT_GE(r.battlePresses, static_cast<int>(std::size(kBattleButtons)));
    EXPECT_TRUE(r.home);
    EXPECT_EQ(r.err.find("missing asset"), std::string::npos) << r.err;
}

// The files are shared out among a few tests so that ctest runs them side
// by side; each has its own copy of the tree.
constexpr int kShards = 8;
class AssetSweep : public ::testing::TestWithParam<int> {};

TEST_P(AssetSweep, EveryFileRemovedOrCutInHalfStillTourHome) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    const std::vector<std::string> files = assetFiles(tree);
    ASSERT_GT(files.size(), 400u);
    for (size_t i = static_cast<size_t>(GetParam()); i < files.size(); i += kShards) {
        const std::string path = tree + "/" + files[i];
        const std::string whole = platformtest::readFile(path);
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(files[i] + (cut ? " cut to half" : " removed"));
            if (cut) platformtest::writeFile(path, whole.substr(0, whole.size() / 2));
            else fs::remove(path);
            const TourResult r = tour(tree, dir);
            if (files[i] == "bg1.png") {
                // Every screen takes its scale from it: no start at all.
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_NE(r.err.find("rotorfall: no asset tree at " + tree + " (bg1.png"), std::string::npos)
                    << r.err;
                EXPECT_FALSE(r.battled);
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.err;
                EXPECT_TRUE(r.battled && r.resultShown && r.home)
                    << r.failure << "; battle " << r.battled << ", result " << r.resultShown << ", home " << r.home
                    << "\n" << r.err;
            }
            platformtest::writeFile(path, whole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, AssetSweep, ::testing::Range(0, kShards));

// The battle draws its background at random: without both of the two it may
// draw besides "bg1.png", every one of them is met, and each battle plays.
TEST(AssetSweep, EveryBattleBackgroundMayBeMissing) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    fs::remove(tree + "/bg3.jpg");
    fs::remove(tree + "/bg4.jpg");
    std::set<std::string> seen;
    for (int seed = 1; seed <= 12 && seen.size() < 3; ++seed) {
        const TourResult r = tour(tree, dir, seed);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.battled && r.resultShown && r.home) << "seed " << seed << ": " << r.failure;
        seen.insert(r.background);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"bg1.png", "bg3.jpg", "bg4.jpg"}));
}

// What a screen with a lost picture shows: the placeholder, 64 x 64 points
// before scaling, where the picture would be, and everything else as usual.
TEST(AssetSweep, ALostPictureShowsAsAPlaceholderAmongTheRest) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    for (const char* lost : {"entry_icon3.png", "btn_fire.png", "level_data_en.png"}) fs::remove(tree + "/" + lost);
    platformtest::writeFile(dir.file("s.txt"),
                            "at 2 dump\nat 5 press btn_store_en.png\nat 8 dump\nat 10 press btn_back_en.png\n"
                            "at 15 press btn_resume_en.png\nat 20 dump\n");
    const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--lang", "en", "--save",
                                             dir.file("st.txt"), "--script", dir.file("s.txt"), "--dump-file",
                                             dir.file("d.jsonl"), "--assets", tree});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "missing asset: entry_icon3.png\nmissing asset: level_data_en.png\n"
                     "missing asset: btn_fire.png\n");
    const auto nodes = scenario::parseDump(platformtest::readFile(dir.file("d.jsonl")));
    struct Seen { uint64_t frame; const char* image; const char* others; };
    for (const Seen& c : {Seen{2, "entry_icon3.png", "btn_start_en.png"}, Seen{8, "level_data_en.png", "btn_back_en.png"},
                          Seen{20, "btn_fire.png", "btn_shield.png"}}) {
        const auto shown = scenario::atFrame(nodes, c.frame);
        // A button and the sprite of its look both name the picture.
        const auto lost = scenario::withImage(shown, c.image);
        ASSERT_FALSE(lost.empty()) << c.image;
        for (const scenario::DumpNode* n : lost) {
            EXPECT_EQ(n->w, 64) << c.image;
            EXPECT_EQ(n->h, 64) << c.image;
            EXPECT_TRUE(n->visible);
        }
        EXPECT_FALSE(scenario::withImage(shown, c.others).empty()) << c.others;
    }
}

// The programs' own check, spawned as a player would meet it.
TEST(AssetSweep, WithoutATreeTheRunnerStopsBeforeTheFirstFrame) {
    platformtest::TempFolder dir;
    fs::create_directories(dir.file("empty"));
    fs::create_directories(dir.file("other"));
    platformtest::writeFile(dir.file("other/readme.txt"), "not the game's\n");
    struct Case { std::string folder, says; };
    const Case cases[] = {
        {dir.file("absent"), "(no such folder; it needs bg1.png)"},
        {dir.file("empty"), "(the folder is empty; it needs bg1.png)"},
        {dir.file("other"), "(bg1.png is missing)"},
    };
    for (const Case& c : cases) {
        const runnertest::RunResult r = runnertest::runRotorfall(
            {"--headless", "--seed", "1", "--save", dir.file("s.txt"), "--assets", c.folder});
        EXPECT_EQ(r.exitCode, 1) << c.folder;
        EXPECT_EQ(r.err, "rotorfall: no asset tree at " + c.folder + " " + c.says + "\n");
        EXPECT_EQ(r.out, "") << "no frame ran";
    }
    // The window checks the same before it opens (where this build has one).
    const runnertest::RunResult window =
        runnertest::runRotorfall({"--seed", "1", "--save", dir.file("s.txt"), "--assets", dir.file("empty")});
    EXPECT_EQ(window.exitCode, 1);
    if (window.err.find("this build has no window") == std::string::npos) {
        EXPECT_EQ(window.err, "rotorfall: no asset tree at " + dir.file("empty") +
                                  " (the folder is empty; it needs bg1.png)\n");
    }
}

} // namespace
