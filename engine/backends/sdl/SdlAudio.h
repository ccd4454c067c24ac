// Music and sound effects through SDL2_mixer. Files are asset names; each is
// decoded once and kept. Without an audio device everything is accepted and
// nothing is heard (the volume and mute state are still kept).
//
// The mix is the engine's (SoundMix.h): effects share a fixed set of
// channels with a cap on copies of one effect, the buses have their gains,
// and the master output goes through a peak limiter (mixed in float, so
// nothing clips before the limiter sees it) and then the master volume.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/SoundMix.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlAudio final : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file) override;
    float effectsVolume() const override { return mVolume; }
    void setEffectsVolume(float v) override;
    void setMuted(bool m) override;
    void setMasterVolume(float v) override;
    void setMusicVolume(float v) override;
    bool isMuted() const { return mMuted; }

    bool hasDevice() const { return mOpen; }
    const std::string& currentMusic() const { return mMusicName; }

private:
    Mix_Chunk* effect(const std::string& file);
    void applyVolumes();
    static void postMix(void* self, unsigned char* stream, int bytes);

    bool mOpen = false;
    bool mAudioStarted = false; // the audio subsystem is up without a device (quit at the end)
    bool mMuted = false;
    float mVolume = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> mEffects; // null: could not be read
    std::unordered_map<std::string, std::string> mMusicBytes; // what each music streams from
    std::unordered_map<std::string, _Mix_Music*> mMusic;
    std::string mMusicName;
    mix::VoiceCap mVoices;
    std::unique_ptr<mix::PeakLimiter> mLimiter; // when the mixer runs in float
    int mChannels = 2;
};

} // namespace engine::sdl
