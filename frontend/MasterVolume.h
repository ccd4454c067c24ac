// The player's master volume: ten steps down from full with `-` and `=`,
// M muting and unmuting, applied to the audio service at once. The step is
// kept in the saved file under a plain entry of its own, written only when
// the player changes it (so a run nobody touches leaves the file as it was).
#pragma once
#include <cstdint>

namespace engine {
class Audio;
class KeyValueStore;
}

namespace frontend {

class MasterVolume {
public:
    // Reads the saved step (full volume when there is none) and applies it.
    MasterVolume(engine::Audio& audio, engine::KeyValueStore& store);

    void louder() { setStep(mStep + 1); }
    void quieter() { setStep(mStep - 1); }
    void toggleMute();

    int step() const { return mStep; } // 0..10
    bool muted() const { return mMuted; }
    // Grows with every change the player made, for a front-end's notice.
    uint64_t changes() const { return mChanges; }

private:
    void setStep(int step);
    void apply();

    engine::Audio& mAudio;
    engine::KeyValueStore& mStore;
    int mStep;
    bool mMuted = false;
    uint64_t mChanges = 0;
};

} // namespace frontend
