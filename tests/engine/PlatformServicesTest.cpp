// Installing a Platform, the asset root and missing-asset reporting, and the
// recording audio's frame stamps.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "engine/Engine.h"
#include "engine/RegistryJavaBridge.h"

using platformtest::TempFolder;

namespace {
// Gives tests the options for a Platform that has the real asset folder but no store file, then
// checks what constructing one installs and what its options do. A Platform's services are reached
// through free functions such as store() and audio(), valid while it lives, so each test keeps its
// Platform in a local scope. The asset tests need no Platform: they set the asset root directly
// and work on a temporary folder or an environment variable.
engine::PlatformOptions memoryOptions() {
    engine::PlatformOptions o;
    o.assetRoot = ROTORFALL_ASSET_DIR;
    return o;
}
} // namespace

TEST(Platform, InstallsItsServicesForItsLifetime) {
    EXPECT_FALSE(engine::Platform::installed());
    {
        // The inner block ends the Platform's life before the last check, which expects nothing to
        // be installed any more.
        engine::PlatformOptions o = memoryOptions();
        o.visibleSize = {960, 640};
        o.seed = 12345;
        engine::Platform platform(o);
        ASSERT_TRUE(engine::Platform::installed());
        EXPECT_EQ(&engine::Platform::current(), &platform);
        EXPECT_EQ(&engine::store(), &platform.store());
        EXPECT_EQ(&engine::sceneManager(), &platform.scenes());
        EXPECT_EQ(engine::sceneManager().visibleSize(), engine::Size(960, 640));
        EXPECT_EQ(engine::assetRoot(), ROTORFALL_ASSET_DIR);
        // This is the first number RandomTest pins for seed 12345, so nothing may draw from the
        // source while the Platform starts.
        EXPECT_EQ(engine::randomBits(), 1411482639u); // seeded with the options' seed
        EXPECT_EQ(engine::store().path(), "");
        // Given no audio the run is silent (not a recorder); given no bridge,
        // no host method is found.
        EXPECT_EQ(dynamic_cast<engine::RecordingAudio*>(&engine::audio()), nullptr);
        // Silent audio still accepts requests and remembers the volume it is given.
        engine::audio().playEffect("btn_click3.mp3");
        engine::audio().setEffectsVolume(0.5f);
        EXPECT_EQ(engine::audio().effectsVolume(), 0.5f);
        EXPECT_NE(dynamic_cast<engine::RegistryJavaBridge*>(&engine::javaBridge()), nullptr);
        engine::StaticMethodInfo info;
        EXPECT_FALSE(engine::javaBridge().getStaticMethodInfo(info, "org/lumora/cpp/AppActivity", "showAds2", "()V"));
    }
    EXPECT_FALSE(engine::Platform::installed());
}

TEST(Platform, LanguageBecomesATwoLetterCode) {
    struct Case { const char* given; const char* code; };
    // The code is lower case and drops region and encoding: "zh_CN.UTF-8" gives "zh". "C", "" and
    // "POSIX" name no language and give "en"; taking the first two letters blindly would turn
    // "POSIX" into "po".
    const Case cases[] = {{"zh", "zh"}, {"zh_CN.UTF-8", "zh"}, {"zh-Hant", "zh"}, {"ZH", "zh"},
                          {"en_US.UTF-8", "en"}, {"fr", "fr"}, {"C", "en"}, {"", "en"},
                          {"POSIX", "en"}};
    for (const Case& c : cases) {
        engine::PlatformOptions o = memoryOptions();
        o.language = c.given;
        engine::Platform platform(o);
        EXPECT_EQ(engine::deviceLanguage(), c.code) << '"' << c.given << '"';
    }
}

TEST(Platform, StoreFileIsReadAtStart) {
    TempFolder dir;
    // Written before the Platform is constructed, because the file is read then. Below the header
    // line, tabs separate the fields of an entry.
    platformtest::writeFile(dir.file("s.txt"), "rotorfall-store 1\ni\tGOLD_NUM\t42\n");
    engine::PlatformOptions o = memoryOptions();
    o.storePath = dir.file("s.txt");
    engine::Platform platform(o);
    EXPECT_EQ(engine::store().getInt("GOLD_NUM"), 42);
}

TEST(Platform, RecordingAudioStampsRequestsWithTheFrame) {
    auto recorder = std::make_unique<engine::RecordingAudio>();
    // Taken before the pointer is moved into the Platform. The object itself stays where it is, so
    // the reference holds as long as its new owner keeps it.
    engine::RecordingAudio& audio = *recorder;
    engine::Platform platform(memoryOptions(), std::move(recorder));
    audio.playMusic("bg.mp3", true);
    for (int i = 0; i < 5; ++i) engine::sceneManager().stepFrame();
    audio.playEffect("btn_click3.mp3");
    engine::sceneManager().stepFrame();
    audio.playEffect("buy.mp3");
    audio.playEffect("btn_click3.mp3");
    audio.stopMusic();
    // A stamp is the number of frames stepped so far: five steps before the first click give 5,
    // one more gives 6 for the rest.
    EXPECT_EQ(audio.effectFrames("btn_click3.mp3"), (std::vector<uint64_t>{5, 6}));
    EXPECT_EQ(audio.effectFrames("buy.mp3"), (std::vector<uint64_t>{6}));
    // The music, three effects and the stop share one list in call order, so the stop is at index
    // 4.
    ASSERT_EQ(audio.requests().size(), 5u);
    EXPECT_EQ(audio.requests()[0].kind, engine::RecordingAudio::Kind::Music);
    EXPECT_TRUE(audio.requests()[0].loop);
    EXPECT_EQ(audio.requests()[0].frame, 0u);
    EXPECT_EQ(audio.requests()[4].kind, engine::RecordingAudio::Kind::StopMusic);
    EXPECT_EQ(audio.currentMusic(), "");
    audio.setEffectsVolume(0.25f);
    EXPECT_EQ(audio.effectsVolume(), 0.25f);
}

TEST(Assets, MissingAssetIsReportedOncePerName) {
    TempFolder dir;
    engine::setAssetRoot(dir.path());
    std::vector<std::string> hooked;
    engine::setMissingAssetHook([&](const std::string& n) { hooked.push_back(n); });
    testing::internal::CaptureStderr();
    engine::reportMissingAsset("nothing.png");
    engine::reportMissingAsset("nothing.png");
    engine::reportMissingAsset("fonts/none.ttf");
    const std::string err = testing::internal::GetCapturedStderr();
    // The hook refers to a local vector and must be removed before the test returns.
    engine::setMissingAssetHook(nullptr);
    EXPECT_EQ(err, "missing asset: nothing.png\nmissing asset: fonts/none.ttf\n");
    EXPECT_EQ(hooked, (std::vector<std::string>{"nothing.png", "fonts/none.ttf"}));
}

TEST(Assets, NamesResolveUnderTheRoot) {
    TempFolder dir;
    ::mkdir(dir.file("fonts").c_str(), 0755);
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after "in".
    platformtest::writeFile(dir.file("fonts/a b.fnt"), std::string("in\0side", 7));
    // A trailing slash on the root must not end up doubled in the resolved path.
    engine::setAssetRoot(dir.path() + "/");
    EXPECT_EQ(engine::assetPath("fonts/a b.fnt"), dir.file("fonts/a b.fnt"));
    EXPECT_TRUE(engine::assetExists("fonts/a b.fnt"));
    EXPECT_FALSE(engine::assetExists("fonts"));   // a folder is not an asset
    EXPECT_FALSE(engine::assetExists(""));
    std::string bytes;
    ASSERT_TRUE(engine::readAsset("fonts/a b.fnt", bytes));
    EXPECT_EQ(bytes, std::string("in\0side", 7));
    EXPECT_FALSE(engine::readAsset("fonts/missing.fnt", bytes));
    // A failed read empties the string, so the bytes of the earlier read do not linger.
    EXPECT_EQ(bytes, "");
}

TEST(Assets, EnvironmentChoosesTheDefaultRoot) {
    const char* before = std::getenv("ROTORFALL_ASSETS");
    // Copied at once, since the pointer from getenv may not survive the setenv and unsetenv calls
    // below.
    const std::string saved = before ? before : "";
    ::setenv("ROTORFALL_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(engine::defaultAssetRoot(), "/somewhere/assets");
    ::unsetenv("ROTORFALL_ASSETS");
    EXPECT_NE(engine::defaultAssetRoot(), "/somewhere/assets");
    if (before) ::setenv("ROTORFALL_ASSETS", saved.c_str(), 1);
}
