/*
 * Renders notes and filtered noise sample by sample and sums them into one float buffer at kRate.
 * Each generator turns its start and length into sample counts, shapes the signal with envAt and
 * hands it to Track::add, which alone decides whether an out-of-range sample wraps or is dropped.
 * The noise generators share the state mNoise, so reordering their calls changes the exact
 * samples, while the same calls always repeat them. echo and mix act on what the buffer holds at
 * that moment, so a note added after echo gets none.
 */
#include "Synth.h"

#include <cmath>

namespace assetgen {
namespace {

// Band-limiting correction for the jumps of square and saw waves.
double polyBlep(double t, double dt) {
    // Non-zero only within one phase step of the wrap: it runs from -1 to 0 just after it and from
    // 0 to 1 just before. A saw at phase 0 thus gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double envAt(const Env& e, double t, double dur) {
    // An attack of 0 is allowed: t < 0 is then never true, so the division is not reached.
    double v = t < e.attack ? t / e.attack : std::exp(-3.0 * (t - e.attack) / e.decay);
    const double tail = 0.004;
    if (t > dur - tail) v *= std::max(0.0, (dur - t) / tail);
    return v;
}

} // namespace

Track::Track(double seconds, bool circular)
    : mS(static_cast<size_t>(seconds * kRate), 0.0f), mCircular(circular) {}

void Track::add(long i, double v) {
    const long n = static_cast<long>(mS.size());
    // C++ % keeps the sign of i, hence the second step: with n = 100, i = -1 gives -1, then 99.
    if (mCircular) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return;
    mS[static_cast<size_t>(i)] += static_cast<float>(v);
}

void Track::tone(double start, double dur, Wave w, double f0, double f1, double amp, Env env, double vibratoHz,
                 double tremoloHz, double cutoffHz) {
    const long first = std::lround(start * kRate), count = std::lround(dur * kRate);
    double phase = 0, lp = 0;
    // One-pole low-pass factor; a = 1 makes lp equal v, so no cutoff means no filtering.
    const double a = cutoffHz > 0 ? 1 - std::exp(-2 * M_PI * cutoffHz / kRate) : 1;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Equal ratios in equal times: 200 to 800 Hz passes 400 Hz halfway. Both ends must be
        // above zero.
        double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, t / dur); // exponential sweep
        if (vibratoHz > 0) f *= 1 + 0.006 * std::sin(2 * M_PI * vibratoHz * t);
        const double dt = f / kRate;
        double v = 0;
        switch (w) {
        case Wave::Sine: v = std::sin(2 * M_PI * phase); break;
        case Wave::Triangle: v = 1 - 4 * std::fabs(phase - 0.5); break;
        case Wave::Saw: v = 2 * phase - 1 - polyBlep(phase, dt); break;
        case Wave::Square: {
            v = phase < 0.5 ? 1 : -1;
            v += polyBlep(phase, dt);
            // The square also jumps down at phase 0.5, so the correction is applied again half a
            // period away with the opposite sign.
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            break;
        }
        }
        lp += a * (v - lp);
        double g = amp * envAt(env, t, dur);
        if (tremoloHz > 0) g *= 0.75 + 0.25 * std::sin(2 * M_PI * tremoloHz * t);
        add(first + i, lp * g);
        // Phase is accumulated, not computed from t, so sweeps and vibrato bend the pitch without
        // breaking the wave.
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
}

void Track::noise(double start, double dur, double amp, double cutoffHz, Env env, bool highpass) {
    const long first = std::lround(start * kRate), count = std::lround(dur * kRate);
    const double a = 1 - std::exp(-2 * M_PI * cutoffHz / kRate);
    double lp = 0;
    for (long i = 0; i < count; ++i) {
        // Xorshift step; a zero state would stay zero for good, so the seed must not be 0. The top
        // 53 bits over 2^53 give 0 to below 1, then -1 to below 1.
        mNoise ^= mNoise << 13;
        mNoise ^= mNoise >> 7;
        mNoise ^= mNoise << 17;
        const double r = static_cast<double>(mNoise >> 11) / 9007199254740992.0 * 2 - 1;
        lp += a * (r - lp);
        const double v = highpass ? r - lp : lp;
        add(first + i, v * amp * envAt(env, static_cast<double>(i) / kRate, dur));
    }
}

void Track::noiseSweep(double start, double dur, double amp, double cut0, double cut1, Env env) {
    const long first = std::lround(start * kRate), count = std::lround(dur * kRate);
    double lp1 = 0, lp2 = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cut = cut0 * std::pow(cut1 / cut0, t / dur);
        const double a = 1 - std::exp(-2 * M_PI * cut / kRate);
        mNoise ^= mNoise << 13;
        mNoise ^= mNoise >> 7;
        mNoise ^= mNoise << 17;
        const double r = static_cast<double>(mNoise >> 11) / 9007199254740992.0 * 2 - 1;
        lp1 += a * (r - lp1);
        lp2 += a * (lp1 - lp2); // two poles: a darker, rounder rumble
        add(first + i, lp2 * 2.5 * amp * envAt(env, t, dur));
    }
}

void Track::crackle(double start, double dur, double amp, int count) {
    for (int k = 0; k < count; ++k) {
        mNoise ^= mNoise << 13;
        mNoise ^= mNoise >> 7;
        mNoise ^= mNoise << 17;
        const double u = static_cast<double>(mNoise >> 11) / 9007199254740992.0;
        // u = 0.5 lands a quarter of the way in, at half the amplitude.
        const double t = start + dur * u * u; // denser at the start
        noise(t, 0.006, amp * (1 - u), 7000, Env{0.0005, 0.004});
    }
}

void Track::echo(double delay, double feedback) {
    // Each sample is rebuilt from the dry copy plus mS, which already holds earlier echoes, so
    // feedback 0.5 repeats at 0.5, 0.25 and so on.
    const std::vector<float> dry = mS;
    const long d = std::lround(delay * kRate), n = static_cast<long>(mS.size());
    // Two turns around a circular track settle the feedback that wraps.
    const int passes = mCircular ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            if (j < 0) {
                if (!mCircular) continue;
                j += n;
            }
            mS[static_cast<size_t>(i)] = dry[static_cast<size_t>(i)] + static_cast<float>(feedback) * mS[static_cast<size_t>(j)];
        }
}

void Track::mix(const Track& other, double gain) {
    for (size_t i = 0; i < mS.size() && i < other.mS.size(); ++i) mS[i] += static_cast<float>(gain) * other.mS[i];
}

} // namespace assetgen
