// The loudness meter against the broadcast measure's published figures: the
// K-weighting's 48 kHz coefficients, the stereo 1 kHz tones and the gating
// cases of the loudness meter test set, and a tone whose peaks fall between
// its samples.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "Loudness.h"

namespace {

constexpr int kRate = 48000;

// Seconds of a 1 kHz tone at `dbfs` in both channels, appended.
void tone(std::vector<float>& out, double seconds, double dbfs, double hz = 1000) {
    const double a = std::pow(10.0, dbfs / 20);
    const size_t start = out.size() / 2, n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n; ++i) {
        const auto v = static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * static_cast<double>(start + i) / kRate));
        out.push_back(v);
        out.push_back(v);
    }
}

TEST(Loudness, KWeightingHasThePublishedCoefficientsAt48kHz) {
    const loudness::Biquad shelf = loudness::shelfStage(48000);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-8);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-8);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-8);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-8);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-8);
    const loudness::Biquad pass = loudness::highPassStage(48000);
    EXPECT_EQ(pass.b0, 1.0);
    EXPECT_EQ(pass.b1, -2.0);
    EXPECT_EQ(pass.b2, 1.0);
    EXPECT_NEAR(pass.a1, -1.99004745483398, 1e-8);
    EXPECT_NEAR(pass.a2, 0.99007225036621, 1e-8);
}

TEST(Loudness, StereoTonesAndTheGatesGiveTheTestSetsFigures) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> parts; // seconds, dBFS
        double lufs;
    };
    // The test set's durations halved: the gates decide the same way.
    const Case cases[] = {
        {"1 kHz at -23 dBFS", {{10, -23}}, -23.0},
        {"1 kHz at -33 dBFS", {{10, -33}}, -33.0},
        {"quiet parts under the relative gate", {{5, -36}, {30, -23}, {5, -36}}, -23.0},
        {"and parts under the absolute gate", {{5, -72}, {5, -36}, {30, -23}, {5, -36}, {5, -72}}, -23.0},
    };
    for (const Case& c : cases) {
        std::vector<float> s;
        for (auto [seconds, dbfs] : c.parts) tone(s, seconds, dbfs);
        const loudness::Report r = loudness::measure(s, 2, kRate);
        EXPECT_NEAR(r.integratedLufs, c.lufs, 0.1) << c.what;
        EXPECT_EQ(r.fullScaleSamples, 0u) << c.what;
    }
    std::vector<float> silence(2 * kRate, 0.0f);
    EXPECT_LT(loudness::measure(silence, 2, kRate).integratedLufs, -200) << "silence is gated away";
}

TEST(Loudness, TruePeakFindsThePeaksBetweenSamples) {
    // A tone at a quarter of the rate whose samples all fall at +-45 degrees:
    // every sample is 0.5, the wave between them reaches 0.5 * sqrt 2.
    std::vector<float> s;
    const float pattern[] = {0.5f, 0.5f, -0.5f, -0.5f};
    for (int i = 0; i < kRate; ++i) {
        s.push_back(pattern[i % 4]);
        s.push_back(pattern[i % 4]);
    }
    const loudness::Report r = loudness::measure(s, 2, kRate);
    EXPECT_NEAR(r.samplePeakDbfs, -6.02, 0.01);
    EXPECT_NEAR(r.truePeakDbtp, -3.01, 0.1);

    std::vector<float> clipped(2000, 0.25f);
    clipped[10] = 1.0f;
    clipped[11] = -1.0f;
    clipped[12] = 0.999f;
    EXPECT_EQ(loudness::measure(clipped, 2, kRate).fullScaleSamples, 2u);
}

} // namespace
