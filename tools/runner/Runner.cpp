#include "Runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "HeadlessBackend.h"
#include "HostBridge.h"
#include "Script.h"
#include "engine/Assets.h"
#include "engine/Menu.h"
#include "engine/TreeDump.h"

namespace runner {

namespace {

constexpr uint64_t kFramesWithoutScript = 600;


uint64_t clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// The last frame the script needs stepped, counting the tail of its drags.
uint64_t scriptEnd(const std::vector<ScriptCommand>& script) {
    uint64_t end = 0;
    for (const ScriptCommand& c : script) {
        uint64_t last = c.frame;
        if (c.kind == ScriptCommand::Kind::Drag) last += static_cast<uint64_t>(c.steps);
        if (last > end) end = last;
    }
    return end + 1;
}

void appendDump(std::ofstream& out, uint64_t frame) {
    std::string lines;
    if (engine::Node* scene = engine::sceneManager().runningScene())
        engine::dumpTree(scene, frame, lines);
    out << lines;
    out.flush();
}

} // namespace

engine::PlatformOptions platformOptions(const RunnerOptions& options) {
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

int runRunner(const std::vector<std::string>& args, const RunnerHooks& hooks) {
    RunnerOptions options;
    std::string error;
    if (!parseRunnerArgs(args, options, error)) {
        std::fprintf(stderr, "rotorfall: %s\n%s", error.c_str(), runnerUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(runnerUsage(), stderr);
        return 0;
    }
    if (options.headless) return runHeadless(options, hooks);
    if (!hooks.runWindow) {
        std::fprintf(stderr, "rotorfall: this build has no window; run with --headless\n");
        return 1;
    }
    return hooks.runWindow(options);
}

int readScriptText(const RunnerOptions& options, std::string& text) {
    text.clear();
    if (options.scriptPath.empty()) return 0;
    // Read in pieces up to a cap, so that /dev/zero is an error, not all of memory.
    constexpr size_t kMaxScriptBytes = 16u << 20;
    std::ifstream file;
    if (options.scriptPath != "-") file.open(options.scriptPath, std::ios::binary);
    std::istream& in = options.scriptPath == "-" ? std::cin : file;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) {
            std::fprintf(stderr, "rotorfall: script %s is larger than 16 MiB\n", options.scriptPath.c_str());
            return 2;
        }
    }
    if (in.bad() || (options.scriptPath != "-" && !file.is_open())) {
        std::fprintf(stderr, "rotorfall: cannot read script %s\n", options.scriptPath.c_str());
        return 2;
    }
    return 0;
}

int prepareRun(const RunnerOptions& options, const std::vector<ScriptCommand>& script,
               const RunnerHooks& hooks, std::ofstream& dump) {
    for (const ScriptCommand& c : script) {
        if (c.kind == ScriptCommand::Kind::Dump && options.dumpPath.empty()) {
            std::fprintf(stderr, "script line %d: 'dump' needs --dump-file FILE\n", c.line);
            return 2;
        }
    }
    if (!options.dumpPath.empty()) {
        dump.open(options.dumpPath, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "rotorfall: cannot write dump file %s\n", options.dumpPath.c_str());
            return 1;
        }
    }
    if (!hooks.makeApp) {
        std::fprintf(stderr, "rotorfall: this build has no game to run\n");
        return 1;
    }
    return 0;
}

int runHeadless(const RunnerOptions& options, const RunnerHooks& hooks) {
    // Everything that can be wrong with the input is found before frame 0.
    std::vector<ScriptCommand> script;
    std::string text;
    if (const int failed = readScriptText(options, text)) return failed;
    if (!options.scriptPath.empty()) {
        ScriptError bad;
        if (!parseScript(text, script, bad)) {
            std::fprintf(stderr, "%s\n", bad.text().c_str());
            return 2;
        }
    }
    std::ofstream dump;
    if (const int failed = prepareRun(options, script, hooks, dump)) return failed;

    const engine::PlatformOptions po = platformOptions(options);

    auto bridge = std::make_unique<engine::RegistryJavaBridge>();
    engine::RecordingJavaHost host;
    attachRecordingHost(*bridge, host);

    int status = 0;
    {
        engine::Platform platform(po, nullptr, std::move(bridge));
        if (platform.store().pathRefused()) return 1; // the store said why, in one line
        engine::HeadlessBackend backend(platform.scenes());
        RunnerInput input;
        std::unique_ptr<engine::Application> app = hooks.makeApp();
        std::unique_ptr<Bot> bot = options.bot && hooks.makeBot ? hooks.makeBot() : nullptr;
        if (options.bot && !hooks.makeBot)
            std::fprintf(stderr, "rotorfall: this build has no bot; --bot does nothing\n");

        (void)app->surfaceAttributes();
        app->startUp();
        RunnerContext context{platform, host, input, *app};
        if (hooks.onStart) hooks.onStart(context);

        const uint64_t frames =
            options.frames ? *options.frames : script.empty() ? kFramesWithoutScript : scriptEnd(script);
        size_t next = 0;
        bool quit = false, warnedGrant = false;
        for (uint64_t frame = 0; frame < frames && !quit; ++frame) {
            input.advanceFrame();
            for (; next < script.size() && script[next].frame == frame; ++next) {
                const ScriptCommand& c = script[next];
                switch (c.kind) {
                case ScriptCommand::Kind::Tap: input.tap({c.x1, c.y1}); break;
                case ScriptCommand::Kind::Drag:
                    input.drag({c.x1, c.y1}, {c.x2, c.y2}, c.steps);
                    break;
                case ScriptCommand::Kind::Press:
                    if (!input.press(c.image)) {
                        std::fprintf(stderr,
                                     "script line %d: press %s: no visible, enabled menu item "
                                     "shows it at frame %llu\n",
                                     c.line, c.image.c_str(), static_cast<unsigned long long>(frame));
                        status = 3;
                        quit = true;
                    }
                    break;
                case ScriptCommand::Kind::Down: input.touchDown({c.x1, c.y1}); break;
                case ScriptCommand::Kind::Move: input.touchMove({c.x1, c.y1}); break;
                case ScriptCommand::Kind::Up: input.touchUp(); break;
                case ScriptCommand::Kind::Background: app->enterBackground(); break;
                case ScriptCommand::Kind::Foreground: app->enterForeground(); break;
                case ScriptCommand::Kind::Quit: quit = true; break;
                case ScriptCommand::Kind::Dump: appendDump(dump, frame); break;
                case ScriptCommand::Kind::GrantGold:
                    if (hooks.grantGold) {
                        // Joined at once, so the hand-over to the main thread is
                        // queued before this frame steps: runs stay repeatable.
                        std::thread grant(hooks.grantGold);
                        grant.join();
                    } else if (!warnedGrant) {
                        std::fprintf(stderr, "rotorfall: this build has no gold grant\n");
                        warnedGrant = true;
                    }
                    break;
                }
                if (quit) break;
            }
            if (quit) break;
            if (bot) bot->onFrame(frame, input);
            backend.frame();
        }
        if (hooks.onFinish) hooks.onFinish(context);
        bot.reset();
        app.reset();
    }
    std::fflush(stdout);
    return status;
}

} // namespace runner
