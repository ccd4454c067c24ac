// The phone's sound as the module asks the host for it: at most three copies
// of one effect at once, the oldest stopped through the host before a fourth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostAudio.h"

namespace {

// Writes each host call down as a line of text, in order, so a test can compare the whole
// conversation with the host at once. Each test builds a HostAudio over such a recorder, plays
// effects by file name, then checks the log. The voice number is part of each line, so the log
// shows which copy was cut and where its successor sounds.
struct RecordingHost final : engine::android::SoundHost {
    std::vector<std::string> calls;
    void playMusic(const std::string& file, bool) override { calls.push_back("music " + file); }
    void stopMusic() override { calls.push_back("stop music"); }
    // The volume is dropped from the line, so the tests hold only the file, the voice and the
    // order.
    void playEffect(const std::string& file, float, int voice) override {
        calls.push_back("play " + file + " on " + std::to_string(voice));
    }
    void stopEffect(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void setMusicVolume(float) override {}
};

TEST(HostAudio, AFourthCopyOfOneEffectStopsTheOldestThroughTheHost) {
    struct Case {
        const char* what;
        std::vector<std::string> plays;
        std::vector<std::string> expected;
    };
    // In the last case boom.mp3 holds voice 1, so the shots sound on 0, 2 and 3; the fourth shot
    // stops 0 and takes it over.
    const Case cases[] = {
        {"three copies all sound",
         {"shot.mp3", "shot.mp3", "shot.mp3"},
         {"play shot.mp3 on 0", "play shot.mp3 on 1", "play shot.mp3 on 2"}},
        {"a fourth and fifth cut the oldest, then the next oldest",
         {"shot.mp3", "shot.mp3", "shot.mp3", "shot.mp3", "shot.mp3"},
         {"play shot.mp3 on 0", "play shot.mp3 on 1", "play shot.mp3 on 2", "stop 0", "play shot.mp3 on 0",
          "stop 1", "play shot.mp3 on 1"}},
        {"another effect between them neither counts nor is cut",
         {"shot.mp3", "boom.mp3", "shot.mp3", "shot.mp3", "shot.mp3"},
         {"play shot.mp3 on 0", "play boom.mp3 on 1", "play shot.mp3 on 2", "play shot.mp3 on 3", "stop 0",
          "play shot.mp3 on 0"}},
    };
    for (const Case& c : cases) {
        // A new recorder and HostAudio for each case, so no voice or line carries over.
        RecordingHost host;
        engine::android::HostAudio audio(host);
        for (const std::string& file : c.plays) audio.playEffect(file);
        EXPECT_EQ(host.calls, c.expected) << c.what;
    }
}

TEST(HostAudio, MutedOrSilentEffectsReachNoVoice) {
    RecordingHost host;
    engine::android::HostAudio audio(host);
    audio.setMuted(true);
    audio.playEffect("shot.mp3");
    // Unmuted first, so that the zero volume alone must silence the second play.
    audio.setMuted(false);
    audio.setEffectsVolume(0.0f);
    audio.playEffect("shot.mp3");
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
