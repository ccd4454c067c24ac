#include "RecordingAudio.h"

#include "engine/Platform.h"

namespace engine {

namespace {
uint64_t currentFrame() { return Platform::installed() ? sceneManager().frameCount() : 0; }

// A headless run of hours (a soak, a bot) would otherwise keep every sound it
// ever played. Past this many requests the older half is forgotten; tests look
// at runs far shorter than that.
constexpr size_t kMaxRequests = 1 << 14;

void makeRoom(std::vector<RecordingAudio::Request>& requests) {
    if (requests.size() < kMaxRequests) return;
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(kMaxRequests / 2));
}
} // namespace

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    makeRoom(mRequests);
    mRequests.push_back({Kind::Music, file, currentFrame(), loop});
    mMusic = file;
}

void RecordingAudio::stopMusic() {
    makeRoom(mRequests);
    mRequests.push_back({Kind::StopMusic, {}, currentFrame(), false});
    mMusic.clear();
}

void RecordingAudio::playEffect(const std::string& file) {
    makeRoom(mRequests);
    mRequests.push_back({Kind::Effect, file, currentFrame(), false});
}

std::vector<uint64_t> RecordingAudio::effectFrames(const std::string& file) const {
    std::vector<uint64_t> frames;
    for (const Request& r : mRequests)
        if (r.kind == Kind::Effect && r.file == file) frames.push_back(r.frame);
    return frames;
}

} // namespace engine
