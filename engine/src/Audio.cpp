// The recording audio backend: plays nothing, remembers every request.
#include "engine/Audio.h"

#include "engine/Platform.h"

namespace engine {

namespace {
// Appends each request to a list in call order, stamped with the scene manager's frame count, or
// with 0 while no platform is installed. mMusic holds the file last given to playMusic until
// stopMusic clears it.
uint64_t currentFrame() { return Platform::installed() ? sceneManager().frameCount() : 0; }
} // namespace

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    mRequests.push_back({Kind::Music, file, currentFrame(), loop});
    mMusic = file;
}

void RecordingAudio::stopMusic() {
    mRequests.push_back({Kind::StopMusic, {}, currentFrame(), false});
    mMusic.clear();
}

void RecordingAudio::playEffect(const std::string& file) {
    mRequests.push_back({Kind::Effect, file, currentFrame(), false});
}

// Gives one entry per matching request, so an effect asked for twice in one frame lists that frame
// twice.
std::vector<uint64_t> RecordingAudio::effectFrames(const std::string& file) const {
    std::vector<uint64_t> frames;
    for (const Request& r : mRequests)
        if (r.kind == Kind::Effect && r.file == file) frames.push_back(r.frame);
    return frames;
}

} // namespace engine
