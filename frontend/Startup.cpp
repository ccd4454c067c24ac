#include "Startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <fstream>

#include "engine/Assets.h"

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
        std::fprintf(stderr, "rotorfall: seed %llu\n", static_cast<unsigned long long>(po.seed));
    }
    if (po.storePath.empty())
        std::fprintf(stderr, "rotorfall: no HOME or XDG_DATA_HOME; progress is not saved\n");
    return po;
}

const char* notAFileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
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
            text.append(buf, static_cast<size_t>(std::cin.gcount()));
            if (text.size() > kMaxScriptBytes) return tooLarge();
        }
        if (std::cin.bad()) {
            std::fprintf(stderr, "rotorfall: cannot read script %s\n", shown.c_str());
            return 2;
        }
        return 0;
    }
    // Only a regular file (or standard input) is a script: a FIFO with no
    // writer would wait for ever, a device may do something when opened.
    struct stat st;
    if (::stat(options.scriptPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "rotorfall: cannot read script %s: it is %s\n", shown.c_str(), notAFileKind(st.st_mode));
        return 2;
    }
    // Non-blocking, and looked at again once open: what was checked may
    // have been replaced in between.
    const int fd = ::open(options.scriptPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        std::fprintf(stderr, "rotorfall: cannot read script %s: it is %s\n", shown.c_str(), notAFileKind(st.st_mode));
        return 2;
    }
    bool failed = fd < 0;
    while (!failed) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        text.append(buf, static_cast<size_t>(got));
        if (text.size() > kMaxScriptBytes) {
            ::close(fd);
            return tooLarge();
        }
    }
    if (fd >= 0) ::close(fd);
    if (failed) {
        std::fprintf(stderr, "rotorfall: cannot read script %s\n", shown.c_str());
        return 2;
    }
    return 0;
}

int loadScript(const Options& options, std::vector<ScriptCommand>& script) {
    script.clear();
    std::string text;
    if (const int failed = readScriptText(options, text)) return failed;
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
