// Sounds that cannot be had are silent, said once each; the rest still play.
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "SdlAudio.h"
#include "engine/Assets.h"

namespace {

// Three requests for each name show that a failure is remembered: the first one is reported and
// the later two stay silent. One name has no file, one has a file that is no sound, and one is
// asked for as music, so both ways of playing are covered.
TEST(SdlAudio, MissingOrBrokenSoundsAreSilentAndReportedOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platformtest::TempFolder dir;
    engine::setAssetRoot(dir.path());
    platformtest::writeFile(dir.file("noise.mp3"), "not a sound at all");
    engine::sdl::SdlAudio audio;
    // The skip returns from the test, so it must come before the capture starts; a capture left
    // open would make the next CaptureStderr fail.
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
        // If the line was not found at all, at + 1 wraps round to 0 and this search finds nothing
        // either, so only the check above fails.
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said twice: " << err;
    }
    // The name of the last music asked for is kept even though it could not be played.
    EXPECT_EQ(audio.currentMusic(), "gone.mp3");
    engine::setAssetRoot(engine::defaultAssetRoot());
}

// A tenth of a second of a quiet 440 Hz tone as a 16-bit mono WAV file.
std::string quietTone() {
    const uint32_t rate = 22050, samples = rate / 10;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        // Counts half periods, 880 a second, and changes sign at each: samples 0 to 25 are +300,
        // then sample 26 gives 22880 / 22050 = 1 and turns to -300. The result is a square wave.
        const auto v = static_cast<int16_t>((i * 440 * 2 / rate) % 2 == 0 ? 300 : -300);
        // Low byte first, as WAV wants. Going through uint16_t keeps the shift free of the sign:
        // -300 is 0xfed4 and is stored as d4 fe.
        data.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xff));
        data.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    }
    std::string out;
    const auto u32 = [&out](uint32_t v) { for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xff)); };
    const auto u16 = [&out](uint16_t v) { for (int b = 0; b < 2; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xff)); };
    out += "RIFF";
    // The RIFF size leaves out its own first eight bytes: 2205 samples make 4410 bytes of data, so
    // 4446 is written for a file of 4454.
    u32(static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(static_cast<uint32_t>(data.size()));
    return out + data;
}

// What stands in a sound's place is never opened unless it is a regular
// file, and one the manifest lists must be the listed one; a good sound
// plays, as an effect and as music.
TEST(SdlAudio, OnlyRegularFilesTheManifestAgreesWithAreOpened) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platformtest::TempFolder dir;
    const std::string tone = quietTone();
    platformtest::writeFile(dir.file("tone.wav"), tone);
    platformtest::writeFile(dir.file("listed.wav"), tone);
    // Same length and same header as the listed file, with only the last sample changed, so the
    // checksum is what tells them apart.
    platformtest::writeFile(dir.file("changed.wav"), tone.substr(0, tone.size() - 2) + "xx");
    // Opening a pipe that nobody writes to blocks, so a player that opened it would hang here.
    ASSERT_EQ(::mkfifo(dir.file("fifo.wav").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.file("folder.wav"));
    const unsigned long crc = crc32(0UL, reinterpret_cast<const Bytef*>(tone.data()), static_cast<uInt>(tone.size()));
    char line[64];
    std::snprintf(line, sizeof line, "%08lx", crc);
    // Both names get the checksum of the untouched tone. tone.wav is left out on purpose of the
    // list, so the second half also covers a good file the manifest does not mention.
    platformtest::writeFile(dir.file("manifest.txt"), std::string("listed.wav\t0\t0\t") + line + "\nchanged.wav\t0\t0\t" +
                                                          line + "\n");
    engine::setAssetRoot(dir.path());
    engine::sdl::SdlAudio audio;
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    ::testing::internal::CaptureStderr();
    for (const char* name : {"fifo.wav", "folder.wav", "changed.wav"}) {
        audio.playEffect(name);
        audio.playMusic(name, false);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* name : {"fifo.wav", "folder.wav", "changed.wav"})
        EXPECT_NE(err.find(std::string("missing asset: ") + name + " ("), std::string::npos) << err;
    EXPECT_NE(err.find("changed.wav (damaged"), std::string::npos) << err;
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    ::testing::internal::CaptureStderr();
    for (const char* name : {"tone.wav", "listed.wav"}) {
        SCOPED_TRACE(name);
        audio.playEffect(name);
        // Channel -1 asks for the number of busy channels; the tone before may still be sounding,
        // hence at least one.
        EXPECT_GE(Mix_Playing(-1), 1) << "the effect plays";
        audio.playMusic(name, true);
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music plays";
        audio.stopMusic();
    }
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("missing asset"), std::string::npos) << err;
    engine::setAssetRoot(engine::defaultAssetRoot());
}

} // namespace
