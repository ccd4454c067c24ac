// `rotorfall`: the game on the desktop, in a window or headless.
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "Runner.h"

#if __has_include("GameApp.h")
#include "GameApp.h"
#define ROTORFALL_HAS_GAME_APP 1
#endif
#if __has_include("HostBridge.h")
#include "HostBridge.h"
#define ROTORFALL_HAS_HOST_BRIDGE 1
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::RunnerHooks hooks;
#ifdef ROTORFALL_HAS_GAME_APP
    hooks.makeApp = [] { return std::unique_ptr<engine::Application>(new GameApp()); };
#endif
#ifdef ROTORFALL_HAS_HOST_BRIDGE
    hooks.grantGold = [] { requestGoldGrant(); };
#endif
    hooks.makeBot = [] { return std::unique_ptr<runner::Bot>(new runner::Autopilot()); };
    // The window: hooks.runWindow calls runDesktop (desktop/).
    return runner::runRunner(args, hooks);
}
