// `rotorfall` given a save path or a script that is not a file it should
// read: one clear line and a stop before the first frame, with nothing
// renamed, instead of a hang, a renamed folder or all of memory.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "RunnerTestSupport.h"
#include "engine/KeyValueStore.h"

namespace {

// Through timeout(1): a run that hangs fails the test instead of stalling it.
runnertest::RunResult runGuarded(std::vector<std::string> args) {
    std::vector<std::string> command = {"20"};
    for (const std::string& word : runnertest::runnerCommand()) command.push_back(word);
    command.insert(command.end(), {"--headless", "--seed", "1", "--frames", "5", "--assets", ROTORFALL_ASSET_DIR});
    args.insert(args.begin(), command.begin(), command.end());
    return runnertest::runProgram("/usr/bin/timeout", args);
}

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST(StorePathScenario, SaveThatIsNotAFileStopsBeforeTheFirstFrame) {
    struct Case {
        const char* label;
        std::function<std::string(const platformtest::TempFolder&)> make; // returns the --save path
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const platformtest::TempFolder& d) {
             ::mkdir(d.file("games").c_str(), 0755);
             platformtest::writeFile(d.file("games/keep.txt"), "mine");
             return d.file("games");
         }, "is a folder"},
        {"the temporary folder itself", [](const platformtest::TempFolder& d) { return d.path(); }, "is a folder"},
        {"a FIFO", [](const platformtest::TempFolder& d) {
             ::mkfifo(d.file("pipe").c_str(), 0644);
             return d.file("pipe");
         }, "is a FIFO"},
        {"a link to a device", [](const platformtest::TempFolder& d) {
             EXPECT_EQ(::symlink("/dev/null", d.file("null").c_str()), 0);
             return d.file("null");
         }, "is a device"},
    };
    for (const Case& c : cases) {
        platformtest::TempFolder dir;
        const std::string path = c.make(dir);
        struct stat before;
        ASSERT_EQ(::lstat(path.c_str(), &before), 0) << c.label;
        const runnertest::RunResult r = runGuarded({"--save", path});
        EXPECT_EQ(r.exitCode, 1) << c.label << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.label << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.label << ": the game started";
        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << c.label << ": the path is gone";
        EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
        EXPECT_FALSE(platformtest::fileExists(path + ".corrupt")) << c.label;
    }
}

TEST(StorePathScenario, EmptySaveOptionAndEndlessScriptAreBadInput) {
    const runnertest::RunResult empty = runGuarded({"--save", ""});
    EXPECT_EQ(empty.exitCode, 2) << empty.err;
    EXPECT_NE(empty.err.find("--save needs a file name"), std::string::npos) << empty.err;

    platformtest::TempFolder dir;
    // A folder's name, there or not: nothing is made, the run never starts.
    for (const std::string& folder : {dir.file("missing-folder/"), dir.path() + "/"}) {
        const runnertest::RunResult slash = runGuarded({"--save", folder});
        EXPECT_EQ(slash.exitCode, 2) << folder << ": " << slash.err;
        EXPECT_NE(slash.err.find("not a folder"), std::string::npos) << slash.err;
    }
    EXPECT_FALSE(platformtest::fileExists(dir.file("missing-folder")));

    // An endless device is not a script; a file past the cap is too large.
    const runnertest::RunResult zero = runGuarded({"--save", dir.file("s.txt"), "--script", "/dev/zero"});
    EXPECT_EQ(zero.exitCode, 2) << zero.err;
    EXPECT_NE(zero.err.find("/dev/zero: it is a device"), std::string::npos) << zero.err;
    platformtest::writeFile(dir.file("big.txt"), std::string((16u << 20) + 1, '#'));
    const runnertest::RunResult big = runGuarded({"--save", dir.file("s.txt"), "--script", dir.file("big.txt")});
    EXPECT_EQ(big.exitCode, 2) << big.err;
    EXPECT_NE(big.err.find("larger than 16 MiB"), std::string::npos) << big.err;
    EXPECT_FALSE(platformtest::fileExists(dir.file("s.txt")));
}

// A second game on a save another one has open: it plays, says so in one
// line, and the first one's file is exactly as that one left it.
TEST(StorePathScenario, ASecondGameOnTheSameSaveSavesNothing) {
    platformtest::TempFolder dir;
    const std::string path = dir.file("store.txt");
    engine::KeyValueStore first(path); // this test is the first game
    first.setInt("GOLD_NUM", 3480);
    ASSERT_TRUE(first.flush());
    const std::string before = platformtest::readFile(path);

    std::vector<std::string> args = {"--save", path, "--bot", "--frames", "900"};
    const runnertest::RunResult second = runGuarded(args);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("in use by another running game (process " + std::to_string(::getpid())),
              std::string::npos)
        << second.err;
    // It did try: its first checked read of the unchecked gold writes the default.
    EXPECT_NE(second.err.find("saving is off for this run"), std::string::npos) << second.err;
    EXPECT_EQ(platformtest::readFile(path), before) << "the second game wrote over the first one's save";

    first.setInt("GOLD_NUM", 9300);
    EXPECT_TRUE(first.flush());
    EXPECT_EQ(engine::KeyValueStore(path).getInt("GOLD_NUM"), 9300);
}
