// The battle music: 24 bars at 120 beats a minute (48 s) in A minor, drums,
// bass, arpeggio, pad and a lead that comes in after eight bars.
#include <cmath>

#include "Synth.h"

namespace assetgen {
namespace {

// Equal temperament: note 69 is 440 Hz and 12 steps double it, so 57 gives 220 and 81 gives 880.
double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Note numbers for hz: root is the bass note, and the three tones serve the arpeggio and the pad.
struct Chord { int root; int tones[3]; };
const Chord kAm{45, {57, 60, 64}}, kF{41, {53, 57, 60}}, kC{48, {55, 60, 64}}, kG{43, {55, 59, 62}},
    kE{40, {52, 56, 59}};

// One row a bar, one column an eighth note. -1 starts no note and lets the one before it ring
// longer.
const int kMelodyA[4][8] = {
    {69, -1, 72, -1, 76, 74, 72, 69},
    {72, -1, 69, -1, 65, -1, 67, 69},
    {67, -1, 72, -1, 76, -1, 79, 76},
    {74, -1, 71, -1, 67, 69, 71, 74},
};
const int kMelodyB[4][8] = {
    {76, -1, 76, 79, 81, -1, 79, 76},
    {77, -1, 76, -1, 72, -1, 69, 72},
    {79, -1, 76, -1, 72, 74, 76, 79},
    {76, -1, 71, -1, 68, -1, 71, -1},
};

} // namespace

std::vector<float> battleMusic() {
    const double beat = 0.5, bar = 4 * beat;
    const int bars = 24;
    Track drums(bars * bar, true), bass(bars * bar, true), keys(bars * bar, true), lead(bars * bar, true);
    for (int b = 0; b < bars; ++b) {
        const int cycle = b / 4, pos = b % 4;
        // Ordinary groups of four bars run Am F C G, these two Am F G E. Bar 7, for example, has
        // cycle 1 and pos 3, so it gets E.
        const bool turnaround = cycle == 5 || cycle == 1; // ends on E, leading back to A minor
        const Chord& ch = pos == 0 ? kAm : pos == 1 ? kF : pos == 2 ? (turnaround ? kG : kC) : (turnaround ? kE : kG);
        const double t0 = b * bar;
        // drums
        for (int q = 0; q < 4; ++q) {
            drums.tone(t0 + q * beat, 0.22, Wave::Sine, 160, 45, 0.75, Env{0.001, 0.2});
            if (b >= 4 && (q == 1 || q == 3)) {
                drums.noise(t0 + q * beat, 0.16, 0.5, 1500, Env{0.001, 0.12}, true);
                drums.tone(t0 + q * beat, 0.1, Wave::Triangle, 200, 160, 0.25, Env{0.001, 0.08});
            }
        }
        for (int e = 0; e < 8; ++e)
            drums.noise(t0 + e * beat / 2, 0.05, e % 2 ? 0.2 : 0.12, 7000, Env{0.0005, 0.03}, true);
        // A fill over the second half of the last bar, in sixteenths, with the level rising from
        // 0.38 at s = 8 to 0.52 at s = 15.
        if (b == bars - 1)
            for (int s = 8; s < 16; ++s)
                drums.noise(t0 + s * beat / 4, 0.1, 0.22 + 0.02 * s, 1500, Env{0.001, 0.08}, true);
        // bass: driving eighths with octave jumps
        const int pattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
        // The pattern adds semitones to the root: on A minor, 45 is 110 Hz and 45 + 12 is 220 Hz.
        for (int e = 0; e < 8; ++e)
            bass.tone(t0 + e * beat / 2, 0.23, Wave::Saw, hz(ch.root + pattern[e]), hz(ch.root + pattern[e]), 0.4,
                      Env{0.004, 0.25}, 0, 0, 700);
        // arpeggio in sixteenths
        const int up[4] = {0, 1, 2, 1};
        for (int s = 0; s < 16; ++s) {
            // Plays an octave above the chord, and two octaves above in the second half of odd
            // bars: 57 becomes 69, then 81.
            const int note = ch.tones[up[s % 4]] + 12 + (s >= 8 && b % 2 ? 12 : 0);
            keys.tone(t0 + s * beat / 4, 0.12, Wave::Triangle, hz(note), hz(note), 0.13, Env{0.002, 0.1});
        }
        // pad from bar 8 on
        if (b >= 8)
            for (int n : ch.tones) {
                keys.tone(t0, bar, Wave::Saw, hz(n), hz(n), 0.05, Env{0.35, 4.0}, 0, 0, 1100);
                // A second voice 0.4 percent sharper beats slowly against the first; at 220 Hz
                // they differ by 0.88 Hz.
                keys.tone(t0, bar, Wave::Saw, hz(n) * 1.004, hz(n) * 1.004, 0.04, Env{0.35, 4.0}, 0, 0, 1100);
            }
        // lead
        if (b >= 8) {
            // Bars 8 to 15 play the first melody twice and bars 16 to 23 the second.
            const int(&line)[8] = b >= 16 ? kMelodyB[pos] : kMelodyA[pos];
            for (int e = 0; e < 8; ++e) {
                if (line[e] < 0) continue;
                // A note followed by -1 gets twice the length. The bound is tested first, so the
                // last eighth stays short and nothing is read past the row.
                const double len = (e + 1 < 8 && line[e + 1] < 0) ? 0.46 : 0.23;
                lead.tone(t0 + e * beat / 2, len, Wave::Square, hz(line[e]), hz(line[e]), 0.14, Env{0.01, 0.8}, 5.5,
                          0, 2800);
            }
        }
    }
    // The echo is applied before mixing, so the other parts stay dry. 0.375 is three sixteenths of
    // 0.125.
    lead.echo(0.375, 0.3);
    // The drum track doubles as the final mix, so take comes after all three have been added.
    drums.mix(bass, 1.0);
    drums.mix(keys, 1.0);
    drums.mix(lead, 1.0);
    return drums.take();
}

} // namespace assetgen
