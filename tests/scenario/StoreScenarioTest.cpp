// The hangar store and the upgrade screen, played through the runner.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SavedKeys.h"
#include "ScenarioSupport.h"

using scenario::DumpNode;
using scenario::Scenario;

namespace {

// The one node of a frame showing `image`: the button when a button shows it
// (its looks are sprites showing the same picture), else the sprite.
const DumpNode& only(const std::vector<DumpNode>& frame, const std::string& image) {
    // Hidden nodes are kept in the search, which lets a test ask whether a button is invisible
    // rather than absent.
    auto found = scenario::withImage(frame, image);
    std::vector<const DumpNode*> buttons;
    for (const DumpNode* n : found)
        if (n->kind == "menu-item") buttons.push_back(n);
    if (!buttons.empty()) found = buttons;
    if (found.size() != 1) {
        // A wrong count is recorded as a failure, then an empty node is returned so that the test
        // can go on. It is static because the caller gets a reference.
        ADD_FAILURE() << found.size() << " nodes show " << image;
        static const DumpNode none;
        return none;
    }
    // The node belongs to the frame passed in, so that frame must outlive the reference.
    return *found[0];
}

// The visible label showing `text`, if exactly one.
bool shows(const std::vector<DumpNode>& frame, const std::string& text) {
    // Hidden labels with the same text add 0, so they don't disturb the count; two visible ones
    // make the answer false.
    int visible = 0;
    for (const DumpNode* n : scenario::withText(frame, text)) visible += n->visible;
    return visible == 1;
}

// For texts that rightly stand more than once, such as a price equal to the balance.
size_t visibleCount(const std::vector<DumpNode>& frame, const std::string& text) {
    size_t n = 0;
    for (const DumpNode* d : scenario::withText(frame, text)) n += d->visible;
    return n;
}

using Rows = std::vector<std::string>;

// The texts on the eight stats rows beside `panel`, top to bottom: row k is
// the visible label centred 14 + 32.5 k points (at the scale) below the top
// of `top` with its right edge 45 points right of the panel's; "?" where no
// label or more than one stands.
Rows rowTexts(const std::vector<DumpNode>& frame, const std::string& panel, const std::string& top) {
    // `panel` gives the scale and the right edge, `top` the upper edge. They differ for the
    // next-level panel of the upgrade screen, whose rows are measured from the top of the
    // current-level panel.
    const DumpNode& p = only(frame, panel);
    const DumpNode& t = only(frame, top);
    const double s = p.sy;
    // wx and wy are centres and y grows upwards, so half the scaled height is added to reach the
    // top. At scale 1 the rows lie 14, 46.5, 79 and so on down to 241.5 points below it.
    const double T = t.wy + t.h * t.sy / 2, R = p.wx + p.w * p.sx / 2 + 45 * s;
    Rows rows(8, "?");
    for (int k = 0; k < 8; ++k) {
        int found = 0;
        for (const DumpNode& n : frame) {
            if (!n.text || !n.visible) continue;
            // Compares right edges and not centres, because the texts differ in width while their
            // right edges line up. Half a point of slack absorbs rounding.
            if (std::abs(n.wy - (T - 14 * s - k * 32.5 * s)) < 0.5 && std::abs(n.wx + n.w * n.sx / 2 - R) < 0.5) {
                rows[static_cast<size_t>(k)] = *n.text;
                ++found;
            }
        }
        // A second match has overwritten the first by now, so the row is marked unknown instead of
        // showing whichever came last.
        if (found != 1) rows[static_cast<size_t>(k)] = "?";
    }
    return rows;
}

// The one kind picture on show (the store caches all sixteen).
std::string previewImage(const std::vector<DumpNode>& frame) {
    static const char* const samples[16] = {
        "man_white_sample.png", "man_green_sample.png", "man_red_sample.png", "man_yellow_sample.png",
        "man_silver_big_sample.png", "man_red_big_sample.png", "man_big_yellow_sample.png",
        "man_heli_black_sample.png", "man_heli_smart_green_icon.png", "man_heli_smart_orange_icon.png",
        "man_heli_smart_blue_icon.png", "man_orange_sample.png", "man_snake_sample.png", "man_hema_sample.png",
        "car1_5_sample.png", "car2_1_sample.png"};
    // Visibility is what singles out the picture, as the cached ones are in the dump too. The
    // match is by file name, so the order of the table doesn't affect the result.
    std::vector<std::string> shown;
    for (const DumpNode& n : frame)
        if (n.image && n.visible)
            for (const char* sample : samples)
                if (*n.image == sample) shown.push_back(sample);
    if (shown.size() != 1) {
        ADD_FAILURE() << shown.size() << " kind pictures on show";
        return "";
    }
    return shown[0];
}

// Writes `line` at evenly spaced frames: from 3 with count 4 gives frames 3, 5, 7 and 9. A command
// appended after it must not have an earlier frame, or the script is refused.
std::string repeat(const std::string& line, int from, int count, int step = 2) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "at " + std::to_string(from + i * step) + " " + line + "\n";
    return script;
}

// Effects played during an in-process run.
struct Played {
    std::vector<std::string> effects;
    // The hook captures this object, so it must outlive the run. It replaces any onFinish that
    // gameHooks set and keeps the other hooks. Effects are appended without clearing, so use a new
    // object for each run. The cast throws if the platform's audio is not the recording one.
    runner::RunnerHooks hooks() {
        auto h = scenario::gameHooks();
        h.onFinish = [this](runner::RunnerContext& c) {
            for (const auto& q : dynamic_cast<engine::RecordingAudio&>(c.platform.audio()).requests())
                if (q.kind == engine::RecordingAudio::Kind::Effect) effects.push_back(q.file);
        };
        return h;
    }
};

// Takes up frame 1, so what follows must start no earlier. It is a plain pointer, hence the
// std::string around it wherever a literal is added.
const char* const kOpenStore = "at 1 press btn_store_en.png\n";

} // namespace

TEST(StoreScenario, FreshInstallOpensOnTheFlownKind) {
    Scenario s;
    const auto r = s.run(std::string(kOpenStore) + "at 3 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("function showProduct() was called"));
    const auto frame = scenario::atFrame(s.dump(), 3);
    // The kind on show is owned and flown already, so there is nothing to buy or select, and being
    // the first it has no arrow back.
    EXPECT_FALSE(only(frame, "btn_buy_en.png").visible);
    EXPECT_FALSE(only(frame, "btn_select_en.png").visible);
    EXPECT_TRUE(only(frame, "btn_upgrade_en.png").visible);
    EXPECT_FALSE(only(frame, "last.png").visible);
    EXPECT_TRUE(only(frame, "next.png").visible);
    EXPECT_EQ(previewImage(frame), "man_white_sample.png");
    // Level 1 of the stats table: power 1, 150 missiles, 2 a volley, armor 6,
    // shield 225 frames, cool-down 4500 frames.
    EXPECT_EQ(rowTexts(frame, "level_data_en.png", "level_data_en.png"),
              (Rows{"1", "1", "150", "2", "6", "3.75 sec", "75 sec", "1"}));
    // The price of kind 0 ("0") is hidden; the balance "0" is the one shown.
    EXPECT_TRUE(shows(frame, "0"));
    // Counts hidden labels as well: the price and the balance.
    EXPECT_EQ(scenario::withText(frame, "0").size(), 2u);
    // The refresh flag of a fresh install is spent on the first frame.
    EXPECT_EQ(s.savedInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 0);
    // Shows that the 0 was written and is not merely the value read for a missing key.
    EXPECT_TRUE(s.saved().hasKey(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH));
}

TEST(StoreScenario, BuyingWithExactlyThePriceSucceeds) {
    Scenario s;
    // Exactly the price of kind 1, which one press of the next arrow brings up; the balance must
    // end at 0, not be refused.
    s.seedChecked(SavedKeys::GOLD_NUM, 500);
    Played played;
    const auto r = s.runInProcess(
        std::string(kOpenStore) + "at 3 press next.png\nat 5 press btn_buy_en.png\nat 7 dump\n",
        played.hooks());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.logged("buy"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 0));
    // An owned kind is stored as "#", its number and a comma. The marks on both sides keep "#1,"
    // from being found inside "#15,".
    EXPECT_EQ(s.savedText(SavedKeys::OWN_HELI), "#1,");
    EXPECT_TRUE(s.savedChecked(SavedKeys::SELECT_HELI, 1));
    // back() on an empty vector is undefined, so the test stops here if nothing was played.
    ASSERT_FALSE(played.effects.empty());
    EXPECT_EQ(played.effects.back(), "buy.mp3");
    const auto frame = scenario::atFrame(s.dump(), 7);
    EXPECT_FALSE(only(frame, "btn_buy_en.png").visible);
    EXPECT_FALSE(only(frame, "btn_select_en.png").visible);
    EXPECT_TRUE(only(frame, "btn_upgrade_en.png").visible);
    EXPECT_FALSE(shows(frame, "Not enough crystal."));
}

TEST(StoreScenario, BuyingWithOneCrystalShortStoresNothing) {
    Scenario s;
    s.seedChecked(SavedKeys::GOLD_NUM, 499);
    Played played;
    const auto r = s.runInProcess(
        std::string(kOpenStore) + "at 3 press next.png\nat 5 press btn_buy_en.png\nat 7 dump\n",
        played.hooks());
    ASSERT_EQ(r.exitCode, 0);
    const auto frame = scenario::atFrame(s.dump(), 7);
    EXPECT_TRUE(shows(frame, "Not enough crystal."));
    EXPECT_TRUE(only(frame, "btn_buy_en.png").visible);
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 499));
    // The key must be absent, not just empty: a refused purchase doesn't touch the list of owned
    // kinds.
    EXPECT_FALSE(s.saved().hasKey(SavedKeys::OWN_HELI));
    EXPECT_TRUE(s.savedChecked(SavedKeys::SELECT_HELI, 0));
    // The failed purchase is silent: the last sound is the arrow's click.
    EXPECT_EQ(played.effects, std::vector<std::string>({"btn_click3.mp3", "btn_click3.mp3"}));
}

TEST(StoreScenario, AKindNotYetUpgradedShowsItsDefaultLevelsStats) {
    Scenario s;
    // Four presses in frames 3 to 9 lead from kind 0 to kind 4. The times on its rows are frames
    // divided by 60: 270 frames read 4.50 sec and 3600 read 60 sec.
    const auto r = s.run(std::string(kOpenStore) + repeat("press next.png", 3, 4) + "at 12 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto frame = scenario::atFrame(s.dump(), 12);
    // Kind 4's default level 3, shown as 4: power 1, 300 missiles, 3 a volley,
    // armor 22, shield 270 frames, cool-down 3600 frames; its price 5000.
    EXPECT_EQ(rowTexts(frame, "level_data_en.png", "level_data_en.png"),
              (Rows{"4", "1", "300", "3", "22", "4.50 sec", "60 sec", "4"}));
    EXPECT_TRUE(shows(frame, "5000"));
    EXPECT_TRUE(only(frame, "btn_buy_en.png").visible);
    EXPECT_FALSE(only(frame, "btn_upgrade_en.png").visible);
    EXPECT_EQ(previewImage(frame), "man_silver_big_sample.png");
}

TEST(StoreScenario, TheTopLevelHidesUpgradeOnlyForAnUnselectedKind) {
    {
        SCOPED_TRACE("owned, not selected, level 39");
        Scenario s;
        s.seedText(SavedKeys::OWN_HELI, "#2,");
        // Levels are stored from 0 and shown from 1, so 39 is the top level, 40.
        s.seedChecked(SavedKeys::levelOf(2), 39);
        const auto r = s.run(std::string(kOpenStore) + repeat("press next.png", 3, 2) + "at 8 dump\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto frame = scenario::atFrame(s.dump(), 8);
        EXPECT_TRUE(only(frame, "btn_select_en.png").visible);
        EXPECT_FALSE(only(frame, "btn_upgrade_en.png").visible);
        // The level stands on both the first and the last stats row, hence two labels.
        EXPECT_EQ(scenario::withText(frame, "40").size(), 2u);
    }
    {
        SCOPED_TRACE("selected, level 39");
        Scenario s;
        s.seedText(SavedKeys::OWN_HELI, "#2,");
        // With kind 2 selected the store opens on it, so this script needs no paging. The upgrade
        // button stays here even at the top level.
        s.seedChecked(SavedKeys::SELECT_HELI, 2);
        s.seedChecked(SavedKeys::levelOf(2), 39);
        const auto r = s.run(std::string(kOpenStore) + "at 3 dump\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto frame = scenario::atFrame(s.dump(), 3);
        EXPECT_TRUE(only(frame, "btn_upgrade_en.png").visible);
        EXPECT_FALSE(only(frame, "btn_select_en.png").visible);
    }
}

TEST(StoreScenario, PagingStopsAtTheLastKindWithoutASound) {
    Scenario s;
    Played played;
    // Fifteen presses in frames 3 to 31 go from kind 0 to kind 15, the last one, where the next
    // arrow disappears.
    const auto r = s.runInProcess(std::string(kOpenStore) + repeat("press next.png", 3, 15) + "at 40 dump\n",
                                  played.hooks());
    ASSERT_EQ(r.exitCode, 0);
    const auto frame = scenario::atFrame(s.dump(), 40);
    EXPECT_FALSE(only(frame, "next.png").visible);
    EXPECT_TRUE(only(frame, "last.png").visible);
    EXPECT_EQ(played.effects.size(), 16u); // the store button and 15 arrows
}

TEST(StoreScenario, AGrantWhileTheStoreIsOpenShowsInTheNextFrame) {
    Scenario s;
    // The dump of the grant's own frame still has the old balance; the frame after it has the new
    // one.
    const auto r = s.run(std::string(kOpenStore) + "at 5 grant-gold\nat 5 dump\nat 6 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.logged("i am called."));
    const auto dump = s.dump();
    EXPECT_TRUE(shows(scenario::atFrame(dump, 5), "0"));
    EXPECT_TRUE(shows(scenario::atFrame(dump, 6), "1000000"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 1000000));
    EXPECT_EQ(s.savedInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 0);
}

TEST(StoreScenario, BackHidesTheProductPanelAndReturnsToTheTitle) {
    Scenario s;
    const auto r = s.run(std::string(kOpenStore) + "at 3 press btn_back_en.png\nat 5 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const long back = r.indexOf("BACK"), hidden = r.indexOf("function hideProduct() was called");
    // Once BACK is known to be at 0 or later, a negative index for the other line fails the
    // comparison below as well.
    ASSERT_GE(back, 0);
    EXPECT_LT(back, hidden);
    EXPECT_TRUE(only(scenario::atFrame(s.dump(), 5), "btn_start_en.png").visible);
}

// --- Upgrade ------------------------------------------------------------------

TEST(UpgradeScenario, UpgradingWithExactlyThePriceMovesToTheNextLevel) {
    Scenario s;
    s.seedChecked(SavedKeys::GOLD_NUM, 1000);
    Played played;
    // The two presses name the same picture on different screens: the one in frame 3 opens the
    // upgrade screen from the store, the one in frame 6 pays for the level.
    const auto r = s.runInProcess(std::string(kOpenStore) +
                                      "at 3 press btn_upgrade_en.png\nat 5 dump\n"
                                      "at 6 press btn_upgrade_en.png\nat 7 dump\n",
                                  played.hooks());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.logged("function hideProduct() was called"));
    EXPECT_TRUE(s.savedChecked(SavedKeys::UPGRADE_HELI_INDEX, 0));
    const auto dump = s.dump();
    const auto before = scenario::atFrame(dump, 5), after = scenario::atFrame(dump, 7);
    EXPECT_EQ(visibleCount(before, "1000"), 2u); // the price and the balance
    // Levels 1, 2 and 3 of the stats table.
    const Rows level1{"1", "1", "150", "2", "6", "3.75 sec", "75 sec", "1"};
    const Rows level2{"2", "1", "200", "2", "10", "4.00 sec", "70 sec", "2"};
    const Rows level3{"3", "1", "250", "3", "18", "4.25 sec", "65 sec", "3"};
    const char* const current = "level_data_current_en.png";
    const char* const next = "level_data_next_en.png";
    EXPECT_EQ(rowTexts(before, current, current), level1);
    // The next panel's rows are measured from the top of the current panel. After the upgrade both
    // panels move on by one level, so level 2 passes from the right-hand comparison to the current
    // one.
    EXPECT_EQ(rowTexts(before, next, current), level2);
    EXPECT_EQ(visibleCount(after, "3000"), 1u);
    EXPECT_EQ(rowTexts(after, current, current), level2);
    EXPECT_EQ(rowTexts(after, next, current), level3);
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 0));
    // Stored level 1 is the level shown as 2.
    EXPECT_TRUE(s.savedChecked(SavedKeys::levelOf(0), 1));
    EXPECT_EQ(played.effects.back(), "upgrade.mp3");
}

TEST(UpgradeScenario, NotEnoughCrystalsChangesNothing) {
    Scenario s;
    // One short of the 1000 the next level costs.
    s.seedChecked(SavedKeys::GOLD_NUM, 999);
    Played played;
    const auto r = s.runInProcess(std::string(kOpenStore) +
                                      "at 3 press btn_upgrade_en.png\nat 5 press btn_upgrade_en.png\n"
                                      "at 7 dump\n",
                                  played.hooks());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(shows(scenario::atFrame(s.dump(), 7), "Not enough crystal."));
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 999));
    // The two clicks come from opening the store and the upgrade screen; the refused upgrade adds
    // no sound.
    EXPECT_EQ(played.effects, std::vector<std::string>({"btn_click3.mp3", "btn_click3.mp3"}));
}

TEST(UpgradeScenario, FromLevel38TheTopIsReached) {
    Scenario s;
    s.seedChecked(SavedKeys::GOLD_NUM, 6000000); // the price of level 40
    // Shown as level 39, so one upgrade reaches the top. It costs the whole balance and leaves 39
    // stored and 40 on show.
    s.seedChecked(SavedKeys::levelOf(0), 38);
    const auto r = s.run(std::string(kOpenStore) +
                         "at 3 press btn_upgrade_en.png\nat 5 press btn_upgrade_en.png\nat 7 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto frame = scenario::atFrame(s.dump(), 7);
    EXPECT_TRUE(shows(frame, "Top level reached."));
    EXPECT_FALSE(only(frame, "btn_upgrade_en.png").visible);
    EXPECT_FALSE(only(frame, "level_data_next_en.png").visible);
    EXPECT_FALSE(shows(frame, "6000000"));
    // The message stands where the next panel was, on its fourth row.
    const auto message = scenario::withText(frame, "Top level reached.");
    // Guards the index below. The next panel is hidden by now, but its node is still in the dump
    // and gives the position to compare with.
    ASSERT_EQ(message.size(), 1u);
    EXPECT_FLOAT_EQ(message[0]->wx, only(frame, "level_data_next_en.png").wx);
    Rows rows = rowTexts(frame, "level_data_current_en.png", "level_data_current_en.png");
    EXPECT_EQ(rows[0], "40");
    EXPECT_TRUE(s.savedChecked(SavedKeys::levelOf(0), 39));
    EXPECT_TRUE(s.savedChecked(SavedKeys::GOLD_NUM, 0));
}

TEST(UpgradeScenario, AnUnwrittenKindStartsAtItsDefaultLevel) {
    Scenario s;
    // Kind 15 is owned and selected but has no level saved, so the screen must fall back to the
    // kind's default: 13 as shown, with 14 as the next.
    s.seedText(SavedKeys::OWN_HELI, "#15,");
    s.seedChecked(SavedKeys::SELECT_HELI, 15);
    const auto r = s.run(std::string(kOpenStore) + "at 3 press btn_upgrade_en.png\nat 5 dump\nat 6 press btn_back_en.png\nat 8 dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto frame = scenario::atFrame(s.dump(), 5);
    EXPECT_TRUE(shows(frame, "200000"));
    // Two labels for each level, since a panel repeats its level on the first and last rows.
    EXPECT_EQ(scenario::withText(frame, "13").size(), 2u);
    EXPECT_EQ(scenario::withText(frame, "14").size(), 2u);
    EXPECT_TRUE(s.savedChecked(SavedKeys::UPGRADE_HELI_INDEX, 15));
    // Back leads to the store, which shows the flown kind again: the last one.
    EXPECT_TRUE(r.logged("BACK"));
    const auto store = scenario::atFrame(s.dump(), 8);
    // No arrow onward but one back marks the last kind, so the store didn't reopen on kind 0.
    EXPECT_FALSE(only(store, "next.png").visible);
    EXPECT_TRUE(only(store, "last.png").visible);
}
