// Sound effects and the battle music, synthesized from oscillators, noise and
// envelopes, and encoded as MP3 with LAME. The music is rendered into a
// circular buffer (notes that ring past the end continue at the start), so
// the loop is seamless; the LAME tag carries the encoder delay and padding
// for players that trim them.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Output.h"
#include "Synth.h"

namespace assetgen {
namespace {

std::string encodeMp3(const std::vector<float>& pcm, int kbps) {
    lame_t gfp = lame_init();
    if (!gfp) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gfp, 1);
    lame_set_in_samplerate(gfp, kRate);
    lame_set_out_samplerate(gfp, kRate);
    lame_set_mode(gfp, MONO);
    lame_set_brate(gfp, kbps);
    lame_set_quality(gfp, 5);
    lame_set_bWriteVbrTag(gfp, 1); // the "Info" frame with delay and padding
    lame_set_write_id3tag_automatic(gfp, 0);
    if (lame_init_params(gfp) < 0) {
        lame_close(gfp);
        throw std::runtime_error("lame_init_params failed");
    }
    std::string out;
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200);
    const int n = lame_encode_buffer_ieee_float(gfp, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                                buf.data(), static_cast<int>(buf.size()));
    if (n < 0) throw std::runtime_error("lame encode failed");
    out.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n));
    const int f = lame_encode_flush(gfp, buf.data(), static_cast<int>(buf.size()));
    if (f < 0) throw std::runtime_error("lame flush failed");
    out.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(f));
    // LAME left room for its tag in the first frame; fill it in.
    std::vector<unsigned char> tag(4096);
    const size_t t = lame_get_lametag_frame(gfp, tag.data(), tag.size());
    if (t > 0 && t <= out.size()) std::copy(tag.begin(), tag.begin() + static_cast<long>(t), out.begin());
    lame_close(gfp);
    return out;
}

// Scales to a peak of `peak` (well under full scale, so decoding never clips).
void normalize(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : s) v *= k;
}

// A short fade at both ends: effects start and stop at silence.
void edges(std::vector<float>& s) {
    const size_t n = std::min<size_t>(s.size() / 4, 220);
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / n;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

std::vector<float> click() {
    Track t(0.09);
    t.tone(0, 0.07, Wave::Sine, 1500, 700, 0.8, Env{0.001, 0.06});
    t.noise(0, 0.012, 0.3, 6000, Env{0.0005, 0.01});
    return t.take();
}

std::vector<float> buy() {
    Track t(0.6);
    t.tone(0, 0.09, Wave::Square, 988, 988, 0.35, Env{0.002, 0.08});
    t.tone(0.08, 0.5, Wave::Square, 1319, 1319, 0.35, Env{0.002, 0.42});
    t.tone(0.08, 0.5, Wave::Sine, 2638, 2638, 0.2, Env{0.002, 0.3});
    return t.take();
}

std::vector<float> upgrade() {
    Track t(0.8);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i) {
        t.tone(i * 0.09, 0.4, Wave::Triangle, notes[i], notes[i], 0.4, Env{0.003, 0.3});
        t.tone(i * 0.09, 0.3, Wave::Sine, notes[i] * 2, notes[i] * 2, 0.15, Env{0.003, 0.2});
    }
    t.noise(0.35, 0.4, 0.08, 9000, Env{0.05, 0.3});
    return t.take();
}

std::vector<float> fire() {
    Track t(0.4);
    t.noiseSweep(0, 0.36, 0.7, 5000, 600, Env{0.005, 0.33});
    t.tone(0, 0.2, Wave::Sine, 140, 50, 0.8, Env{0.002, 0.18});
    return t.take();
}

std::vector<float> missleCrash() {
    Track t(0.45);
    t.noiseSweep(0, 0.42, 0.9, 3000, 300, Env{0.001, 0.38});
    t.tone(0, 0.25, Wave::Sine, 110, 40, 0.8, Env{0.001, 0.22});
    return t.take();
}

std::vector<float> crash() {
    Track t(0.95);
    t.noiseSweep(0, 0.92, 1.0, 2500, 150, Env{0.002, 0.85});
    t.tone(0, 0.7, Wave::Sine, 80, 30, 0.9, Env{0.002, 0.65});
    t.crackle(0.05, 0.6, 0.4, 90);
    return t.take();
}

std::vector<float> skill1() {
    Track t(0.85);
    t.tone(0, 0.32, Wave::Saw, 180, 900, 0.35, Env{0.25, 0.05});
    t.noiseSweep(0.3, 0.52, 0.9, 4000, 200, Env{0.002, 0.5});
    t.tone(0.3, 0.45, Wave::Sine, 120, 40, 0.8, Env{0.002, 0.4});
    return t.take();
}

std::vector<float> skill2() {
    Track t(0.55);
    t.tone(0, 0.5, Wave::Square, 1800, 260, 0.4, Env{0.002, 0.45}, 30);
    t.tone(0, 0.5, Wave::Sine, 3600, 520, 0.15, Env{0.002, 0.4});
    return t.take();
}

std::vector<float> skill3() {
    Track t(0.75);
    for (double f : {523.25, 659.25, 783.99, 1046.5}) {
        t.tone(0, 0.72, Wave::Sine, f, f, 0.25, Env{0.12, 0.45}, 0, 7.0);
        t.tone(0, 0.72, Wave::Sine, f * 1.006, f * 1.006, 0.15, Env{0.12, 0.45});
    }
    return t.take();
}

std::vector<float> addLife() {
    Track t(0.4);
    t.tone(0, 0.12, Wave::Triangle, 1046.5, 1046.5, 0.5, Env{0.002, 0.1});
    t.tone(0.07, 0.3, Wave::Triangle, 1568, 1568, 0.5, Env{0.002, 0.25});
    t.tone(0.07, 0.3, Wave::Sine, 3136, 3136, 0.2, Env{0.002, 0.2});
    return t.take();
}

void effect(AssetList& list, const std::string& name, std::vector<float> (*make)()) {
    list.add(name, Group::Other, [name, make](const std::string& root) {
        std::vector<float> s = make();
        edges(s);
        normalize(s, 1.0);
        for (float& v : s) v = static_cast<float>(std::tanh(1.6 * v)); // a little more punch
        normalize(s, 0.7);
        saveBytes(root, name, encodeMp3(s, 96));
    });
}

} // namespace

void addSounds(AssetList& list) {
    effect(list, "btn_click3.mp3", click);
    effect(list, "buy.mp3", buy);
    effect(list, "upgrade.mp3", upgrade);
    effect(list, "fire.mp3", fire);
    effect(list, "missle_crash.mp3", missleCrash);
    effect(list, "crash.mp3", crash);
    effect(list, "skill1.mp3", skill1);
    effect(list, "skill2.mp3", skill2);
    effect(list, "skill3.mp3", skill3);
    effect(list, "add_life.mp3", addLife);
    list.add("bg.mp3", Group::Other, [](const std::string& root) {
        std::vector<float> s = battleMusic();
        // Gentle saturation tames the kick's peaks so the rest of the mix is
        // not buried; it acts per sample, so the loop stays seamless.
        normalize(s, 1.0);
        for (float& v : s) v = static_cast<float>(std::tanh(2.2 * v));
        normalize(s, 0.62);
        saveBytes(root, "bg.mp3", encodeMp3(s, 96));
    });
}

} // namespace assetgen
