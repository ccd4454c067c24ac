// The player's volumes: the master volume in ten steps down from full with
// `-` and `=`, M muting and unmuting, and the music and effects volumes of
// the settings panel, applied to the audio service at once. They live in the
// player's settings (Settings.h), saved only when the player changes them
// (so a run nobody touches leaves the file as it was).
#pragma once
#include <cstdint>

#include "Settings.h"

namespace engine {
class Audio;
class KeyValueStore;
}

namespace frontend {

class MasterVolume {
public:
    // Applies the volumes the settings hold.
    MasterVolume(engine::Audio& audio, SettingsKeeper& settings);

    void louder() { setStep(step() + 1); }
    void quieter() { setStep(step() - 1); }
    void toggleMute();
    // After the settings panel changed a volume or the mute: heard at once.
    void apply();

    int step() const { return mSettings.values().master; } // 0..10
    bool muted() const { return mSettings.values().muted; }
    // Grows with every change the player made, for a front-end's notice.
    uint64_t changes() const { return mChanges; }

    // Earlier versions kept the master volume in the game's own store as
    // "MASTER_VOLUME": moved into the settings (held to the steps) and taken
    // out of the store, which is flushed. True when there was one.
    static bool takeFromOldStore(engine::KeyValueStore& store, SettingsKeeper& settings);

private:
    void setStep(int step);

    engine::Audio& mAudio;
    SettingsKeeper& mSettings;
    uint64_t mChanges = 0;
};

} // namespace frontend
