// The player's master volume: its steps, mute, and the saved entry that is
// written only when the player changes the volume.
#include <gtest/gtest.h>

#include "MasterVolume.h"
#include "RecordingAudio.h"
#include "engine/KeyValueStore.h"

namespace {

struct HeardAudio : engine::RecordingAudio {
    bool muted = false;
    void setMuted(bool m) override { muted = m; }
};

TEST(MasterVolume, StepsAreSavedOnlyWhenThePlayerChangesThem) {
    HeardAudio audio;
    engine::KeyValueStore store;
    store.setInt("KEY_BEST", 40);
    frontend::MasterVolume volume(audio, store);
    EXPECT_EQ(volume.step(), 10) << "full volume without a saved one";
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_FALSE(store.hasKey("MASTER_VOLUME")) << "nothing is written before the player asks";

    float last = audio.masterVolume();
    for (int expected = 9; expected >= 0; --expected) {
        volume.quieter();
        EXPECT_EQ(volume.step(), expected);
        EXPECT_LT(audio.masterVolume(), last);
        last = audio.masterVolume();
    }
    EXPECT_EQ(audio.masterVolume(), 0.0f) << "the lowest step is silence";
    volume.quieter();
    EXPECT_EQ(volume.step(), 0);
    volume.louder();
    volume.louder();
    EXPECT_EQ(store.getInt("MASTER_VOLUME"), 2);
    EXPECT_EQ(store.getInt("KEY_BEST"), 40);
    EXPECT_FALSE(store.hasKey("MASTER_VOLUME_checksum")) << "a plain entry, not a checked game value";

    // The next run starts where the player left it.
    HeardAudio again;
    frontend::MasterVolume next(again, store);
    EXPECT_EQ(next.step(), 2);
    EXPECT_FLOAT_EQ(again.masterVolume(), audio.masterVolume());
    for (int i = 0; i < 12; ++i) next.louder();
    EXPECT_EQ(next.step(), 10);
    EXPECT_FLOAT_EQ(again.masterVolume(), 1.0f);
}

TEST(MasterVolume, MuteTogglesAndAVolumeKeyEndsIt) {
    HeardAudio audio;
    engine::KeyValueStore store;
    frontend::MasterVolume volume(audio, store);
    volume.toggleMute();
    EXPECT_TRUE(audio.muted && volume.muted());
    volume.toggleMute();
    EXPECT_FALSE(audio.muted);
    volume.toggleMute();
    volume.quieter();
    EXPECT_FALSE(audio.muted) << "a change of volume is meant to be heard";
    EXPECT_EQ(volume.step(), 9);
}

TEST(MasterVolume, ASavedValueOutOfRangeIsHeldToTheSteps) {
    for (auto [saved, step] : {std::pair{99, 10}, {-5, 0}, {4, 4}}) {
        HeardAudio audio;
        engine::KeyValueStore store;
        store.setInt("MASTER_VOLUME", saved);
        EXPECT_EQ(frontend::MasterVolume(audio, store).step(), step) << saved;
    }
}

} // namespace
