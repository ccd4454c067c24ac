// `rotorfall`: the game on the desktop, in a window or headless.
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "GameApp.h"
#include "HostBridge.h"
#include "Runner.h"
#ifdef ROTORFALL_HAS_DESKTOP
#include "Desktop.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::RunnerHooks hooks;
    hooks.makeApp = [] { return std::unique_ptr<engine::Application>(new GameApp()); };
    // The host's grant arrives on a thread of its own; the game takes it on
    // its main thread.
    hooks.grantGold = [] { requestGoldGrant(); };
    hooks.makeBot = [] { return std::unique_ptr<runner::Bot>(new runner::Autopilot()); };
#ifdef ROTORFALL_HAS_DESKTOP
    return runDesktop(args, hooks); // the window; --headless goes on to the runner
#else
    return runner::runRunner(args, hooks);
#endif
}
