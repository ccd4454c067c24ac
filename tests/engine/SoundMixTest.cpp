// The engine's mix: the cap on copies of one effect and the master limiter.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SoundMix.h"

namespace {

using engine::mix::PeakLimiter;
using engine::mix::VoiceCap;

TEST(VoiceCap, AFourthCopyCutsTheOldestAndOtherEffectsTakeFreeVoices) {
    std::vector<bool> playing(engine::mix::kVoices, false);
    // The cap learns which voices still sound only through this callback, so the test decides when
    // a copy ends by clearing its flag.
    const auto sounding = [&](int v) { return bool(playing[v]); };
    VoiceCap cap;
    const auto start = [&](uint64_t effect) {
        const VoiceCap::Pick p = cap.start(effect, sounding);
        playing[p.voice] = true;
        return p;
    };
    // Declarators run left to right, so a is the oldest copy and c the newest; the cuts checked
    // below depend on that order.
    const VoiceCap::Pick a = start(1), b = start(1), c = start(1);
    EXPECT_FALSE(a.cut || b.cut || c.cut);
    EXPECT_TRUE(a.voice != b.voice && b.voice != c.voice && a.voice != c.voice);
    const VoiceCap::Pick d = start(1);
    EXPECT_TRUE(d.cut);
    EXPECT_EQ(d.voice, a.voice) << "the oldest copy makes room";
    // The fourth copy took over a's voice and now counts as the newest, which leaves b as the
    // oldest.
    EXPECT_EQ(start(1).voice, b.voice) << "then the next oldest";

    const VoiceCap::Pick other = start(2);
    EXPECT_FALSE(other.cut) << "another effect is not held to the first one's copies";

    // A copy that has ended frees its place under the cap.
    playing[c.voice] = false;
    // Copies now sound on a's and b's voices only, so this one is the third and nothing has to be
    // cut.
    const VoiceCap::Pick e = start(1);
    EXPECT_FALSE(e.cut);
}

TEST(VoiceCap, WhenEveryVoiceSoundsTheOldestSoundMakesRoom) {
    VoiceCap cap;
    std::vector<int> voiceOf;
    // Each effect gets its own number, so the cap on copies never applies and only the total of
    // kVoices can force a cut.
    for (int i = 0; i < engine::mix::kVoices; ++i) voiceOf.push_back(cap.start(100 + i, [](int) { return true; }).voice);
    const VoiceCap::Pick p = cap.start(999, [](int) { return true; });
    EXPECT_TRUE(p.cut);
    EXPECT_EQ(p.voice, voiceOf[0]);
}

// Stereo frames of a sine of amplitude `a` at `hz`, 44.1 kHz.
std::vector<float> sine(double a, double hz, int frames, int offset = 0) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * (offset + i) / 44100.0));
        // The right channel is the left one negated, so both reach the same peak.
        s.push_back(v);
        s.push_back(-v);
    }
    return s;
}

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

TEST(PeakLimiter, QuietSoundPassesUnchangedOnlyLate) {
    PeakLimiter limiter(44100, 2);
    const std::vector<float> in = sine(0.5, 440, 4000);
    std::vector<float> out = in;
    limiter.process(out.data(), 4000);
    const int late = PeakLimiter::kLookahead - 1;
    // Output frame i is compared with input frame i - late, left channel only; earlier output
    // frames have no input to match.
    for (int i = late; i < 4000; ++i) ASSERT_FLOAT_EQ(out[2 * i], in[2 * (i - late)]) << i;
}

TEST(PeakLimiter, LoudSoundNeverPassesTheCeilingAndTheGainComesBack) {
    PeakLimiter limiter(44100, 2);
    // Quiet, then a burst four times over full scale with a lone spike, then quiet.
    std::vector<float> s = sine(0.3, 300, 2000);
    std::vector<float> loud = sine(4.0, 2500, 4000, 2000);
    // Left sample of the burst's frame 1500, which is frame 3500 of the whole signal.
    loud[2 * 1500] = 9.0f;
    s.insert(s.end(), loud.begin(), loud.end());
    std::vector<float> after = sine(0.3, 300, 44100, 6000);
    s.insert(s.end(), after.begin(), after.end());
    for (size_t at = 0; at < s.size(); at += 2 * 512) { // blocks, as a mixer hands them over
        // The 50100 frames make 97 full blocks and a last one of 436, so the limiter has to carry
        // its state from call to call.
        const int frames = static_cast<int>(std::min<size_t>(512, (s.size() - at) / 2));
        limiter.process(s.data() + at, frames);
    }
    EXPECT_LE(peakOf(s), engine::mix::kCeiling);
    EXPECT_GT(peakOf(s), 0.95f * engine::mix::kCeiling) << "the burst is brought to the ceiling, not far under it";
    EXPECT_GT(limiter.gain(), 0.99f) << "a second after the burst the gain is back";
}

TEST(PeakLimiter, TheMasterVolumeScalesTheOutputWithoutAJump) {
    PeakLimiter limiter(44100, 2);
    // With a constant input, any step between output frames comes from the gain; 0.5 * 0.25
    // settles at 0.125.
    std::vector<float> s(2 * 4410, 0.5f);
    limiter.setOutputGain(0.25f);
    limiter.process(s.data(), 4410);
    EXPECT_NEAR(s.back(), 0.125f, 1e-6);
    float biggestStep = 0;
    for (size_t i = 2 * 64; i + 2 < s.size(); i += 2) biggestStep = std::fmax(biggestStep, std::fabs(s[i + 2] - s[i]));
    EXPECT_LT(biggestStep, 0.01f) << "the change is eased in";
}

} // namespace
