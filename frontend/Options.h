// The command line of `rotorfall`, for every way it runs (headless, window).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace frontend {

struct Options {
    bool headless = false;
    engine::Size size{1136, 640};
    bool sizeGiven = false;             // --size was on the command line
    std::optional<uint64_t> seed;       // absent: from the clock
    std::string savePath;               // empty: defaultStorePath()
    std::string language;               // empty: from $LANG
    std::optional<uint64_t> frames;     // absent: headless ends with the script (Runner.h), a window when closed
    std::string scriptPath;             // "-" is standard input
    std::string dumpPath;
    bool bot = false;
    std::string assetDir;               // empty: engine::defaultAssetRoot()
    bool help = false;
    bool version = false;
    // The window's own: the session written as a script, no waiting for the clock.
    std::string recordPath;
    bool fast = false;
    // The window's: the game's log lines on standard output (also ROTORFALL_LOG=1).
    bool log = false;
};

// False with a message in `error` for an unknown option, a bad value, or a
// window option given with --headless.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usage();
// Answers --help (the usage on stderr) or --version (on stdout): true when
// one was asked for and the program is done.
bool answerHelpOrVersion(const Options& options);
// What every program does with its command line first: parses it into
// `options`; a bad option (the reason and the usage on stderr) ends the run
// with 2, --help or --version with 0. Empty: go on and run.
std::optional<int> takeOptions(const std::vector<std::string>& args, Options& options);

// $XDG_DATA_HOME/rotorfall/store.txt, else ~/.local/share/rotorfall/store.txt;
// empty when neither can be found.
std::string defaultStorePath();
// "zh" for a Chinese $LANG ("zh_CN.UTF-8"), else its two-letter code, else "en".
std::string languageFromEnvironment();

} // namespace frontend
