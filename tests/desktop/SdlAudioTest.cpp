// Sounds that cannot be had are silent, said once each; the rest still play.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "SdlAudio.h"
#include "engine/Assets.h"

namespace {

TEST(SdlAudio, MissingOrBrokenSoundsAreSilentAndReportedOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platformtest::TempFolder dir;
    engine::setAssetRoot(dir.path());
    platformtest::writeFile(dir.file("noise.mp3"), "not a sound at all");
    engine::sdl::SdlAudio audio;
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("absent.mp3");
        audio.playEffect("noise.mp3");
        audio.playMusic("gone.mp3", true);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* name : {"absent.mp3", "noise.mp3", "gone.mp3"}) {
        const std::string line = std::string("missing asset: ") + name + " (";
        const size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said twice: " << err;
    }
    EXPECT_EQ(audio.currentMusic(), "gone.mp3");
    engine::setAssetRoot(engine::defaultAssetRoot());
}

} // namespace
