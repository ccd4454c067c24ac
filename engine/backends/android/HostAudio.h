// Sound on a host that plays it itself (an Android activity: SoundPool for
// the effects, MediaPlayer for the music): the engine's requests become calls
// on the host, by asset name, at the engine's bus gains. The host reads the
// files from its own packed assets; nothing is decoded here.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/SoundMix.h"

namespace engine::android {

// What the host does with sound. Volumes are 0..1; an effect's volume is the
// effects' volume at the moment it is started. Effects play on numbered
// voices (0 to mix::kVoices - 1) that the module hands out: a voice the
// module cuts is stopped by its number before it is used again.
class SoundHost {
public:
    virtual ~SoundHost() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const std::string& file, float volume, int voice) = 0;
    virtual void stopEffect(int voice) = 0;
    virtual void setMusicVolume(float volume) = 0;
};

class HostAudio final : public Audio {
public:
    explicit HostAudio(SoundHost& host);
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file) override;
    float effectsVolume() const override { return mEffectsVolume; }
    void setEffectsVolume(float v) override;
    void setMuted(bool muted) override;

private:
    SoundHost& mHost;
    float mEffectsVolume = 1.0f;
    bool mMuted = false;
    std::string mMusic; // playing now (empty: none)
    // The host does not say when a voice falls silent: every voice counts as
    // sounding until it is used again, so a copy past the cap always stops the
    // oldest one (stopping a finished voice does nothing).
    mix::VoiceCap mVoices;
    std::unordered_map<std::string, uint64_t> mEffectKeys;
};

} // namespace engine::android
