#include "Desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopSession.h"
#include "MasterVolume.h"
#include "SdlAudio.h"
#include "SdlWindow.h"
#include "SettingsFile.h"
#include "ShellText.h"
#include "Startup.h"
#include "WorldShape.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RegistryJavaBridge.h"

namespace desktop {

namespace {

std::string replayLine(const frontend::Options& o, uint64_t seed, const std::string& language,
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

// The script with the window's own screenshot lines: 0, or exit code 2.
int loadWindowScript(const frontend::Options& options, std::vector<frontend::ScriptCommand>& script,
                     std::vector<ScreenshotCommand>& screenshots) {
    std::string text;
    if (const int failed = frontend::readScriptText(options, text)) return failed;
    if (options.scriptPath.empty()) return 0;
    frontend::ScriptError bad;
    if (!parseDesktopScript(text, script, screenshots, bad)) {
        std::fprintf(stderr, "%s\n", bad.text().c_str());
        return 2;
    }
    return 0;
}

// The last frame a window's script needs stepped: its runner lines' (their
// drags ended) and its screenshot and key lines'.
uint64_t scriptEnd(const std::vector<frontend::ScriptCommand>& script, const std::vector<ScreenshotCommand>& shots) {
    uint64_t end = 0;
    for (const frontend::ScriptCommand& c : script) {
        uint64_t last = c.frame;
        if (c.kind == frontend::ScriptCommand::Kind::Drag) last += static_cast<uint64_t>(c.steps);
        end = std::max(end, last);
    }
    for (const ScreenshotCommand& c : shots) end = std::max(end, c.frame);
    return end + 1;
}

std::unique_ptr<engine::sdl::SdlWindow> openWindow(const frontend::Options& options) {
    std::string error;
    engine::sdl::WindowOptions wo;
    wo.title = "Rotorfall";
    wo.world = options.size;
    // --fast draws as often as the machine can: no waiting for the screen.
    wo.vsync = !options.fast;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::open(wo, error);
    if (!window)
        std::fprintf(stderr,
                     "rotorfall: no display to open a window on (%s); to play without one: "
                     "rotorfall --headless --bot\n",
                     error.c_str());
    return window;
}

// Kept beside the recording: the replay starts from this very file. True
// when there was a save to keep.
bool keepSaveForReplay(const frontend::Options& options, const engine::PlatformOptions& po) {
    if (options.recordPath.empty() || po.storePath.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(po.storePath, ec)) return false;
    return std::filesystem::copy_file(po.storePath, options.recordPath + ".save",
                                      std::filesystem::copy_options::overwrite_existing, ec);
}

// The game in the open window, from start-up until the session ends.
int playInWindow(engine::sdl::SdlWindow& window, const frontend::Options& options, const frontend::Hooks& hooks,
                 frontend::Session::Setup setup, std::vector<ScreenshotCommand> screenshots,
                 SettingsFile& settings) {
    const engine::PlatformOptions po = frontend::platformOptions(options);
    const bool hadSave = keepSaveForReplay(options, po);

    auto bridge = std::make_unique<engine::RegistryJavaBridge>();
    engine::RegistryJavaBridge& registry = *bridge;
    DesktopSession* live = nullptr;
    DesktopHost host([&live] {
        if (live) live->requestGrant();
    });
    host.keepChestIn(settings);
    host.attach(registry);
    engine::Platform platform(po, std::make_unique<engine::sdl::SdlAudio>(), std::move(bridge));
    if (platform.store().pathRefused()) return 1; // the store said why, in one line
    frontend::MasterVolume::takeFromOldStore(platform.store(), settings);
    std::unique_ptr<engine::Application> app = hooks.makeApp();

    setup.settings = &settings;
    DesktopSession session(options, hooks, std::move(setup),
                           DesktopSession::Parts{window, platform, *app, host, std::move(screenshots), settings,
                                                 po.language});
    live = &session;
    std::string error;
    if (!options.recordPath.empty() &&
        !session.startRecording(replayLine(options, po.seed, po.language, options.recordPath, hadSave), error)) {
        std::fprintf(stderr, "rotorfall: %s\n", error.c_str());
        return 1;
    }
    (void)app->surfaceAttributes();
    app->startUp();
    // The engine's view keeps its own name; the window is the game's.
    std::string title = "Rotorfall";
    if (!platform.store().writable())
        title += std::string(" (") + frontend::text(frontend::Text::SavingOff, session.language()) + ")";
    SDL_SetWindowTitle(window.window(), title.c_str());
    return session.run();
}

} // namespace

int runWindow(const frontend::Options& options, const frontend::Hooks& hooks) {
    // As in the runner, everything wrong with the input is found first.
    std::vector<frontend::ScriptCommand> script;
    std::vector<ScreenshotCommand> screenshots;
    if (const int failed = loadWindowScript(options, script, screenshots)) return failed;
    std::ofstream dump;
    if (const int failed = frontend::prepareRun(options, script, hooks, dump)) return failed;

    // The game's log lines are for those who ask: the terminal stays quiet.
    const char* logVariable = std::getenv("ROTORFALL_LOG");
    engine::setLogToStdout(options.log || (logVariable && std::string(logVariable) == "1"));

    SettingsFile settings(defaultSettingsPath());
    // Without --size the window opens at the size the player left it, and
    // the world takes its shape.
    frontend::Options shaped = options;
    const int keptW = settings.values().windowWidth, keptH = settings.values().windowHeight;
    const bool kept = !options.sizeGiven && keptW >= 320 && keptH >= 200;
    if (kept) shaped.size = frontend::worldForScreen(keptW, keptH);
    std::unique_ptr<engine::sdl::SdlWindow> window = openWindow(shaped);
    if (!window) return 1;
    if (kept) SDL_SetWindowSize(window->window(), keptW, keptH);
    if (settings.values().fullscreen && !window->isFullscreen()) {
        window->toggleFullscreen();
        // The first screen in the screen's shape, where the display has
        // answered by now (else the first resize brings it).
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window->window(), &w, &h);
        if (!options.sizeGiven) shaped.size = frontend::worldAfterResize(shaped.size, w, h);
    }

    frontend::Session::Setup setup;
    // A script's run ends after its last line, whatever that line is.
    setup.lastFrame = options.frames ? options.frames
                      : options.scriptPath.empty() ? std::nullopt
                                                   : std::optional<uint64_t>(scriptEnd(script, screenshots));
    setup.script = std::move(script);
    setup.dump = dump.is_open() ? &dump : nullptr;
    setup.bot = options.bot;
    setup.fast = options.fast;
    const int status = playInWindow(*window, shaped, hooks, std::move(setup), std::move(screenshots), settings);
    window.reset();
    SDL_Quit(); // also lets go of what SDL holds for the desktop (its D-Bus link)
    std::fflush(stdout);
    return status;
}

} // namespace desktop
