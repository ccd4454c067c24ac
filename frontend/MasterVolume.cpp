#include "MasterVolume.h"

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/SoundMix.h"

namespace frontend {

namespace mix = engine::mix;

MasterVolume::MasterVolume(engine::Audio& audio, engine::KeyValueStore& store)
    : mAudio(audio), mStore(store),
      mStep(store.hasKey(mix::kVolumeKey) ? mix::clampVolumeStep(store.getInt(mix::kVolumeKey))
                                          : mix::kDefaultVolumeStep) {
    apply();
}

void MasterVolume::setStep(int step) {
    step = mix::clampVolumeStep(step);
    // A change of volume is heard: it also ends a mute.
    const bool changed = step != mStep || mMuted;
    mMuted = false;
    ++mChanges;
    if (!changed) return;
    mStep = step;
    apply();
    mStore.setInt(mix::kVolumeKey, mStep);
    mStore.flush();
}

void MasterVolume::toggleMute() {
    mMuted = !mMuted;
    ++mChanges;
    mAudio.setMuted(mMuted);
}

void MasterVolume::apply() {
    mAudio.setMuted(mMuted);
    mAudio.setMasterVolume(mix::volumeGain(mStep));
}

} // namespace frontend
