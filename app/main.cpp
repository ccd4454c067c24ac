// `rotorfall`: the game on the desktop, in a window or headless. It only
// wires the game, the host's grant and the autopilot into the program the
// options ask for.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "GameApp.h"
#include "HostBridge.h"
#include "Options.h"
#include "Runner.h"
#ifdef ROTORFALL_HAS_DESKTOP
#include "Desktop.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    frontend::Options options;
    if (const std::optional<int> done = frontend::takeOptions(args, options)) return *done;

    runner::RunnerHooks hooks;
    hooks.makeApp = [] { return std::unique_ptr<engine::Application>(new GameApp()); };
    // The host's grant arrives on a thread of its own; the game takes it on
    // its main thread.
    hooks.grantGold = [] { requestGoldGrant(); };
    hooks.makeBot = [] { return std::unique_ptr<frontend::Bot>(new runner::Autopilot()); };

    if (options.headless) return runner::runHeadless(options, hooks);
#ifdef ROTORFALL_HAS_DESKTOP
    return desktop::runWindow(options, hooks);
#else
    std::fprintf(stderr, "rotorfall: this build has no window; run with --headless\n");
    return 1;
#endif
}
