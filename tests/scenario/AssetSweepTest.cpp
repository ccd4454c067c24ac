// An install with a file lost or damaged still plays: for every file of the
// asset tree, once removed and once cut to half its length, a short tour of
// every screen runs to its end in this process, its back buttons lead home,
// and nothing crashes or hangs. Without the tree's title picture the game
// refuses to start, with one line naming the folder and the file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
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
// by side; each has its own copy of the tree. A sanitizer build, where a
// tour takes twenty times as long, damages ROTORFALL_SWEEP_GROUP files at once
// for each tour: every file is still removed and cut under the sanitizers
// and read by its own loader, and each tour still has to lead home. A group
// never holds two files of one name (a sheet and its picture, a font and its
// pages), so that no damage hides another's; bg1.png, without which the
// game does not start, is always damaged alone.
#ifndef ROTORFALL_SWEEP_GROUP
#define ROTORFALL_SWEEP_GROUP 1
#endif
constexpr int kShards = 8;
constexpr size_t kGroup = ROTORFALL_SWEEP_GROUP;
class AssetSweep : public ::testing::TestWithParam<int> {};

// The shard's files in tours of up to kGroup files each.
std::vector<std::vector<std::string>> toursOf(const std::vector<std::string>& files, size_t shard) {
    std::vector<std::vector<std::string>> tours;
    std::vector<std::string> open; // the group being filled
    std::set<std::string> stems;
    auto close = [&] {
        if (!open.empty()) tours.push_back(std::move(open));
        open.clear();
        stems.clear();
    };
    for (size_t i = shard; i < files.size(); i += kShards) {
        const std::string stem = fs::path(files[i]).replace_extension().string();
        if (files[i] == "bg1.png") {
            tours.push_back({files[i]});
            continue;
        }
        if (open.size() == kGroup || stems.count(stem)) close();
        open.push_back(files[i]);
        stems.insert(stem);
    }
    close();
    return tours;
}

TEST_P(AssetSweep, EveryFileRemovedOrCutInHalfStillTourHome) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    const std::vector<std::string> files = assetFiles(tree);
    ASSERT_GT(files.size(), 400u);
    for (const std::vector<std::string>& group : toursOf(files, static_cast<size_t>(GetParam()))) {
        std::string names;
        std::vector<std::string> wholes;
        for (const std::string& file : group) {
            names += (names.empty() ? "" : ", ") + file;
            wholes.push_back(platformtest::readFile(tree + "/" + file));
        }
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(names + (cut ? " cut to half" : " removed"));
            for (size_t k = 0; k < group.size(); ++k) {
                const std::string path = tree + "/" + group[k];
                if (cut) platformtest::writeFile(path, wholes[k].substr(0, wholes[k].size() / 2));
                else fs::remove(path);
            }
            const TourResult r = tour(tree, dir);
            if (group.front() == "bg1.png") {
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
            for (size_t k = 0; k < group.size(); ++k) platformtest::writeFile(tree + "/" + group[k], wholes[k]);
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

// The size the asset generator meant a picture to have, from its manifest.
std::pair<int, int> intendedSize(const std::string& name) {
    const std::string text = platformtest::readFile(std::string(ROTORFALL_ASSET_DIR) + "/manifest.txt");
    const size_t at = text.find("\n" + name + "\t");
    if (at == std::string::npos) return {0, 0};
    int w = 0, h = 0;
    std::sscanf(text.c_str() + at + 1 + name.size() + 1, "%d\t%d", &w, &h);
    return {w, h};
}

struct Dumped {
    runnertest::RunResult run;
    std::vector<scenario::DumpNode> nodes;
};

Dumped dumpRun(const platformtest::TempFolder& dir, const std::string& tree, const std::string& script,
               const std::string& seed = "1") {
    static int runs = 0;
    const std::string tag = std::to_string(++runs);
    platformtest::writeFile(dir.file("s" + tag + ".txt"), script);
    Dumped d;
    d.run = runnertest::runRotorfall({"--headless", "--seed", seed, "--lang", "en", "--save",
                                      dir.file("st" + tag + ".txt"), "--script", dir.file("s" + tag + ".txt"),
                                      "--dump-file", dir.file("d" + tag + ".jsonl"), "--assets", tree});
    d.nodes = scenario::parseDump(platformtest::readFile(dir.file("d" + tag + ".jsonl")));
    return d;
}

// What a screen with a lost picture shows: the placeholder where the picture
// would be, at the size the manifest gives it (64 x 64 in a tree without a
// manifest), before scaling, and everything else as usual.
TEST(AssetSweep, ALostPictureShowsAsAPlaceholderAmongTheRest) {
    for (const bool withManifest : {true, false}) {
        SCOPED_TRACE(withManifest ? "with the manifest" : "without a manifest");
        platformtest::TempFolder dir;
        const std::string tree = dir.file("assets");
        fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
        for (const char* lost : {"entry_icon3.png", "btn_fire.png", "level_data_en.png"}) fs::remove(tree + "/" + lost);
        if (!withManifest) fs::remove(tree + "/manifest.txt");
        const Dumped d = dumpRun(dir, tree,
                                 "at 2 dump\nat 5 press btn_store_en.png\nat 8 dump\nat 10 press btn_back_en.png\n"
                                 "at 15 press btn_resume_en.png\nat 20 dump\n");
        EXPECT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_EQ(d.run.err, "missing asset: entry_icon3.png\nmissing asset: level_data_en.png\n"
                             "missing asset: btn_fire.png\n");
        struct Seen { uint64_t frame; const char* image; const char* others; };
        for (const Seen& c : {Seen{2, "entry_icon3.png", "btn_start_en.png"},
                              Seen{8, "level_data_en.png", "btn_back_en.png"}, Seen{20, "btn_fire.png", "btn_shield.png"}}) {
            const auto shown = scenario::atFrame(d.nodes, c.frame);
            const auto [w, h] = withManifest ? intendedSize(c.image) : std::pair<int, int>{64, 64};
            ASSERT_GT(w, 0) << c.image << " is not in the manifest";
            // A button and the sprite of its look both name the picture.
            const auto lost = scenario::withImage(shown, c.image);
            ASSERT_FALSE(lost.empty()) << c.image;
            for (const scenario::DumpNode* n : lost) {
                EXPECT_EQ(n->w, w) << c.image;
                EXPECT_EQ(n->h, h) << c.image;
                EXPECT_TRUE(n->visible);
            }
            EXPECT_FALSE(scenario::withImage(shown, c.others).empty()) << c.others;
        }
    }
}

// Where and how large the nodes showing `image` are drawn.
std::vector<std::string> placesOf(const std::vector<scenario::DumpNode>& shown, const std::string& image) {
    std::vector<std::string> out;
    for (const scenario::DumpNode* n : scenario::withImage(shown, image)) {
        char line[160];
        std::snprintf(line, sizeof line, "%s at (%.2f, %.2f) %.2f x %.2f scaled %.4f", image.c_str(), n->wx, n->wy, n->w,
                      n->h, n->sx);
        out.push_back(line);
    }
    return out;
}

// Whole pictures of the wrong size (a background where a button should be, a
// tiny picture for another): each stands in at its intended size with one line
// saying what it is, the title lays out as with the right files, and every
// button still leads where it says.
TEST(AssetSweep, PicturesOfTheWrongSizeStandInAtTheSizeTheyShouldHave) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    const char* small = "bullet_boom_06.png";
    const struct { const char* file; const char* from; } swaps[] = {
        {"btn_start_en.png", "bg1.png"}, {"btn_store_en.png", "bg1.png"},
        {"btn_resume_en.png", "bg1.png"}, {"btn_rank_en.png", small},
    };
    std::string lines;
    for (const auto& s : swaps) {
        fs::copy_file(tree + "/" + s.from, tree + "/" + s.file, fs::copy_options::overwrite_existing);
        const auto [w, h] = intendedSize(s.file);
        const auto [fw, fh] = intendedSize(s.from);
        ASSERT_NE(std::make_pair(w, h), std::make_pair(fw, fh)) << s.file;
        lines += std::string("missing asset: ") + s.file + " (is " + std::to_string(fw) + " \u00d7 " +
                 std::to_string(fh) + ", expected " + std::to_string(w) + " \u00d7 " + std::to_string(h) + ")\n";
    }
    const Dumped whole = dumpRun(dir, ROTORFALL_ASSET_DIR, "at 2 dump\n");
    const Dumped swapped = dumpRun(dir, tree, "at 2 dump\n");
    EXPECT_EQ(swapped.run.exitCode, 0) << swapped.run.err;
    std::string err = swapped.run.err;
    for (const auto& s : swaps) { // one line each, in the order the title asks for them
        const size_t at = err.find(std::string("missing asset: ") + s.file + " (");
        ASSERT_NE(at, std::string::npos) << swapped.run.err;
        EXPECT_NE(lines.find(err.substr(at, err.find('\n', at) + 1 - at)), std::string::npos) << swapped.run.err;
    }
    EXPECT_EQ(err.size(), lines.size()) << err;
    for (const auto& s : swaps)
        EXPECT_EQ(placesOf(scenario::atFrame(swapped.nodes, 2), s.file), placesOf(scenario::atFrame(whole.nodes, 2), s.file));
    const TourResult r = tour(tree, dir);
    EXPECT_EQ(r.failure, "");
    EXPECT_TRUE(r.battled && r.resultShown && r.home);
}

// The game's face damaged in the tree, or gone: one line in the pictures'
// form, and every label of the title and the store the same text at the same
// size and place as with the whole face (the engine's own face is that face).
TEST(AssetSweep, TheGamesFaceNotAsTheManifestListsItIsOneLineAndEveryLabelStays) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    const std::string face = "fonts/Marker Felt.ttf";
    const std::string path = tree + "/" + face;
    const std::string whole = platformtest::readFile(path);
    const std::string damaged = " (damaged (its checksum is not the manifest's))";
    std::string changed = whole;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x20);
    struct Case { const char* what; std::string bytes; bool folder; std::string says; };
    const Case cases[] = {
        {"lost", "", false, ""},
        {"cut in half", whole.substr(0, whole.size() / 2), false, damaged},
        {"one byte changed", changed, false, damaged},
        {"a folder in its place", "", true, ""},
    };
    const std::string script = "at 2 dump\nat 5 press btn_store_en.png\nat 8 dump\n";
    const auto labels = [](const Dumped& d) {
        std::vector<std::string> out;
        for (const uint64_t frame : {2u, 8u})
            for (const scenario::DumpNode& n : scenario::atFrame(d.nodes, frame)) {
                if (!n.text || n.text->empty()) continue;
                char line[200];
                std::snprintf(line, sizeof line, "%llu %s at (%.2f, %.2f) %.2f x %.2f",
                              static_cast<unsigned long long>(frame), n.text->c_str(), n.wx, n.wy, n.w, n.h);
                out.push_back(line);
            }
        return out;
    };
    const Dumped intact = dumpRun(dir, tree, script);
    ASSERT_EQ(intact.run.err, "");
    const std::vector<std::string> expected = labels(intact);
    ASSERT_GE(expected.size(), 2u) << "the title's and the store's labels";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        if (c.folder) fs::create_directory(path);
        else if (!c.bytes.empty()) platformtest::writeFile(path, c.bytes);
        const Dumped d = dumpRun(dir, tree, script);
        EXPECT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_EQ(d.run.err, "missing asset: " + face + c.says + "\n");
        EXPECT_EQ(labels(d), expected);
        fs::remove_all(path);
        platformtest::writeFile(path, whole);
    }
}

// A frame sheet that cannot be read is one line, not one more per frame the
// level select then asks for; its buttons are still there to press.
TEST(AssetSweep, ADamagedFrameSheetIsOneLine) {
    platformtest::TempFolder dir;
    const std::string tree = dir.file("assets");
    fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
    const std::string sheet = tree + "/res/startUI.plist";
    const std::string whole = platformtest::readFile(sheet);
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("not a sheet")}) {
        platformtest::writeFile(sheet, damaged);
        const Dumped d = dumpRun(dir, tree, "at 3 press btn_start_en.png\nat 10 dump\nat 12 press btn_back_en.png\n");
        EXPECT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_EQ(std::count(d.run.err.begin(), d.run.err.end(), '\n'), 1) << d.run.err;
        EXPECT_EQ(d.run.err.rfind("missing asset: res/startUI.plist (", 0), 0u) << d.run.err;
        EXPECT_FALSE(scenario::withImage(scenario::atFrame(d.nodes, 10), "btn_back_en.png").empty());
    }
}

// A battle whose background is lost keeps the scale it has with the file:
// its HUD and buttons are where they are with the background present.
TEST(AssetSweep, ABattleWithoutItsBackgroundPlaysAtTheNormalScale) {
    platformtest::TempFolder dir;
    const std::string script = "at 3 press btn_resume_en.png\nat 12 dump\nat 60 press btn_fire.png\nat 90 dump\n";
    for (const char* lost : {"bg3.jpg", "bg4.jpg"}) {
        SCOPED_TRACE(lost);
        const std::string tree = dir.file(std::string("assets-") + lost);
        fs::copy(ROTORFALL_ASSET_DIR, tree, fs::copy_options::recursive);
        fs::remove(tree + "/" + lost);
        // A seed whose battle draws that background.
        Dumped whole;
        std::string seed;
        for (int s = 1; s <= 20 && seed.empty(); ++s) {
            whole = dumpRun(dir, ROTORFALL_ASSET_DIR, script, std::to_string(s));
            if (!placesOf(scenario::atFrame(whole.nodes, 12), lost).empty()) seed = std::to_string(s);
        }
        ASSERT_FALSE(seed.empty()) << "no battle drew " << lost;
        const Dumped without = dumpRun(dir, tree, script, seed);
        EXPECT_EQ(without.run.exitCode, 0) << without.run.err;
        EXPECT_EQ(without.run.err, std::string("missing asset: ") + lost + "\n");
        for (const uint64_t frame : {12u, 90u})
            for (const char* hud : {lost, "btn_fire.png", "btn_shield.png", "btn_lock.png", "btn_bigfire2.png",
                                    "ic_gold.png", "ic_bullet.png", "btn_shield_cd.png"}) {
                const auto expected = placesOf(scenario::atFrame(whole.nodes, frame), hud);
                EXPECT_FALSE(expected.empty()) << hud;
                EXPECT_EQ(placesOf(scenario::atFrame(without.nodes, frame), hud), expected) << "frame " << frame;
            }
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
