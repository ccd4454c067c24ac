// A test's own engine: an installed Platform with a memory (or temp-file)
// store, a RecordingAudio, the generated asset tree, and the log captured.
//
//   TestPlatform env;                       // memory store, "en", 1136x640
//   env.audio().requests();                 // what was played
//   env.logged("checksum verify failed.");  // was this exact line written?
//
// Or derive a fixture from GameTest, which holds one as `env`.
#pragma once
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "RecordingJavaHost.h"
#include "engine/Engine.h"

namespace gametest {

class TestPlatform {
public:
    // Options every test starts from: memory store, English, seed 1, the
    // default visible size, the generated assets.
    static engine::PlatformOptions defaultOptions() {
        engine::PlatformOptions options;
        options.assetRoot = ROTORFALL_ASSET_DIR;
        return options;
    }

    // A store file path in this process's own temp folder (test programs of
    // several builds run side by side), removed first so every test starts
    // from a fresh install.
    static std::string freshStorePath(const std::string& name) {
        static const platformtest::TempFolder folder;
        std::string path = folder.file("rotorfall-" + name + ".store");
        std::remove(path.c_str());
        std::remove((path + ".tmp").c_str());
        std::remove((path + ".corrupt").c_str());
        return path;
    }

    explicit TestPlatform(const engine::PlatformOptions& options = defaultOptions()) {
        auto audio = std::make_unique<engine::RecordingAudio>();
        mAudio = audio.get();
        mPlatform = std::make_unique<engine::Platform>(options, std::move(audio));
        engine::setLogToStdout(false);
        engine::setLogSink([this](const std::string& line) { mLog.push_back(line); });
    }
    ~TestPlatform() {
        engine::setLogSink(nullptr);
        engine::setLogToStdout(true);
        mPlatform.reset();
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    engine::Platform& platform() { return *mPlatform; }
    engine::RecordingAudio& audio() { return *mAudio; }
    engine::KeyValueStore& store() { return mPlatform->store(); }

    const std::vector<std::string>& logLines() const { return mLog; }
    void clearLog() { mLog.clear(); }
    bool logged(const std::string& line) const {
        return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
    }
    size_t countLogged(const std::string& line) const {
        return static_cast<size_t>(std::count(mLog.begin(), mLog.end(), line));
    }

private:
    std::unique_ptr<engine::Platform> mPlatform;
    engine::RecordingAudio* mAudio = nullptr;
    std::vector<std::string> mLog;
};

class GameTest : public ::testing::Test {
protected:
    TestPlatform env;
};

} // namespace gametest
