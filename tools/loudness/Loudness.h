// Loudness and peaks of recorded sound, by the broadcast measure: K-weighted
// integrated loudness with the absolute (-70 LUFS) and relative (-10 LU)
// gates over 400 ms blocks every 100 ms, and the true peak found on the
// signal oversampled four times. Used to check the game's mix.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace loudness {

// One second-order section, a0 = 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
};
// The two stages of the K-weighting at `sampleRate`: the high shelf, then
// the high pass.
Biquad shelfStage(double sampleRate);
Biquad highPassStage(double sampleRate);

struct Report {
    double seconds = 0;
    double integratedLufs = -1e9; // -1e9 when every block is gated away
    double truePeakDbtp = -1e9;
    double samplePeakDbfs = -1e9;
    uint64_t fullScaleSamples = 0; // samples at the format's largest value
};

// Interleaved samples, full scale 1.0 (`fullScaleSamples` counts |x| >= 1).
Report measure(const std::vector<float>& samples, int channels, int sampleRate);

enum class Format { F32, S16 };
// A raw file of interleaved samples in the machine's byte order (as SDL's
// disk audio writes it). For S16, samples of -32768 or 32767 are counted as
// full scale into `fullScale`. False with `error` when it cannot be read.
bool readRaw(const std::string& path, Format format, std::vector<float>& out, uint64_t& fullScale,
             std::string& error);

double toDb(double linear);

} // namespace loudness
