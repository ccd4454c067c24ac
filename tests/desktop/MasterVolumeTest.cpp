// The player's master volume: its steps, mute, and the settings it lives in,
// saved only when the player changes the volume; an old store's
// "MASTER_VOLUME" moves into the settings and out of the store.
#include <gtest/gtest.h>

#include "MasterVolume.h"
#include "RecordingAudio.h"
#include "engine/KeyValueStore.h"

namespace {

// Keeps the last mute state it was given, so a test can ask what the player would hear.
struct HeardAudio : engine::RecordingAudio {
    bool muted = false;
    void setMuted(bool m) override { muted = m; }
};

// Counts saves and writes no file. The values stay in memory, so handing the same keeper to a
// second MasterVolume acts as the next run of the game.
struct CountingKeeper : frontend::SettingsKeeper {
    int saves = 0;
    void save() override { ++saves; }
};

TEST(MasterVolume, StepsAreSavedOnlyWhenThePlayerChangesThem) {
    HeardAudio audio;
    CountingKeeper settings;
    frontend::MasterVolume volume(audio, settings);
    EXPECT_EQ(volume.step(), 10) << "full volume without a saved one";
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_EQ(settings.saves, 0) << "nothing is written before the player asks";

    float last = audio.masterVolume();
    // Goes through the ten steps from 9 down to 0. Each must be strictly quieter than the one
    // before, so no two steps may share a volume.
    for (int expected = 9; expected >= 0; --expected) {
        volume.quieter();
        EXPECT_EQ(volume.step(), expected);
        EXPECT_LT(audio.masterVolume(), last);
        last = audio.masterVolume();
    }
    EXPECT_EQ(audio.masterVolume(), 0.0f) << "the lowest step is silence";
    // Taken once the volume is at 0, so the next quieter() has nothing to change and must leave
    // the count as it is.
    const int saves = settings.saves;
    volume.quieter();
    EXPECT_EQ(volume.step(), 0);
    EXPECT_EQ(settings.saves, saves) << "no change, no write";
    volume.louder();
    volume.louder();
    EXPECT_EQ(settings.values().master, 2);

    // The next run starts where the player left it.
    HeardAudio again;
    frontend::MasterVolume next(again, settings);
    EXPECT_EQ(next.step(), 2);
    EXPECT_FLOAT_EQ(again.masterVolume(), audio.masterVolume());
    // Eight of the twelve steps lead from 2 to 10; the other four must be held there.
    for (int i = 0; i < 12; ++i) next.louder();
    EXPECT_EQ(next.step(), 10);
    EXPECT_FLOAT_EQ(again.masterVolume(), 1.0f);
}

TEST(MasterVolume, MuteTogglesIsKeptAndAVolumeKeyEndsIt) {
    HeardAudio audio;
    CountingKeeper settings;
    frontend::MasterVolume volume(audio, settings);
    volume.toggleMute();
    EXPECT_TRUE(audio.muted && volume.muted());
    EXPECT_TRUE(settings.values().muted) << "a mute is kept for the next run";
    volume.toggleMute();
    EXPECT_FALSE(audio.muted);
    // Muted once more, so that quieter() has a mute to end. The step then goes from 10 to 9, which
    // shows that muting never touched it.
    volume.toggleMute();
    volume.quieter();
    EXPECT_FALSE(audio.muted) << "a change of volume is meant to be heard";
    EXPECT_FALSE(settings.values().muted);
    EXPECT_EQ(volume.step(), 9);

    HeardAudio next;
    // Set before the constructor runs, because the constructor is what passes a kept mute to the
    // audio.
    settings.values().muted = true;
    frontend::MasterVolume again(next, settings);
    EXPECT_TRUE(next.muted) << "a kept mute is applied at start";
}

TEST(MasterVolume, MusicAndEffectsVolumesReachTheAudio) {
    HeardAudio audio;
    CountingKeeper settings;
    settings.values().music = 0;
    settings.values().effects = 10;
    frontend::MasterVolume volume(audio, settings);
    EXPECT_EQ(audio.musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    settings.values().music = 10;
    settings.values().effects = 0;
    // The values were changed directly in the settings and not through a method of MasterVolume,
    // so apply() is called to pass them on.
    volume.apply();
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
}

// Values out of range are held to 0 to 10: 99 becomes 10 and -5 becomes 0, while 4 stays.
TEST(MasterVolume, AnOldStoresEntryMovesIntoTheSettingsHeldToTheSteps) {
    for (auto [saved, step] : {std::pair{99, 10}, {-5, 0}, {4, 4}}) {
        engine::KeyValueStore store;
        store.setInt("MASTER_VOLUME", saved);
        // A neighbouring entry, there to show that the move removes only its own key.
        store.setInt("KEY_BEST", 40);
        CountingKeeper settings;
        EXPECT_TRUE(frontend::MasterVolume::takeFromOldStore(store, settings));
        EXPECT_EQ(settings.values().master, step) << saved;
        EXPECT_EQ(settings.saves, 1) << "the moved volume is saved at once";
        EXPECT_FALSE(store.hasKey("MASTER_VOLUME")) << "the store again holds only the game's keys";
        EXPECT_EQ(store.getInt("KEY_BEST"), 40);
        // The first call removed the key, so a second finds nothing, returns false and leaves the
        // step alone.
        EXPECT_FALSE(frontend::MasterVolume::takeFromOldStore(store, settings)) << "read once";
        EXPECT_EQ(settings.values().master, step);
    }
}

} // namespace
