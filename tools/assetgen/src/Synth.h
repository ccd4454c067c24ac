// A small synthesizer: notes of basic waves with pitch sweeps and envelopes,
// filtered noise, mixed into a mono track at 44.1 kHz.
#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle };

// Attack time, then an exponential decay that falls by about 26 dB over
// `decay` seconds; every note also ends with a few milliseconds of fade.
struct Env {
    double attack = 0.005;
    double decay = 0.3;
};

class Track {
public:
    // A circular track wraps notes that pass its end around to its start.
    explicit Track(double seconds, bool circular = false);
    void tone(double start, double dur, Wave w, double f0, double f1, double amp, Env env,
              double vibratoHz = 0, double tremoloHz = 0, double cutoffHz = 0);
    void noise(double start, double dur, double amp, double cutoffHz, Env env, bool highpass = false);
    void noiseSweep(double start, double dur, double amp, double cut0, double cut1, Env env);
    void crackle(double start, double dur, double amp, int count);
    // Adds an echo of the whole track (circular tracks echo around the loop).
    void echo(double delay, double feedback);
    void mix(const Track& other, double gain);
    std::vector<float>& samples() { return mS; }
    std::vector<float> take() { return std::move(mS); }
private:
    void add(long i, double v);
    std::vector<float> mS;
    bool mCircular;
    uint64_t mNoise = 0x12345678u;
};

std::vector<float> battleMusic();

} // namespace assetgen
