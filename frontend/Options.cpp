/*
 * Turns the words of the command line into an Options value, and finds the store path and the
 * language in the environment. takeOptions is the front door: it runs parseOptions, which stops at
 * the first bad word with a message, then answerHelpOrVersion, and folds both into an exit code or
 * an empty optional. Numbers go through strict parsers that take a word as a whole or not at all.
 * The two environment functions stand apart and touch no Options.
 */
#include "Options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace frontend {

namespace {

// The whole word must be digits: from_chars reports a number too large for 64 bits through ec, and
// a stop before the end, as in "12x", fails the pointer test. The empty test comes first because
// s[0] is read right after it.
bool parseU64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first x, so "1136x640" gives 1136 and 640, while "640x480x2" fails because "480x2"
// is no number. out is written only on success.
bool parseSize(const std::string& s, engine::Size& out) {
    const size_t x = s.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseU64(s.substr(0, x), w) || !parseU64(s.substr(x + 1), h))
        return false;
    // Whole numbers in this range fit a float exactly, so the casts below lose nothing.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

} // namespace

const char* usage() {
    return "usage: rotorfall [--headless] [--size WxH] [--seed N] [--save FILE] [--lang CODE]\n"
           "                 [--frames N] [--script FILE|-] [--dump-file FILE] [--bot]\n"
           "                 [--assets DIR] [--help] [--version]\n"
           "  in the window also: [--record FILE] [--fast] [--log]; script: at F screenshot FILE\n"
           "keys in the window (each but Esc can be changed in Settings):\n"
           "  arrows or WASD  fly              Space  fire (held: again six times a second)\n"
           "  1 2 3           special attacks  E      shield\n"
           "  Esc             back, or the menu (Resume, Settings, Leave battle, Quit game)\n"
           "  P               pause menu       M      mute\n"
           "  - =             volume down, up  F11    fullscreen\n"
           "  gamepad: stick or d-pad fly, A fire, X Y B specials, shoulders shield,\n"
           "           Start the menu, Back back; the mouse (or a finger) is the finger\n";
}

bool answerHelpOrVersion(const Options& options) {
    if (options.help) {
        std::fputs(usage(), stderr);
        return true;
    }
    if (options.version) {
        std::printf("rotorfall %s\n", ROTORFALL_VERSION);
        return true;
    }
    return false;
}

std::optional<int> takeOptions(const std::vector<std::string>& args, Options& options) {
    std::string error;
    // The whole line is parsed before help is answered, so a bad option ends the run with 2 even
    // when --help is also given.
    if (!parseOptions(args, options, error)) {
        std::fprintf(stderr, "rotorfall: %s\n%s", error.c_str(), usage());
        return 2;
    }
    if (answerHelpOrVersion(options)) return 0;
    return std::nullopt;
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier call survives; after a failure out
    // holds what was read up to the bad word.
    out = {};
    bool windowOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop doesn't read it as an option; a word starting with
        // dashes is taken as a value too.
        const auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--bot") out.bot = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.size)) {
                error = "bad --size '" + v + "' (expected WxH, e.g. 1136x640)";
                return false;
            }
            out.sizeGiven = true;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!parseU64(v, n)) {
                error = "bad --seed '" + v + "' (expected a whole number)";
                return false;
            }
            out.seed = n;
        } else if (a == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!parseU64(v, n)) {
                error = "bad --frames '" + v + "' (expected a whole number)";
                return false;
            }
            out.frames = n;
        } else if (a == "--save") {
            if (!value(out.savePath)) return false;
            if (out.savePath.empty()) {
                error = "option --save needs a file name";
                return false;
            }
            if (out.savePath.back() == '/') { // a folder's name: the game would make it and then fail every save
                error = "option --save needs a file name, not a folder ('" + out.savePath + "')";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(out.language)) return false;
        } else if (a == "--script") {
            if (!value(out.scriptPath)) return false;
        } else if (a == "--dump-file") {
            if (!value(out.dumpPath)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetDir)) return false;
        } else if (a == "--record") {
            if (!value(out.recordPath)) return false;
            windowOnly = true;
        } else if (a == "--fast") {
            out.fast = true;
            windowOnly = true;
        } else if (a == "--log") {
            out.log = true;
            windowOnly = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Tested after the loop, so the order of --headless and the window options makes no
    // difference.
    if (out.headless && windowOnly) {
        error = "--record, --fast and --log are options of the window; leave out --headless";
        return false;
    }
    return true;
}

std::string defaultStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/rotorfall/store.txt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/rotorfall/store.txt";
    return {};
}

std::string languageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    // Without this test the first two letters would give "po" as the language.
    if (lang && std::string(lang).rfind("POSIX", 0) == 0) return "en";
    std::string code;
    // Takes at most two leading letters, in lower case: "de_DE.UTF-8" gives "de", while "C.UTF-8"
    // stops after one letter and an unset LANG yields none, so both end as "en".
    for (const char* p = lang ? lang : ""; *p && code.size() < 2; ++p) {
        const char c = *p;
        if (c >= 'a' && c <= 'z') code += c;
        else if (c >= 'A' && c <= 'Z') code += static_cast<char>(c - 'A' + 'a');
        else break;
    }
    return code.size() == 2 ? code : "en";
}

} // namespace frontend
