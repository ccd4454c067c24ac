// How the game's sounds are mixed, decided once for every audio backend: how
// many copies of one effect may sound at once, the gains of the music and
// effects buses, the master volume steps, and the ceiling of the master
// output. The game's sound files peak near full scale each; played as they
// come, a volley of overlapping shots simply adds up and clips.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace engine::mix {

// Copies of one effect sounding at once; a further copy cuts the oldest.
constexpr int kMaxCopies = 3;
// Voices (mixer channels, browser sources) for effects in all.
constexpr int kVoices = 24;
// Linear gains of the buses ahead of the master.
constexpr float kMusicGain = 0.56f;
constexpr float kEffectsGain = 0.4f;
// No sample of the master output rises above this (-2 dBFS), which leaves
// room for the peaks between samples under -1 dBFS.
constexpr float kCeiling = 0.7943282f;

// The master volume in steps of a tenth, 0 (silent) to 10 (full).
constexpr int kVolumeSteps = 10;
constexpr int kDefaultVolumeStep = kVolumeSteps;
// The saved entry that keeps the player's volume (a plain integer, 0..10).
constexpr const char* kVolumeKey = "MASTER_VOLUME";
// A step as a linear gain: the steps are even in loudness (about 3 dB each
// below full), so each press sounds like the same change.
float volumeGain(int step);
int clampVolumeStep(int step);

// Which voice a new copy of an effect takes, and whether it first cuts what
// that voice is playing. Effects are told apart by a key of the backend's
// (its decoded sound). `sounding(voice)` says whether a voice still plays.
class VoiceCap {
public:
    struct Pick {
        int voice = -1;
        bool cut = false; // the voice is still playing: stop it first
    };

    template <class Sounding>
    Pick start(uint64_t effect, Sounding&& sounding) {
        int copies = 0, oldestCopy = -1, oldest = -1, idle = -1;
        for (int v = 0; v < kVoices; ++v) {
            if (!mVoices[v].used || !sounding(v)) {
                if (idle < 0) idle = v;
                mVoices[v].used = false;
                continue;
            }
            if (oldest < 0 || mVoices[v].order < mVoices[oldest].order) oldest = v;
            if (mVoices[v].effect != effect) continue;
            ++copies;
            if (oldestCopy < 0 || mVoices[v].order < mVoices[oldestCopy].order) oldestCopy = v;
        }
        Pick pick;
        if (copies >= kMaxCopies) pick = {oldestCopy, true};
        else if (idle >= 0) pick = {idle, false};
        else pick = {oldest, true}; // every voice busy: the oldest sound makes room
        mVoices[pick.voice] = {effect, ++mOrder, true};
        return pick;
    }

private:
    struct Voice {
        uint64_t effect = 0;
        uint64_t order = 0; // when it started
        bool used = false;
    };
    std::array<Voice, kVoices> mVoices{};
    uint64_t mOrder = 0;
};

// A look-ahead peak limiter on the master output: the gain falls smoothly
// ahead of a peak, so that no output sample passes the ceiling, and comes
// back over about 80 ms. It delays the sound by kLookahead frames. Works on
// interleaved float samples (up to kMostChannels) and never allocates.
class PeakLimiter {
public:
    static constexpr int kLookahead = 64;
    static constexpr int kMostChannels = 8;

    PeakLimiter(int sampleRate, int channels, float ceiling = kCeiling);

    void process(float* samples, int frames);
    // The master volume, applied after limiting; changes are eased over a
    // few milliseconds so a step does not click. May be set from any thread.
    void setOutputGain(float gain) { mTargetOutput.store(gain, std::memory_order_relaxed); }
    float gain() const { return mGain; }

private:
    float processFrame(float* frame);

    int mChannels;
    float mCeiling;
    float mRelease;                 // per-frame share of the way back to 1
    float mOutputStep;              // per-frame change of the output gain
    std::atomic<float> mTargetOutput{1.0f};
    float mOutput = 1.0f;

    // The delayed input, kLookahead frames.
    std::array<float, kLookahead * kMostChannels> mDelay{};
    // The gain each input frame needs, and the minimum of the last
    // kLookahead of them (a queue of rising values).
    std::array<float, kLookahead> mNeedValue{};
    std::array<uint64_t, kLookahead> mNeedIndex{};
    int mNeedHead = 0, mNeedCount = 0;
    // The released gains of the last kLookahead frames, averaged.
    std::array<float, kLookahead> mBox{};
    double mBoxSum = kLookahead;
    float mReleased = 1.0f;
    float mGain = 1.0f;
    uint64_t mFrame = 0;
};

} // namespace engine::mix
