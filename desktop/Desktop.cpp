#include "Desktop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopSession.h"
#include "SdlAudio.h"
#include "SdlWindow.h"
#include "engine/Platform.h"

namespace desktop {

bool takeDesktopOptions(std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    out = {};
    std::vector<std::string> rest;
    bool headless = false, windowOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--record") {
            if (i + 1 >= args.size()) {
                error = "option --record needs a value";
                return false;
            }
            out.recordPath = args[++i];
            windowOnly = true;
        } else if (a == "--fast") {
            out.fast = true;
            windowOnly = true;
        } else {
            if (a == "--headless") headless = true;
            rest.push_back(a);
        }
    }
    if (headless && windowOnly) {
        error = "--record and --fast are options of the window; leave out --headless";
        return false;
    }
    args = std::move(rest);
    return true;
}

namespace {


std::string replayLine(const runner::RunnerOptions& o, uint64_t seed, const std::string& language,
                       const std::string& record, bool hadSave) {
    std::ostringstream line;
    line << "rotorfall --headless --seed " << seed << " --size " << o.size.width << 'x'
         << o.size.height << " --lang " << language;
    if (o.bot) line << " --bot";
    // The replay must start from the saved file as the session found it.
    line << (hadSave ? " --save A_COPY_OF_" + record + ".save" : std::string(" --save A_NEW_FILE"))
         << " --script " << record;
    return line.str();
}

} // namespace

int runWindow(const runner::RunnerOptions& options, const DesktopOptions& extras,
              const runner::RunnerHooks& hooks) {
    // As in the runner, everything wrong with the input is found first.
    std::vector<runner::ScriptCommand> script;
    std::vector<ScreenshotCommand> screenshots;
    std::string text;
    if (const int failed = runner::readScriptText(options, text)) return failed;
    if (!options.scriptPath.empty()) {
        runner::ScriptError bad;
        if (!parseDesktopScript(text, script, screenshots, bad)) {
            std::fprintf(stderr, "%s\n", bad.text().c_str());
            return 2;
        }
    }
    std::ofstream dump;
    if (const int failed = runner::prepareRun(options, script, hooks, dump)) return failed;

    std::string error;
    engine::sdl::WindowOptions wo;
    wo.world = options.size;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::open(wo, error);
    if (!window) {
        std::fprintf(stderr,
                     "rotorfall: no display to open a window on (%s); to play without one: "
                     "rotorfall --headless --bot\n",
                     error.c_str());
        return 1;
    }

    const engine::PlatformOptions po = runner::platformOptions(options);
    bool hadSave = false;
    if (!extras.recordPath.empty() && !po.storePath.empty()) {
        // Kept beside the recording: the replay starts from this very file.
        std::error_code ec;
        if (std::filesystem::exists(po.storePath, ec))
            hadSave = std::filesystem::copy_file(po.storePath, extras.recordPath + ".save",
                                                 std::filesystem::copy_options::overwrite_existing, ec);
    }

    int status = 0;
    {
        auto bridge = std::make_unique<engine::RegistryJavaBridge>();
        engine::RegistryJavaBridge& registry = *bridge;
        DesktopSession* live = nullptr;
        DesktopHost host([&live] {
            if (live) live->requestGrant();
        });
        host.attach(registry);
        engine::Platform platform(po, std::make_unique<engine::sdl::SdlAudio>(), std::move(bridge));
        if (platform.store().pathRefused()) return 1; // the store said why, in one line
        std::unique_ptr<engine::Application> app = hooks.makeApp();

        DesktopSession::Parts parts{*window, platform, *app, host, std::move(script),
                                    std::move(screenshots), dump.is_open() ? &dump : nullptr};
        DesktopSession session(options, extras, hooks, std::move(parts));
        live = &session;
        if (!extras.recordPath.empty() &&
            !session.startRecording(replayLine(options, po.seed, po.language, extras.recordPath, hadSave), error)) {
            std::fprintf(stderr, "rotorfall: %s\n", error.c_str());
            return 1;
        }
        (void)app->surfaceAttributes();
        app->startUp();
        if (!platform.scenes().viewTitle().empty())
            SDL_SetWindowTitle(window->window(), platform.scenes().viewTitle().c_str());
        status = session.run();
        app.reset();
    }
    window.reset();
    SDL_Quit(); // also lets go of what SDL holds for the desktop (its D-Bus link)
    std::fflush(stdout);
    return status;
}

} // namespace desktop

int runDesktop(const std::vector<std::string>& args, runner::RunnerHooks hooks) {
    std::vector<std::string> rest = args;
    desktop::DesktopOptions extras;
    std::string error;
    if (!desktop::takeDesktopOptions(rest, extras, error)) {
        std::fprintf(stderr, "rotorfall: %s\n%s", error.c_str(), runner::runnerUsage());
        return 2;
    }
    const runner::RunnerHooks* base = &hooks;
    hooks.runWindow = [extras, base](const runner::RunnerOptions& options) {
        return desktop::runWindow(options, extras, *base);
    };
    const int status = runner::runRunner(rest, hooks);
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
        std::find(rest.begin(), rest.end(), "-h") != rest.end())
        std::fputs("  in the window also: [--record FILE] [--fast]; script: at F screenshot FILE\n",
                   stderr);
    return status;
}
