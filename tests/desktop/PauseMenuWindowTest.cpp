// The window as a player leaves it: the pause menu's Leave battle and a
// closed window both end the battle as its own end does, so the crystals
// and score it earned are in the saved file, and a recording of such a
// session replays headless to the same file; settings changed in the menu
// are kept for the next run, a damaged settings file costs one line, and an
// old store's volume moves into the settings. The window is called
// Rotorfall, keeps the game's log lines to itself unless asked, and a
// script ends after its last line whatever that line is.
#include "WindowSupport.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/KeyValueStore.h"

namespace desktoptest {
namespace {

// The saved integer `key` as the store file holds it, or -1.
long savedInt(const std::string& file, const std::string& key) {
    const std::string text = platformtest::readFile(file);
    const std::string needle = "i\t" + key + "\t";
    const size_t at = text.find(needle);
    return at == std::string::npos ? -1 : std::stol(text.substr(at + needle.size()));
}

// The battle's crystals and score as its HUD shows them: the figure by the
// crystal icon at the top right, and the one at the top middle.
std::pair<long, long> hudFigures(const std::vector<DumpLine>& lines) {
    long gold = -1, score = -1;
    float goldY = -1;
    for (const DumpLine& l : lines) {
        if (l.at("kind") != "label" || l.at("visible") != "true") continue;
        const std::string text = l.at("text");
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) continue;
        const float x = std::stof(l.at("wx")), y = std::stof(l.at("wy"));
        if (x > 900 && y > goldY) {
            goldY = y;
            gold = std::stol(text);
        }
        if (std::abs(x - 568) < 2) score = std::stol(text);
    }
    return {gold, score};
}

// The saved entries of a store file, one "KEY=value" line each, in key order.
std::string savedEntries(const std::string& file) {
    std::map<std::string, engine::KeyValueStore::Entry> entries;
    int badLine = 0;
    std::string why;
    if (!engine::KeyValueStore::parse(platformtest::readFile(file), entries, badLine, why)) return "unreadable: " + why;
    std::string out;
    for (const auto& [key, e] : entries) out += key + "=" + (e.isInt ? std::to_string(e.i) : "'" + e.s + "'") + "\n";
    return out;
}

// The replay command a recording names in its second line, its options after
// "rotorfall", with `save` for the new file it asks for.
std::string replayArgsOf(const std::string& recording, const std::string& save) {
    std::istringstream in(platformtest::readFile(recording));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    const std::string lead = "#   rotorfall ";
    if (line.rfind(lead, 0) != 0) return {};
    line = line.substr(lead.size());
    const size_t at = line.find("A_NEW_FILE");
    return at == std::string::npos ? std::string() : line.replace(at, 10, "'" + save + "'");
}

TEST(PauseMenuWindow, LeavingOrClosingTheWindowKeepsTheBattlesCrystals) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    struct Way {
        const char* name;
        const char* lines;
        bool resultScreen;
    };
    // The menu opens on Resume: two steps down is Leave battle.
    const Way ways[] = {
        {"Leave battle", "at 501 key Escape\nat 502 key Down\nat 503 key Down\nat 504 key Return\n"
                         "at 506 dump\nat 507 quit\n", true},
        {"the window closed", "at 501 close\n", false},
    };
    for (const Way& way : ways) {
        platformtest::TempFolder dir;
        platformtest::writeFile(dir.file("play.txt"),
                                std::string("at 10 press btn_resume_en.png\nat 501 dump\n") + way.lines);
        ASSERT_EQ(runGame("--fast --bot --seed 5 --lang en --save '" + dir.file("store.txt") + "' --script '" +
                              dir.file("play.txt") + "' --dump-file '" + dir.file("dump.json") + "' --record " +
                              dir.file("recorded.txt"),
                          dir.file("log.txt"), true),
                  0)
            << way.name << ": " << platformtest::readFile(dir.file("log.txt.err"));
        const auto [gold, score] = hudFigures(dumpAt(dir.file("dump.json"), 501));
        ASSERT_GT(gold, 0) << way.name << ": the bot picked up crystals by then";
        ASSERT_GT(score, 0) << way.name;
        EXPECT_EQ(savedInt(dir.file("store.txt"), "GOLD_NUM"), gold) << way.name;
        EXPECT_EQ(savedInt(dir.file("store.txt"), "KEY_SCORE"), score) << way.name;
        EXPECT_EQ(savedInt(dir.file("store.txt"), "KEY_TOTAL"), score) << way.name << ": a first battle's total";
        EXPECT_EQ(savedInt(dir.file("store.txt"), "KEY_BEST"), score) << way.name;
        EXPECT_EQ(savedInt(dir.file("store.txt"), "KEY_NEW_BEST"), 1) << way.name;
        // The recording replays headless to the very same saved file.
        const std::string replay = replayArgsOf(dir.file("recorded.txt"), dir.file("replayed.txt"));
        ASSERT_NE(replay, "") << way.name << ": " << platformtest::readFile(dir.file("recorded.txt"));
        ASSERT_EQ(runGame(replay, dir.file("replay.log"), false), 0)
            << way.name << ": " << platformtest::readFile(dir.file("replay.log.err"));
        EXPECT_EQ(savedEntries(dir.file("replayed.txt")), savedEntries(dir.file("store.txt")))
            << way.name << ": the replay of the recording\n" << platformtest::readFile(dir.file("recorded.txt"));
        if (way.resultScreen) {
            bool board = false;
            for (const DumpLine& l : dumpAt(dir.file("dump.json"), 506))
                board |= l.at("image").rfind("data_board", 0) == 0;
            EXPECT_TRUE(board) << way.name << ": then the result screen, as after a lost battle";
        }
    }
}

TEST(PauseMenuWindow, SettingsChangedInTheMenuAreReadInTheNextRun) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    // On the title Esc opens the menu (it has no back button); Settings is
    // the second item; Left turns the master volume down, then the music.
    platformtest::writeFile(dir.file("first.txt"),
                            "at 10 key Escape\nat 11 key Down\nat 12 key Return\nat 13 key Left\nat 14 key Down\n"
                            "at 15 key Left\nat 16 key Left\nat 17 key Escape\nat 18 key Escape\nat 20 quit\n");
    const std::string log = dir.file("log.txt"), settings = log + ".config/rotorfall/settings.ini";
    ASSERT_EQ(runGame("--fast --seed 1 --save '" + dir.file("store.txt") + "' --script '" + dir.file("first.txt") + "'",
                      log, true),
              0)
        << platformtest::readFile(log + ".err");
    std::string text = platformtest::readFile(settings);
    EXPECT_NE(text.find("\nmaster = 9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmusic = 8\n"), std::string::npos) << text;
    EXPECT_EQ(platformtest::readFile(dir.file("store.txt")).find("MASTER_VOLUME"), std::string::npos);

    // The next run starts from them: one step down from 9 is 8.
    platformtest::writeFile(dir.file("second.txt"), "at 10 key -\nat 12 quit\n");
    ASSERT_EQ(runGame("--fast --seed 1 --save '" + dir.file("store.txt") + "' --script '" + dir.file("second.txt") + "'",
                      log, true),
              0);
    text = platformtest::readFile(settings);
    EXPECT_NE(text.find("\nmaster = 8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmusic = 8\n"), std::string::npos) << text;
}

TEST(PauseMenuWindow, ADamagedSettingsFileCostsOneLineAndAnOldStoresVolumeMoves) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    const std::string log = dir.file("log.txt"), settings = log + ".config/rotorfall/settings.ini";
    std::filesystem::create_directories(log + ".config/rotorfall");
    platformtest::writeFile(settings, "[sound]\nmaster = loud\nmusic = 3\n[what]\nis = this\n");
    {
        // A store written by an earlier version, with the volume in it.
        engine::KeyValueStore old(dir.file("store.txt"));
        old.setInt("MASTER_VOLUME", 4);
        old.setInt("KEY_BEST", 700);
        ASSERT_TRUE(old.flush());
    }
    platformtest::writeFile(dir.file("play.txt"), "at 10 quit\n");
    ASSERT_EQ(runGame("--fast --seed 1 --save '" + dir.file("store.txt") + "' --script '" + dir.file("play.txt") + "'",
                      log, true),
              0);
    const std::string said = platformtest::readFile(log + ".err");
    int lines = 0;
    for (size_t at = 0; (at = said.find("settings.ini", at)) != std::string::npos; at = said.find('\n', at)) ++lines;
    EXPECT_EQ(lines, 1) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_TRUE(platformtest::fileExists(settings + ".damaged"));

    const std::string text = platformtest::readFile(settings);
    EXPECT_NE(text.find("\nmaster = 4\n"), std::string::npos) << "the old store's volume, moved: " << text;
    EXPECT_NE(text.find("\nmusic = 3\n"), std::string::npos) << "the sound entries still count: " << text;
    EXPECT_EQ(platformtest::readFile(dir.file("store.txt")).find("MASTER_VOLUME"), std::string::npos);
    EXPECT_EQ(savedInt(dir.file("store.txt"), "KEY_BEST"), 700) << "the game's own keys stay";
}

// The tree of windows (xwininfo) while the game runs on the clock with the
// save `save`, read once its first picture is there; empty without xwininfo.
std::string windowTreeWhilePlaying(const platformtest::TempFolder& dir, const std::string& save) {
    // The game runs on the clock for four seconds after its first picture.
    platformtest::writeFile(dir.file("play.txt"), "at 5 screenshot " + dir.file("ready.png") + "\nat 245 quit\n");
    const std::string game = std::string("env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='") +
                             dir.file("config") + "' '" + ROTORFALL_RUNNER + "' --assets '" + ROTORFALL_ASSET_DIR +
                             "' --seed 1 --save '" + save + "' --script '" + dir.file("play.txt") +
                             "' >/dev/null 2>&1";
    // The game in the background; once its picture is there (or it ended),
    // the tree of windows is read, and the game is waited for.
    platformtest::writeFile(dir.file("look.sh"), game + " &\n"
                            "until [ -e '" + dir.file("ready.png") + "' ] || ! kill -0 $! 2>/dev/null; do sleep 0.05; done\n"
                            "xwininfo -root -tree > '" + dir.file("tree.txt") + "'\nwait\n");
    std::string command = "sh '" + dir.file("look.sh") + "'";
    if (!std::getenv("DISPLAY")) command = "xvfb-run -a -s '-screen 0 1280x720x24' " + command;
    if (std::system(command.c_str()) != 0) return {};
    return platformtest::readFile(dir.file("tree.txt"));
}

TEST(PauseMenuWindow, TheWindowIsCalledRotorfall) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo (x11-utils)";
    platformtest::TempFolder dir;
    const std::string tree = windowTreeWhilePlaying(dir, dir.file("store.txt"));
    EXPECT_NE(tree.find("\"Rotorfall\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("My Game"), std::string::npos) << tree;
}

// A second game on a save another running game holds (this test, here): it
// says so in one line naming the holder, its title says saving is off, and
// it opens on the offer to play without saving (Esc, or the first item) or to
// quit. Either way the holder's file stays as that one left it.
TEST(PauseMenuWindow, ASecondGameOnTheSameSaveOffersToPlayWithoutSavingOrToQuit) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    const std::string save = dir.file("store.txt");
    engine::KeyValueStore first(save);
    first.setInt("GOLD_NUM", 3480);
    ASSERT_TRUE(first.flush());
    const std::string before = platformtest::readFile(save);
    const std::string holder = "in use by another running game (process " + std::to_string(::getpid());

    // Play without saving: the offer is drawn over the dimmed title, then
    // gone; the game plays (start opens the level select) and saves nothing.
    platformtest::writeFile(dir.file("play.txt"), "at 5 screenshot " + dir.file("asked.png") +
                                                      "\nat 6 key Escape\nat 30 screenshot " + dir.file("playing.png") +
                                                      "\nat 31 press btn_start_en.png\nat 60 grant-gold\nat 70 quit\n");
    ASSERT_EQ(runGame("--fast --seed 1 --lang en --save '" + save + "' --script '" + dir.file("play.txt") + "'",
                      dir.file("log.txt"), true),
              0)
        << platformtest::readFile(dir.file("log.txt.err"));
    const std::string said = platformtest::readFile(dir.file("log.txt.err"));
    EXPECT_NE(said.find(holder), std::string::npos) << said;
    Picture asked, playing;
    ASSERT_TRUE(asked.load(dir.file("asked.png")));
    ASSERT_TRUE(playing.load(dir.file("playing.png")));
    // The top left corner, clear of the menu's panel: dimmed while it asks.
    long dimmed = 0, clear = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            for (int c : {0, 8, 16}) {
                dimmed += channel(asked.at(x, y), c);
                clear += channel(playing.at(x, y), c);
            }
        }
    EXPECT_LT(dimmed * 2, clear) << "the offer dims the game beneath it, and Esc takes it away";
    EXPECT_EQ(platformtest::readFile(save), before) << "the second game wrote over the first one's save";

    // Quit game (the second item): the run ends there, its later lines never run.
    platformtest::writeFile(dir.file("quit.txt"),
                            "at 5 key Down\nat 6 key Return\nat 100 screenshot " + dir.file("late.png") + "\n");
    ASSERT_EQ(runGame("--fast --seed 1 --lang en --save '" + save + "' --script '" + dir.file("quit.txt") + "'",
                      dir.file("quit.log"), true),
              0)
        << platformtest::readFile(dir.file("quit.log.err"));
    EXPECT_FALSE(platformtest::fileExists(dir.file("late.png"))) << "Quit game ends the run";
    EXPECT_EQ(platformtest::readFile(save), before);

    // The window's title says that saving is off.
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo (x11-utils)";
    const std::string tree = windowTreeWhilePlaying(dir, save);
    EXPECT_NE(tree.find("\"Rotorfall (saving is off)\""), std::string::npos) << tree;
}

TEST(PauseMenuWindow, TheGamesLogLinesAreShownOnlyWhenAskedFor) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    struct Case {
        const char* args;
        const char* env;
        bool shown;
    };
    const Case cases[] = {{"", "", false}, {"--log", "", true}, {"", "ROTORFALL_LOG=1", true}, {"", "ROTORFALL_LOG=0", false}};
    for (const Case& c : cases) {
        platformtest::TempFolder dir;
        platformtest::writeFile(dir.file("play.txt"), "at 10 press btn_resume_en.png\nat 30 quit\n");
        ASSERT_EQ(runGame(std::string("--fast --seed 1 --lang en ") + c.args + " --save '" + dir.file("store.txt") +
                              "' --script '" + dir.file("play.txt") + "'",
                          dir.file("log.txt"), true, c.env),
                  0);
        const std::string out = platformtest::readFile(dir.file("log.txt"));
        // The battle's set-up writes this line to the game's log.
        EXPECT_EQ(out.find("===game scene init==") != std::string::npos, c.shown) << c.args << c.env << ": " << out;
        if (!c.shown) {
            EXPECT_EQ(out, "") << c.args << c.env;
        }
    }
}

// The missiles left, as the HUD shows them under the crystals.
long missilesLeft(const std::vector<DumpLine>& lines) {
    for (const DumpLine& l : lines)
        if (l.at("kind") == "label" && l.at("visible") == "true" && std::stof(l.at("wx")) > 900 &&
            std::abs(std::stof(l.at("wy")) - 552) < 2)
            return std::stol(l.at("text"));
    return -1;
}

// Space held for a second fires six volleys (again every ten frames); with
// hold-to-fire off it fires one.
TEST(PauseMenuWindow, HeldFireRepeatsSixTimesASecondWhenHoldToFireIsOn) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    std::map<bool, long> spent;
    for (const bool hold : {true, false}) {
        platformtest::TempFolder dir;
        const std::string log = dir.file("log.txt");
        std::filesystem::create_directories(log + ".config/rotorfall");
        platformtest::writeFile(log + ".config/rotorfall/settings.ini",
                                std::string("[play]\nhold_to_fire = ") + (hold ? "on" : "off") + "\n");
        platformtest::writeFile(dir.file("play.txt"), "at 10 press btn_resume_en.png\nat 39 dump\n"
                                                      "at 40 keydown Space\nat 100 dump\nat 100 keyup Space\n");
        ASSERT_EQ(runGame("--fast --seed 5 --lang en --save '" + dir.file("store.txt") + "' --script '" +
                              dir.file("play.txt") + "' --dump-file '" + dir.file("dump.json") + "'",
                          log, true),
                  0);
        const long before = missilesLeft(dumpAt(dir.file("dump.json"), 39)),
                   after = missilesLeft(dumpAt(dir.file("dump.json"), 100));
        ASSERT_GT(before, 0);
        spent[hold] = before - after;
    }
    ASSERT_GT(spent[false], 0) << "the press itself fires a volley";
    EXPECT_EQ(spent[true], 6 * spent[false]) << "frames 40 to 99: the press and five repeats";
}

// A window the player left at 960 x 720 opens so again, and the world takes
// its 4:3 shape (853 x 640 points): no bars above and below the title.
TEST(PauseMenuWindow, TheWorldTakesTheShapeOfTheWindowItOpensIn) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    const std::string log = dir.file("log.txt");
    std::filesystem::create_directories(log + ".config/rotorfall");
    platformtest::writeFile(log + ".config/rotorfall/settings.ini", "[screen]\nwidth = 960\nheight = 720\n");
    platformtest::writeFile(dir.file("play.txt"), "at 20 screenshot " + dir.file("title.png") + "\nat 20 dump\n");
    ASSERT_EQ(runGame("--fast --seed 1 --lang en --save '" + dir.file("store.txt") + "' --script '" +
                          dir.file("play.txt") + "' --dump-file '" + dir.file("dump.json") + "'",
                      log, true),
              0);
    Picture shot;
    ASSERT_TRUE(shot.load(dir.file("title.png")));
    EXPECT_EQ(shot.w, 960);
    EXPECT_EQ(shot.h, 720);
    for (const auto& [x, y] : {std::pair{480, 4}, {480, 715}, {4, 360}, {955, 360}})
        EXPECT_GT(colourDistance(shot.at(x, y), 0xff000000), 8) << x << "," << y << ": the world reaches the edge";
    // The screen is the one a world of --size 853x640 is given.
    platformtest::writeFile(dir.file("again.txt"), "at 20 dump\n");
    ASSERT_EQ(runGame("--fast --seed 1 --lang en --size 853x640 --save '" + dir.file("store2.txt") + "' --script '" +
                          dir.file("again.txt") + "' --dump-file '" + dir.file("sized.json") + "'",
                      dir.file("sized.txt"), true),
              0);
    const auto shaped = dumpAt(dir.file("dump.json"), 20), sized = dumpAt(dir.file("sized.json"), 20);
    ASSERT_FALSE(sized.empty());
    EXPECT_EQ(shaped, sized);
}

TEST(PauseMenuWindow, AScriptOfOneScreenshotLineEndsAfterIt) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("shot.txt"), "at 10 screenshot " + dir.file("shot.png") + "\n");
    ASSERT_EQ(runGame("--fast --seed 1 --save '" + dir.file("store.txt") + "' --script '" + dir.file("shot.txt") + "'",
                      dir.file("log.txt"), true),
              0);
    EXPECT_TRUE(platformtest::fileExists(dir.file("shot.png")));
}

} // namespace
} // namespace desktoptest
