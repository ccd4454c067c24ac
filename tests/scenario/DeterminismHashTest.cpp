// A whole seeded run, pinned to a hash of what it leaves behind: its log and
// its saved file. Any change to a random draw, a truncation, the order of a
// frame's steps or a picture's size changes the hash. When such a change is
// meant, run this test, read the new hash from its message, and update it
// here in the same commit, saying why the game plays differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ScenarioSupport.h"

namespace {

uint64_t fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Two minutes of the autopilot playing from a fresh install, seed 1: the
// first mission completed, a game over, the result screen and the next battle
// resumed at mission 1.
constexpr const char* kPinnedRun = "--bot --frames 7200";
// Re-pinned when the save format gained its closing line (version 2): the log
// of the run is byte for byte what it was; only the saved file's header and
// its new last line differ.
constexpr const char* kPinnedHash = "b4ea9bfeca3e1d78";

TEST(Determinism, AutopilotRunMatchesItsPinnedHash) {
    scenario::Scenario run;
    const scenario::RunResult r = run.run("", {"--bot", "--frames", "7200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string saved = platformtest::readFile(run.savePath());
    ASSERT_FALSE(saved.empty());
    const std::string hash = hex(fnv1a(saved, fnv1a(r.out)));
    EXPECT_EQ(hash, kPinnedHash) << "the run `" << kPinnedRun << "` now plays differently";
}

} // namespace
