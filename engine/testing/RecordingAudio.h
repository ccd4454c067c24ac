// Audio that plays nothing and remembers every request with the frame it was
// made in: the headless runner's sound, and what tests read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

class RecordingAudio : public Audio {
public:
    enum class Kind { Music, StopMusic, Effect };
    struct Request { Kind kind; std::string file; uint64_t frame; bool loop; };
    // Room for a long battle's requests, so recording rarely allocates mid-game.
    // Only the latest 8192 to 16384 requests are kept (a run of hours stays small).
    RecordingAudio() { mRequests.reserve(4096); }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file) override;
    float effectsVolume() const override { return mVolume; }
    void setEffectsVolume(float v) override { mVolume = v; }

    const std::vector<Request>& requests() const { return mRequests; }
    void clear() { mRequests.clear(); }
    // Effects named `file`, in order.
    std::vector<uint64_t> effectFrames(const std::string& file) const;
    const std::string& currentMusic() const { return mMusic; }

private:
    std::vector<Request> mRequests;
    std::string mMusic;
    float mVolume = 1.0f;
};

} // namespace engine
