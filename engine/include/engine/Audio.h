// Background music and sound effects. File names are asset names.
#pragma once
#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const std::string& file) = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void setMuted(bool m) { (void)m; }
    // The player's volume over everything (music and effects), 0 to 1.
    virtual void setMasterVolume(float v) { mMasterVolume = v; }
    float masterVolume() const { return mMasterVolume; }
    // The player's music volume (the music bus after its gain), 0 to 1.
    virtual void setMusicVolume(float v) { mMusicVolume = v; }
    float musicVolume() const { return mMusicVolume; }

protected:
    float mMasterVolume = 1.0f;
    float mMusicVolume = 1.0f;
};

} // namespace engine
