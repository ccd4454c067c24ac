// The window's sound as the player's speakers get it: half a minute of the
// autopilot's battle captured through SDL's disk audio driver must never
// reach full scale, and its peaks between samples stay under -1 dBFS.
#include "Loudness.h"
#include "WindowSupport.h"

namespace desktoptest {
namespace {

TEST(SoundMixCapture, AnAutopilotBattleNeverClips) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    const std::string raw = dir.file("battle.raw");
    // --fast: the battle is played in far less time than it lasts, so its effects
    // crowd closer together than in play, a harder test of the mix.
    ASSERT_EQ(runGame("--fast --bot --seed 5 --frames 1800 --lang en --save '" + dir.file("store.txt") + "'",
                      dir.file("log.txt"), true, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'"),
              0)
        << platformtest::readFile(dir.file("log.txt.err"));

    // The mixer runs in float, stereo at 44.1 kHz; the disk driver writes that.
    std::vector<float> samples;
    uint64_t unused = 0;
    std::string error;
    ASSERT_TRUE(loudness::readRaw(raw, loudness::Format::F32, samples, unused, error)) << error;
    const loudness::Report r = loudness::measure(samples, 2, 44100);
    ASSERT_GT(r.seconds, 2.0) << "the capture holds the battle";
    EXPECT_EQ(r.fullScaleSamples, 0u);
    EXPECT_LE(r.truePeakDbtp, -1.0);
    EXPECT_GT(r.integratedLufs, -30.0) << "the battle is heard at all";
}

} // namespace
} // namespace desktoptest
