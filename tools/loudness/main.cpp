// rotorfall-loudness: the loudness and peaks of a raw recording, such as
// SDL's disk audio output of a game session.
//   rotorfall-loudness [--f32 | --s16] [--rate HZ] [--channels N] FILE
// Prints one line of figures; exit 2 for bad arguments or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Loudness.h"

int main(int argc, char** argv) {
    loudness::Format format = loudness::Format::F32;
    int rate = 44100, channels = 2;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--f32") format = loudness::Format::F32;
        else if (a == "--s16") format = loudness::Format::S16;
        else if ((a == "--rate" || a == "--channels") && i + 1 < argc)
            (a == "--rate" ? rate : channels) = std::atoi(argv[++i]);
        else if (file.empty() && a.rfind("--", 0) != 0) file = a;
        else {
            std::fprintf(stderr, "usage: rotorfall-loudness [--f32 | --s16] [--rate HZ] [--channels N] FILE\n");
            return 2;
        }
    }
    if (file.empty() || rate < 1 || channels < 1) {
        std::fprintf(stderr, "usage: rotorfall-loudness [--f32 | --s16] [--rate HZ] [--channels N] FILE\n");
        return 2;
    }
    std::vector<float> samples;
    uint64_t fullScale = 0;
    std::string error;
    if (!loudness::readRaw(file, format, samples, fullScale, error)) {
        std::fprintf(stderr, "rotorfall-loudness: %s\n", error.c_str());
        return 2;
    }
    loudness::Report r = loudness::measure(samples, channels, rate);
    if (format == loudness::Format::S16) r.fullScaleSamples = fullScale;
    std::printf("%.1f s: integrated %.1f LUFS, true peak %.2f dBTP, sample peak %.2f dBFS, "
                "%llu samples at full scale\n",
                r.seconds, r.integratedLufs, r.truePeakDbtp, r.samplePeakDbfs,
                static_cast<unsigned long long>(r.fullScaleSamples));
    return 0;
}
