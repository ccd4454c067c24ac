#include "HostAudio.h"

#include <algorithm>

namespace engine::android {

// The engine's bus gains, so the phone's mix sits as the desktop's and the
// page's do; the host's own mixer holds the voices.
HostAudio::HostAudio(SoundHost& host) : mHost(host) { mHost.setMusicVolume(mix::kMusicGain); }

void HostAudio::playMusic(const std::string& file, bool loop) {
    mMusic = file;
    mHost.playMusic(file, loop);
}

void HostAudio::stopMusic() {
    if (mMusic.empty()) return;
    mMusic.clear();
    mHost.stopMusic();
}

void HostAudio::playEffect(const std::string& file) {
    if (mMuted || mEffectsVolume <= 0.0f || file.empty()) return;
    const uint64_t key = mEffectKeys.try_emplace(file, mEffectKeys.size() + 1).first->second;
    const mix::VoiceCap::Pick pick = mVoices.start(key, [](int) { return true; });
    if (pick.cut) mHost.stopEffect(pick.voice);
    mHost.playEffect(file, mEffectsVolume * mix::kEffectsGain, pick.voice);
}

void HostAudio::setEffectsVolume(float v) { mEffectsVolume = std::clamp(v, 0.0f, 1.0f); }

void HostAudio::setMuted(bool muted) {
    if (muted == mMuted) return;
    mMuted = muted;
    mHost.setMusicVolume(muted ? 0.0f : mix::kMusicGain);
}

} // namespace engine::android
