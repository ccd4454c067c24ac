/*
 * Turns a run's options into platform settings, script commands and an open dump file, and stops a
 * run that cannot work. loadScript() gets its text from readScriptText(); prepareRun() takes the
 * parsed commands, so it comes after, and ends with checkAssetTree(). The int results are exit
 * codes: 0 to go on, 2 for a script that cannot be used, 1 when the dump file, the game or the
 * assets fail.
 */
#include "Startup.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <fstream>

#include "engine/Assets.h"
#include "engine/StoreFiles.h"

namespace frontend {

namespace {

uint64_t clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace

engine::PlatformOptions platformOptions(const Options& options) {
    engine::PlatformOptions po;
    po.storePath = options.savePath.empty() ? defaultStorePath() : options.savePath;
    po.language = options.language.empty() ? languageFromEnvironment() : options.language;
    po.visibleSize = options.size;
    po.assetRoot = options.assetDir;
    if (options.seed) {
        po.seed = *options.seed;
    } else {
        po.seed = clockSeed();
        // A clock seed differs from run to run; with the number printed here as options.seed, a
        // later run starts from the same seed.
        std::fprintf(stderr, "rotorfall: seed %llu\n", static_cast<unsigned long long>(po.seed));
    }
    if (po.storePath.empty())
        std::fprintf(stderr, "rotorfall: no HOME or XDG_DATA_HOME; progress is not saved\n");
    return po;
}

int readScriptText(const Options& options, std::string& text) {
    text.clear();
    if (options.scriptPath.empty()) return 0;
    // Read in pieces up to a cap, so that a file that keeps growing is an error, not all of memory.
    constexpr size_t kMaxScriptBytes = 16u << 20;
    const std::string shown = printable(options.scriptPath);
    const auto tooLarge = [&shown] {
        std::fprintf(stderr, "rotorfall: script %s is larger than 16 MiB\n", shown.c_str());
        return 2;
    };
    char buf[65536];
    if (options.scriptPath == "-") {
        while (std::cin) {
            std::cin.read(buf, sizeof buf);
            // The last piece is usually short: read() then fails, but gcount() still counts its
            // bytes, so they are added before the loop ends.
            text.append(buf, static_cast<size_t>(std::cin.gcount()));
            // Tested after each piece, so the text passes the cap by at most one buffer (64 KiB);
            // exactly 16 MiB is accepted.
            if (text.size() > kMaxScriptBytes) return tooLarge();
        }
        // Plain end of input also ends the loop; only bad() tells a read error from it.
        if (std::cin.bad()) {
            std::fprintf(stderr, "rotorfall: cannot read script %s\n", shown.c_str());
            return 2;
        }
        return 0;
    }
    // Only a regular file (or standard input) is a script: a FIFO with no
    // writer would wait for ever, a device may do something when opened.
    std::string detail;
    switch (engine::readRegularFile(engine::StoreFiles::system(), options.scriptPath, kMaxScriptBytes, true, text,
                                    detail)) {
    case engine::FileRead::Ok: return 0;
    case engine::FileRead::TooBig: return tooLarge();
    case engine::FileRead::NotAFile:
        std::fprintf(stderr, "rotorfall: cannot read script %s: it is %s\n", shown.c_str(), detail.c_str());
        return 2;
    case engine::FileRead::Missing:
    case engine::FileRead::CannotOpen:
    case engine::FileRead::Failed: break;
    }
    std::fprintf(stderr, "rotorfall: cannot read script %s\n", shown.c_str());
    return 2;
}

int loadScript(const Options& options, std::vector<ScriptCommand>& script) {
    script.clear();
    std::string text;
    if (const int failed = readScriptText(options, text)) return failed;
    // No script is a valid run without commands, so nothing is parsed.
    if (options.scriptPath.empty()) return 0;
    ScriptError bad;
    if (!parseScript(text, script, bad)) {
        std::fprintf(stderr, "%s\n", bad.text().c_str());
        return 2;
    }
    return 0;
}

int prepareRun(const Options& options, const std::vector<ScriptCommand>& script, const Hooks& hooks,
               std::ofstream& dump) {
    // Comes before the dump file is opened, because opening empties it: a script refused here
    // leaves an earlier dump as it was.
    for (const ScriptCommand& c : script) {
        if (c.kind == ScriptCommand::Kind::Dump && options.dumpPath.empty()) {
            std::fprintf(stderr, "script line %d: 'dump' needs --dump-file FILE\n", c.line);
            return 2;
        }
    }
    if (!options.dumpPath.empty()) {
        dump.open(options.dumpPath, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "rotorfall: cannot write dump file %s\n", printable(options.dumpPath).c_str());
            return 1;
        }
    }
    if (!hooks.makeApp) {
        std::fprintf(stderr, "rotorfall: this build has no game to run\n");
        return 1;
    }
    return checkAssetTree(options.assetDir.empty() ? engine::defaultAssetRoot() : options.assetDir);
}

int checkAssetTree(const std::string& root) {
    const std::string problem = engine::assetTreeProblem(root, kTitlePicture);
    if (problem.empty()) return 0;
    std::fprintf(stderr, "rotorfall: %s\n", problem.c_str());
    return 1;
}

} // namespace frontend
