// The real game through `rotorfall --headless`: a seed repeats a run
// exactly, saves land where they should, an unreadable save is kept aside,
// and the host's gold grant reaches the saved gold.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MyUtil.h"
#include "PlatformTestSupport.h"
#include "RunnerTestSupport.h"
#include "engine/KeyValueStore.h"

using platformtest::TempFolder;

namespace {

// Starts the game without a window in a separate run and judges it by its exit code, its two
// output streams and the files it leaves. Most tests write a script into a temporary folder, run
// the game with its save in that folder, then open the save with the engine's own store to read
// the gold. The helper here fixes the seed and the save path and puts a test's own options after
// them; tests about the default save place or a missing seed build their arguments themselves.
std::vector<std::string> headless(const TempFolder& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--seed", "42", "--save", dir.file("store.txt"),
                                     "--assets", ROTORFALL_ASSET_DIR};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(RunnerGame, SameSeedAndScriptRepeatTheRunExactly) {
    // Into a battle, fly about for a few seconds, look twice.
    const std::string script =
        "at 5 press btn_resume_en.png\n"
        "at 20 dump\n"
        "at 30 drag 200 320 500 420 60\n"
        "at 120 drag 500 420 300 200 90\n"
        "at 400 dump\n";
    std::string firstOut, firstStore, firstDump;
    for (int run = 0; run < 2; ++run) {
        // A new folder for each run, so that the second starts without a save as the first did.
        // With a shared folder it would load the first run's progress and could not match.
        TempFolder dir;
        platformtest::writeFile(dir.file("script.txt"), script);
        const auto r = runnertest::runRotorfall(
            headless(dir, {"--script", dir.file("script.txt"), "--dump-file", dir.file("tree.jsonl"),
                           "--frames", "600"}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("missing asset"), std::string::npos) << r.err;
        const std::string dump = platformtest::readFile(dir.file("tree.jsonl"));
        // Shows that the script got as far as its last dump; two runs that both stopped early
        // could still be equal to each other.
        EXPECT_NE(dump.find("\"frame\":400"), std::string::npos);
        if (run == 0) {
            firstOut = r.out;
            firstStore = platformtest::readFile(dir.file("store.txt"));
            firstDump = dump;
            EXPECT_FALSE(firstOut.empty());
        } else {
            EXPECT_EQ(r.out, firstOut);
            EXPECT_EQ(platformtest::readFile(dir.file("store.txt")), firstStore);
            EXPECT_EQ(dump, firstDump);
        }
    }
}

TEST(RunnerGame, UnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    TempFolder dir;
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 4 + 3 + 3 + 7 + 1 + 4 = 22. The literal is split after \x7f because E is a hex digit and
    // would be read as part of the escape.
    const std::string junk("\x7f" "ELF\x02\x01\x01\0\0\0garbage\nmore", 22);
    platformtest::writeFile(dir.file("store.txt"), junk);
    const auto r = runnertest::runRotorfall(headless(dir, {"--frames", "10"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(dir.file("store.txt") + ": line 1:"), std::string::npos) << r.err;
    // The file set aside must equal the original byte for byte, zero bytes included.
    EXPECT_EQ(platformtest::readFile(dir.file("store.txt.corrupt")), junk);
    // The problem goes to stderr only; stdout stays the game's log.
    EXPECT_EQ(r.out.find("store.txt"), std::string::npos) << r.out;
}

TEST(RunnerGame, GoldGrantsReachTheSavedGold) {
    TempFolder dir;
    platformtest::writeFile(dir.file("script.txt"), "at 3 grant-gold\nat 9 grant-gold\nat 12 quit\n");
    const auto r = runnertest::runRotorfall(headless(dir, {"--script", dir.file("script.txt")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Counts each grant's log line, searching again from one place past the last match.
    size_t calls = 0;
    for (size_t at = r.out.find("i am called.\n"); at != std::string::npos;
         at = r.out.find("i am called.\n", at + 1))
        ++calls;
    EXPECT_EQ(calls, 2u) << r.out;
    engine::KeyValueStore saved(dir.file("store.txt"));
    // Each grant adds 1000000, so the second must build on the first and not replace it.
    EXPECT_EQ(saved.getInt("GOLD_NUM"), 2000000);
    EXPECT_EQ(saved.getInt("KEY_STORE_SCENE_NEED_REFRESH"), 1);
}

// A grant while the app is in the background is saved then, not at a
// foreground that never comes; so is one handed over just before leaving.
TEST(RunnerGame, GrantsInTheBackgroundAreSavedWithoutAForeground) {
    // `gold` is the saved total expected after the script: 1000000 for each grant-gold line. The
    // scripts cover a grant after going to the background, two grants with the background entered
    // at frame 0, and a grant just before it in the same frame.
    struct Case { const char* script; int32_t gold; };
    const Case cases[] = {
        {"at 10 background\nat 12 grant-gold\nat 14 quit\n", 1000000},
        {"at 0 background\nat 0 grant-gold\nat 1 grant-gold\nat 2 quit\n", 2000000},
        {"at 10 grant-gold\nat 10 background\nat 14 quit\n", 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder dir;
        platformtest::writeFile(dir.file("script.txt"), c.script);
        const auto r = runnertest::runRotorfall(headless(dir, {"--script", dir.file("script.txt")}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("i am called.\n"), std::string::npos) << r.out;
        engine::KeyValueStore saved(dir.file("store.txt"));
        EXPECT_EQ(saved.getInt("GOLD_NUM"), c.gold);
        // The checksum is computed from the value and its key together, so the saved text has to
        // match this amount under this name.
        EXPECT_EQ(saved.getText("GOLD_NUM_checksum"), MyUtil::calChecksum(c.gold, "GOLD_NUM"));
        EXPECT_EQ(saved.getInt("KEY_STORE_SCENE_NEED_REFRESH"), 1);
    }
}

TEST(RunnerGame, DefaultSaveFollowsXdgDataHome) {
    TempFolder dir;
    platformtest::writeFile(dir.file("script.txt"), "at 2 grant-gold\nat 4 quit\n");
    // No --save is given, so the game picks the place itself. HOME is pointed into the folder too,
    // so that a fallback to it would leave a .local folder there for the last check to find.
    const auto r = runnertest::runRotorfall(
        {"--headless", "--seed", "1", "--assets", ROTORFALL_ASSET_DIR, "--script", dir.file("script.txt")},
        {}, {"XDG_DATA_HOME=" + dir.file("xdg"), "HOME=" + dir.file("home")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(engine::KeyValueStore(dir.file("xdg/rotorfall/store.txt")).getInt("GOLD_NUM"), 1000000);
    EXPECT_FALSE(platformtest::fileExists(dir.file("home/.local")));
}

TEST(RunnerGame, WithoutASeedTheClockSeedIsNamedOnStderr) {
    TempFolder dir;
    const auto r = runnertest::runRotorfall(
        {"--headless", "--frames", "2", "--save", dir.file("s.txt"), "--assets", ROTORFALL_ASSET_DIR});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 can match only at the very start, so this asks for the seed line to be
    // the first thing on stderr.
    EXPECT_EQ(r.err.rfind("rotorfall: seed ", 0), 0u) << r.err;
    EXPECT_EQ(r.out.find("seed"), std::string::npos);
}
