// Outside input that cannot be used stops the runner with a clear line:
// script text is quoted without its control bytes, a folder is not a
// script, and a dump that cannot be written is a failure, not a success.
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

TEST(RunnerInputErrors, AFolderIsNotAScript) {
    platformtest::TempFolder dir;
    const auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--save", dir.file("st.txt"),
                                             "--script", dir.path(), "--assets", ROTORFALL_ASSET_DIR});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "rotorfall: cannot read script " + dir.path() + ": it is a folder\n");
    EXPECT_EQ(r.out, "");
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
