#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace loudness {

namespace {

constexpr double kPi = std::numbers::pi;

struct Filter {
    Biquad q;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = q.b0 * x + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A 4x interpolator: a Kaiser-windowed sinc cut at the original Nyquist
// frequency, 16 taps per phase.
constexpr int kPhases = 4, kTapsPerPhase = 16, kTaps = kPhases * kTapsPerPhase;

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

std::vector<double> interpolatorTaps() {
    std::vector<double> h(kTaps);
    const double beta = 8.0, centre = (kTaps - 1) / 2.0;
    for (int k = 0; k < kTaps; ++k) {
        const double t = (k - centre) / kPhases;
        const double sinc = t == 0 ? 1 : std::sin(kPi * t) / (kPi * t);
        const double r = (k - centre) / centre;
        h[k] = sinc * besselI0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / besselI0(beta);
    }
    return h;
}

} // namespace

double toDb(double linear) { return linear > 0 ? 20 * std::log10(linear) : -1e9; }

// The K-weighting's analogue prototypes (a shelf of about +4 dB above
// 1.68 kHz and a 38 Hz high pass), mapped by the bilinear transform so that
// the filters match the published 48 kHz coefficients and scale to any rate.
Biquad shelfStage(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPassStage(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Report measure(const std::vector<float>& samples, int channels, int rate) {
    Report r;
    if (channels < 1 || rate < 1) return r;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    r.seconds = static_cast<double>(frames) / rate;

    // Mean square of the K-weighted signal (summed over channels) per 100 ms.
    const size_t quarter = static_cast<size_t>(rate) / 10;
    std::vector<double> quarters;
    std::vector<Filter> shelf(channels, Filter{shelfStage(rate)}), pass(channels, Filter{highPassStage(rate)});
    const std::vector<double> taps = interpolatorTaps();
    std::vector<std::vector<double>> history(channels, std::vector<double>(kTapsPerPhase, 0.0));
    double energy = 0, samplePeak = 0, truePeak = 0;
    size_t inQuarter = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double x = samples[f * channels + c];
            if (std::fabs(x) >= 1.0) ++r.fullScaleSamples;
            samplePeak = std::max(samplePeak, std::fabs(x));
            const double k = pass[c].step(shelf[c].step(x));
            energy += k * k;
            std::vector<double>& h = history[c];
            std::memmove(h.data() + 1, h.data(), (kTapsPerPhase - 1) * sizeof(double));
            h[0] = x;
            for (int p = 0; p < kPhases; ++p) {
                double y = 0;
                for (int m = 0; m < kTapsPerPhase; ++m) y += taps[p + kPhases * m] * h[m];
                truePeak = std::max(truePeak, std::fabs(y));
            }
        }
        if (++inQuarter == quarter) {
            quarters.push_back(energy / static_cast<double>(quarter));
            energy = 0;
            inQuarter = 0;
        }
    }
    r.samplePeakDbfs = toDb(samplePeak);
    r.truePeakDbtp = toDb(std::max(truePeak, samplePeak));

    // 400 ms blocks overlapping by three quarters, then the two gates.
    std::vector<double> blocks;
    for (size_t i = 3; i < quarters.size(); ++i)
        blocks.push_back((quarters[i - 3] + quarters[i - 2] + quarters[i - 1] + quarters[i]) / 4);
    const auto lufs = [](double z) { return -0.691 + 10 * std::log10(z); };
    const auto gatedMean = [&](double gateLufs, double& mean) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (z > 0 && lufs(z) > gateLufs) {
                sum += z;
                ++n;
            }
        mean = n ? sum / static_cast<double>(n) : 0;
        return n > 0;
    };
    double mean = 0;
    if (!gatedMean(-70.0, mean)) return r;
    if (!gatedMean(lufs(mean) - 10.0, mean)) return r;
    r.integratedLufs = lufs(mean);
    return r;
}

bool readRaw(const std::string& path, Format format, std::vector<float>& out, uint64_t& fullScale,
             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.clear();
    fullScale = 0;
    if (format == Format::F32) {
        out.resize(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        for (float v : out)
            if (!std::isfinite(v)) {
                error = path + " holds samples that are not numbers";
                return false;
            }
    } else {
        out.resize(bytes.size() / sizeof(int16_t));
        for (size_t i = 0; i < out.size(); ++i) {
            int16_t v = 0;
            std::memcpy(&v, bytes.data() + i * sizeof(int16_t), sizeof v);
            if (v == 32767 || v == -32768) ++fullScale;
            out[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    return true;
}

} // namespace loudness
