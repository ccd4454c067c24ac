// Background music and sound effects. File names are asset names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// Plays nothing; remembers every request with the frame it was made in.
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
