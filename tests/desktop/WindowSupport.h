// Running `rotorfall` in a real window for the desktop's end-to-end tests:
// under the display there is, else under `xvfb-run -a`; SDL's software
// renderer and no sound device, as in CI.
#pragma once
#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"

namespace desktoptest {

inline bool haveWindowDisplay() {
    return std::getenv("DISPLAY") || std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs the game with `args`; stdout to `logFile`. Returns the exit code.
// `env` (NAME=value ...) is set for the window after the defaults above;
// the window's settings are in `logFile`.config/rotorfall/settings.ini.
inline int runGame(const std::string& args, const std::string& logFile, bool window,
                   const std::string& env = "") {
    std::string command;
    if (window) {
        // Leaks are checked here too; the system libraries' own are
        // suppressed by name (cmake/lsan.supp).
        // Each run has settings of its own (beside its log), fresh unless the
        // test writes them first.
        command = "env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" + logFile + ".config' " +
                  platformtest::keepModulesLoaded() + env + " ";
        if (!std::getenv("DISPLAY")) command = "xvfb-run -a -s '-screen 0 1280x720x24' " + command;
    }
    command += std::string("'") + ROTORFALL_RUNNER + "' --assets '" + ROTORFALL_ASSET_DIR + "' " + args +
               " > '" + logFile + "' 2> '" + logFile + ".err'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One line of the scene-tree dump, by key (values as written).
using DumpLine = std::map<std::string, std::string>;

inline DumpLine parseDumpLine(const std::string& line) {
    DumpLine out;
    size_t i = 0;
    while ((i = line.find('"', i)) != std::string::npos) {
        const size_t keyEnd = line.find('"', i + 1);
        if (keyEnd == std::string::npos || keyEnd + 1 >= line.size() || line[keyEnd + 1] != ':') break;
        const std::string key = line.substr(i + 1, keyEnd - i - 1);
        size_t v = keyEnd + 2, end = v;
        if (line[v] == '"') {
            end = line.find('"', v + 1);
            out[key] = line.substr(v + 1, end - v - 1);
            i = end + 1;
        } else {
            end = line.find_first_of(",}", v);
            out[key] = line.substr(v, end - v);
            i = end;
        }
    }
    return out;
}

inline std::vector<DumpLine> dumpAt(const std::string& file, uint64_t frame) {
    std::vector<DumpLine> lines;
    std::istringstream in(platformtest::readFile(file));
    for (std::string l; std::getline(in, l);) {
        DumpLine d = parseDumpLine(l);
        if (d["frame"] == std::to_string(frame)) lines.push_back(std::move(d));
    }
    return lines;
}

// A picture as 32-bit ARGB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool load(const std::string& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return false;
        w = s->w;
        h = s->h;
        px.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&px[static_cast<size_t>(y) * w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_FreeSurface(s);
        return true;
    }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }
inline int colourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(channel(a, s) - channel(b, s)));
    return d;
}

} // namespace desktoptest
