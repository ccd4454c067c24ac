/*
 * Turns the volume steps held in the shared settings into gains on the audio service. The settings
 * are the only copy, so a change is written there first, then handed to the audio, then saved, and
 * apply can be run again after any outside edit.
 */
#include "MasterVolume.h"

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/SoundMix.h"

namespace frontend {

namespace mix = engine::mix;

MasterVolume::MasterVolume(engine::Audio& audio, SettingsKeeper& settings) : mAudio(audio), mSettings(settings) {
    apply();
}

void MasterVolume::setStep(int step) {
    Settings& s = mSettings.values();
    step = mix::clampVolumeStep(step);
    // A change of volume is heard: it also ends a mute.
    const bool changed = step != s.master || s.muted;
    s.muted = false;
    // Counted before the early return, so a press of louder at the top step still raises the
    // count.
    ++mChanges;
    if (!changed) return;
    s.master = step;
    apply();
    mSettings.save();
}

void MasterVolume::toggleMute() {
    mSettings.values().muted = !mSettings.values().muted;
    ++mChanges;
    mAudio.setMuted(muted());
    mSettings.save();
}

void MasterVolume::apply() {
    const Settings& s = mSettings.values();
    mAudio.setMuted(s.muted);
    mAudio.setMasterVolume(mix::volumeGain(mix::clampVolumeStep(s.master)));
    mAudio.setMusicVolume(mix::volumeGain(mix::clampVolumeStep(s.music)));
    mAudio.setEffectsVolume(mix::volumeGain(mix::clampVolumeStep(s.effects)));
}

bool MasterVolume::takeFromOldStore(engine::KeyValueStore& store, SettingsKeeper& settings) {
    if (!store.hasKey(mix::kVolumeKey)) return false;
    settings.values().master = mix::clampVolumeStep(store.getInt(mix::kVolumeKey));
    // Saved in its new place before the old entry is removed.
    settings.save();
    store.remove(mix::kVolumeKey);
    store.flush();
    return true;
}

} // namespace frontend
