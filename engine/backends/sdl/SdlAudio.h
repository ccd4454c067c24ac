// Music and sound effects through SDL2_mixer. Files are asset names; each is
// decoded once and kept. Without an audio device everything is accepted and
// nothing is heard (the volume and mute state are still kept).
#pragma once
#include <string>
#include <unordered_map>

#include "engine/Audio.h"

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
    bool isMuted() const { return mMuted; }

    bool hasDevice() const { return mOpen; }
    const std::string& currentMusic() const { return mMusicName; }

private:
    Mix_Chunk* effect(const std::string& file);
    void applyVolumes();

    bool mOpen = false;
    bool mMuted = false;
    float mVolume = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> mEffects; // null: could not be read
    std::unordered_map<std::string, _Mix_Music*> mMusic;
    std::string mMusicName;
};

} // namespace engine::sdl
