// Outside input that cannot be used stops the runner with a clear line:
// script text and paths are quoted without their control bytes and bytes
// that are not UTF-8, only a regular file or standard input is a script, and
// a dump that cannot be written is a failure, not a success.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "RunnerTestSupport.h"

namespace {

TEST(RunnerInputErrors, QuotedScriptTextHasItsControlBytesEscaped) {
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("s.txt"), "at 1 bo\x1b[31mgus\x07\nat 2 press a\x1b]0;t\x07.png\n");
    auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"), "--script",
                                       dir.file("s.txt"), "--assets", ROTORFALL_ASSET_DIR});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "script line 1: unknown command 'bo\\x1b[31mgus\\x07'\n");
    // A press of a name no button shows, quoted when the run stops there.
    platformtest::writeFile(dir.file("s.txt"), "at 2 press a\x1b]0;t\x07.png\n");
    r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"), "--script",
                                  dir.file("s.txt"), "--assets", ROTORFALL_ASSET_DIR});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("script line 1: press a\\x1b]0;t\\x07.png: no visible"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// Bytes that are not UTF-8, and C1 controls, are quoted as \xHH too; UTF-8
// text stays as it is; a byte-order mark before the first line is skipped.
TEST(RunnerInputErrors, ScriptLinesAreQuotedAsUtf8WithEverythingElseEscaped) {
    platformtest::TempFolder dir;
    const struct {
        std::string text, err;
    } cases[] = {
        {"at 1 bo\xff\xfegus\n", "script line 1: unknown command 'bo\\xff\\xfegus'\n"},
        {"at 1 caf\xc3\xa9 \xe4\xb8\xad\n", "script line 1: unknown command 'caf\xc3\xa9'\n"},
        {"at 1 a\xc2\x85" "b\n", "script line 1: unknown command 'a\\xc2\\x85" "b'\n"},
        {"at 1 \xc0\xafx \xed\xa0\x80\n", "script line 1: unknown command '\\xc0\\xafx'\n"},
        {"at 1 x\xe4\xb8\n", "script line 1: unknown command 'x\\xe4\\xb8'\n"},
        {"\xef\xbb\xbf" "at 1 quit\n", ""},
        {"\xef\xbb\xbf" "at 1 bogus\n", "script line 1: unknown command 'bogus'\n"},
    };
    for (const auto& c : cases) {
        platformtest::writeFile(dir.file("s.txt"), c.text);
        const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"), "--script",
                                                 dir.file("s.txt"), "--assets", ROTORFALL_ASSET_DIR});
        EXPECT_EQ(r.exitCode, c.err.empty() ? 0 : 2) << c.text;
        EXPECT_EQ(r.err, c.err) << c.text;
    }
}

// Only a regular file (a link to one too) or "-" is a script; a folder, a
// FIFO without a writer, a device or a socket is refused before it is read,
// in one line, with the path quoted so that a newline in it stays in the line.
TEST(RunnerInputErrors, OnlyARegularFileOrStandardInputIsAScript) {
    platformtest::TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir.file("sock");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    platformtest::writeFile(dir.file("real.txt"), "at 2 quit\n");
    std::filesystem::create_symlink(dir.file("real.txt"), dir.file("link.txt"));
    const struct {
        std::string path, err;
    } cases[] = {
        {dir.path(), "rotorfall: cannot read script " + dir.path() + ": it is a folder\n"},
        {dir.file("fifo"), "rotorfall: cannot read script " + dir.file("fifo") + ": it is a FIFO\n"},
        {"/dev/null", "rotorfall: cannot read script /dev/null: it is a device\n"},
        {sockPath, "rotorfall: cannot read script " + sockPath + ": it is a socket\n"},
        {dir.file("no\nsuch\x1b.txt"), "rotorfall: cannot read script " + dir.file("no\\x0asuch\\x1b.txt") + "\n"},
        {dir.file("link.txt"), ""},
    };
    for (const auto& c : cases) {
        const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"),
                                                 "--script", c.path, "--assets", ROTORFALL_ASSET_DIR});
        EXPECT_EQ(r.exitCode, c.err.empty() ? 0 : 2) << c.path;
        EXPECT_EQ(r.err, c.err);
        if (!c.err.empty()) {
            EXPECT_EQ(r.out, "") << "no frame ran";
        }
    }
    ::close(sock);
    const auto piped = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"), "--script",
                                                 "-", "--assets", ROTORFALL_ASSET_DIR},
                                                "at 1 bogus\n");
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_EQ(piped.err, "script line 1: unknown command 'bogus'\n");
}

// A save path with a newline in it: the store's one line stays one line.
TEST(RunnerInputErrors, AStorePathIsQuotedOnItsOneLine) {
    platformtest::TempFolder dir;
    const std::string folder = dir.file("saves\nhere");
    std::filesystem::create_directories(folder);
    const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--frames", "2", "--save", folder,
                                             "--assets", ROTORFALL_ASSET_DIR});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("store " + dir.file("saves\\x0ahere") + ": "), std::string::npos) << r.err;
}

TEST(RunnerInputErrors, ADumpThatCannotBeWrittenFailsTheRun) {
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("s.txt"), "at 3 dump\nat 50 dump\n");
    const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"), "--script",
                                             dir.file("s.txt"), "--dump-file", "/dev/full", "--assets",
                                             ROTORFALL_ASSET_DIR});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "rotorfall: cannot write the dump file: No space left on device\n");
}

} // namespace
