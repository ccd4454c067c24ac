// The headless runner: `rotorfall --headless` plays the real game without a
// window, driven by a script, a bot, or nothing, as fast as the CPU allows.
// It drives the front-end's one loop (frontend/Session.h); without --frames
// the run ends after the frame of the script's last line (or the end of its
// last drag), after 600 frames when there is no script; `quit` ends it
// before its frame is stepped.
//
// Exit codes: 0 done; 1 could not run (file not writable, no window in this
// build); 2 bad option or bad script line, before the first frame; 3 a
// `press` found no menu item.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Hooks.h"
#include "Options.h"
#include "TouchInput.h"
#include "engine/Application.h"
#include "RecordingJavaHost.h"
#include "engine/Platform.h"

namespace runner {

// In the headless runner the host activity is a recorder offering every
// method the game calls (HostBridge.h); `host` holds the calls made.
struct RunnerContext {
    engine::Platform& platform;
    engine::RecordingJavaHost& host;
    frontend::TouchInput& input;
    engine::Application& app;
};

struct RunnerHooks : frontend::Hooks {
    // For tests running the game in-process: after start-up, and at the end
    // before anything is torn down.
    std::function<void(RunnerContext&)> onStart;
    std::function<void(RunnerContext&)> onFinish;
};

// Parses `args` (without the program name) and runs headless; without
// --headless it says this is no window and returns 1.
int runRunner(const std::vector<std::string>& args, const RunnerHooks& hooks);
int runHeadless(const frontend::Options& options, const RunnerHooks& hooks);

} // namespace runner
