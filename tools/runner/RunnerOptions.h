// The command line of `rotorfall`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace runner {

struct RunnerOptions {
    bool headless = false;
    engine::Size size{1136, 640};
    std::optional<uint64_t> seed;       // absent: from the clock
    std::string savePath;               // empty: defaultStorePath()
    std::string language;               // empty: from $LANG
    std::optional<uint64_t> frames;     // absent: see Runner.h
    std::string scriptPath;             // "-" is standard input
    std::string dumpPath;
    bool bot = false;
    std::string assetDir;               // empty: engine::defaultAssetRoot()
    bool help = false;
    bool version = false;
};

// False with a message in `error` for an unknown option or a bad value.
bool parseRunnerArgs(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
const char* runnerUsage();

// $XDG_DATA_HOME/rotorfall/store.txt, else ~/.local/share/rotorfall/store.txt;
// empty when neither can be found.
std::string defaultStorePath();
// "zh" for a Chinese $LANG ("zh_CN.UTF-8"), else its two-letter code, else "en".
std::string languageFromEnvironment();

} // namespace runner
