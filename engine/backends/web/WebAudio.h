// Music and sound effects through the browser's Web Audio: the browser
// decodes the MP3 files itself (read from the packaged asset tree), each once,
// and keeps the decoded sound for every later play.
//
// The mix is the engine's (SoundMix.h): the same cap on copies of one effect
// and the same bus gains, with Web Audio's compressor holding the master's
// peaks, then the master volume.
//
// Browsers start audio only after the player has touched the page; until then
// requests are remembered (the music starts at the first touch or key, the
// effects of that silent time are dropped, as a muted device would).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/SoundMix.h"

namespace engine::web {

class WebAudio final : public Audio {
public:
    WebAudio();
    ~WebAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file) override;
    float effectsVolume() const override { return mVolume; }
    void setEffectsVolume(float v) override;
    void setMuted(bool m) override;
    void setMasterVolume(float v) override;

    // Starts decoding every sound of the asset tree in the background, so the
    // first shot of a battle is not the one that waits for its decoding.
    void warmUp();

private:
    float mVolume = 1.0f;
    bool mMuted = false;
    mix::VoiceCap mVoices;                                // the same cap as every backend's
    std::unordered_map<std::string, uint64_t> mEffectKeys; // an effect's key for the cap
};

} // namespace engine::web
