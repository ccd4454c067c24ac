#include "engine/SoundMix.h"

#include <cmath>

namespace engine::mix {

int clampVolumeStep(int step) { return step < 0 ? 0 : (step > kVolumeSteps ? kVolumeSteps : step); }

float volumeGain(int step) {
    step = clampVolumeStep(step);
    if (step == 0) return 0.0f;
    return static_cast<float>(std::pow(10.0, -3.0 * (kVolumeSteps - step) / 20.0));
}

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling)
    : mChannels(channels < 1 ? 1 : (channels > kMostChannels ? kMostChannels : channels)),
      mCeiling(ceiling) {
    const double rate = sampleRate > 0 ? sampleRate : 44100;
    mRelease = static_cast<float>(1.0 - std::exp(-1.0 / (0.08 * rate)));
    mOutputStep = static_cast<float>(1.0 / (0.005 * rate));
    mBox.fill(1.0f);
}

void PeakLimiter::process(float* samples, int frames) {
    // One read of the wanted volume per block: it may be set from another thread.
    const float target = mTargetOutput.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<ptrdiff_t>(f) * mChannels;
        const float g = processFrame(frame);
        if (mOutput != target) {
            const float d = target - mOutput;
            mOutput = std::fabs(d) <= mOutputStep ? target : mOutput + (d > 0 ? mOutputStep : -mOutputStep);
        }
        for (int c = 0; c < mChannels; ++c) {
            float v = frame[c] * g;
            // The gain already keeps v inside; this only catches rounding.
            if (v > mCeiling) v = mCeiling;
            if (v < -mCeiling) v = -mCeiling;
            frame[c] = v * mOutput;
        }
    }
}

// Takes in one frame, hands back (in place) the frame kLookahead - 1 frames
// older, with the gain it is to be played at. Every frame's gain is the mean
// of kLookahead released gains, each at most the need of every frame within
// kLookahead of it, so the mean is at most the need of the frame going out.
float PeakLimiter::processFrame(float* frame) {
    float peak = 0;
    for (int c = 0; c < mChannels; ++c) peak = std::fmax(peak, std::fabs(frame[c]));
    const float need = peak > mCeiling ? mCeiling / peak : 1.0f;

    // The minimum need of the last kLookahead frames.
    while (mNeedCount > 0 && mNeedIndex[mNeedHead] + kLookahead <= mFrame) {
        mNeedHead = (mNeedHead + 1) % kLookahead;
        --mNeedCount;
    }
    while (mNeedCount > 0 && mNeedValue[(mNeedHead + mNeedCount - 1) % kLookahead] >= need) --mNeedCount;
    const int tail = (mNeedHead + mNeedCount) % kLookahead;
    mNeedValue[tail] = need;
    mNeedIndex[tail] = mFrame;
    ++mNeedCount;
    const float held = mNeedValue[mNeedHead];

    mReleased = std::fmin(held, mReleased + (1.0f - mReleased) * mRelease);
    const int slot = static_cast<int>(mFrame % kLookahead);
    mBoxSum += static_cast<double>(mReleased) - mBox[slot];
    mBox[slot] = mReleased;
    if (slot == kLookahead - 1) { // now and then summed afresh, so rounding never piles up
        mBoxSum = 0;
        for (float b : mBox) mBoxSum += b;
    }
    const float gain = static_cast<float>(mBoxSum / kLookahead);

    float* in = &mDelay[static_cast<size_t>(slot) * kMostChannels];
    float* out = &mDelay[static_cast<size_t>((slot + 1) % kLookahead) * kMostChannels];
    for (int c = 0; c < mChannels; ++c) in[c] = frame[c];
    for (int c = 0; c < mChannels; ++c) frame[c] = out[c];
    ++mFrame;
    mGain = gain;
    return gain;
}

} // namespace engine::mix
