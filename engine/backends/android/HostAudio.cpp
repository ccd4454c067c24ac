#include "HostAudio.h"

#include <algorithm>

namespace engine::android {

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
    mHost.playEffect(file, mEffectsVolume);
}

void HostAudio::setEffectsVolume(float v) { mEffectsVolume = std::clamp(v, 0.0f, 1.0f); }

void HostAudio::setMuted(bool muted) {
    if (muted == mMuted) return;
    mMuted = muted;
    mHost.setMusicVolume(muted ? 0.0f : 1.0f);
}

} // namespace engine::android
