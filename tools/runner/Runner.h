// The runner: `rotorfall --headless` plays the real game without a window,
// driven by a script, a bot, or nothing; `rotorfall` alone opens the window.
//
// Each frame F (counted from 0): the next step of a drag in progress, then
// the script lines of frame F in file order, then the bot, then the frame is
// stepped and drawn to nowhere. Without --frames the run ends after the frame
// of the script's last line (or the end of its last drag), after 600 frames
// when there is no script; `quit` ends it before its frame is stepped.
//
// Exit codes: 0 done; 1 could not run (file not readable, no window in this
// build); 2 bad option or bad script line, before the first frame; 3 a
// `press` found no menu item.
#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bot.h"
#include "RunnerOptions.h"
#include "Script.h"
#include "engine/Application.h"
#include "engine/JavaBridge.h"
#include "engine/Platform.h"

namespace runner {

// In the headless runner the host activity is a recorder offering every
// method the game calls (HostBridge.h); `host` holds the calls made.
struct RunnerContext {
    engine::Platform& platform;
    engine::RecordingJavaHost& host;
    RunnerInput& input;
    engine::Application& app;
};

struct RunnerHooks {
    std::function<std::unique_ptr<engine::Application>()> makeApp;
    // Runs on a thread of its own, as a host delivers a gold grant.
    std::function<void()> grantGold;
    std::function<std::unique_ptr<Bot>()> makeBot;
    // The window mode; absent in a build without the desktop backend.
    std::function<int(const RunnerOptions&)> runWindow;
    // For tests running the game in-process: after start-up, and at the end
    // before anything is torn down.
    std::function<void(RunnerContext&)> onStart;
    std::function<void(RunnerContext&)> onFinish;
};

// The Platform a run of `options` uses: the save file (default path when
// none is given), language (from $LANG when none), size, assets, and the
// seed (from the clock when none, then named on stderr).
engine::PlatformOptions platformOptions(const RunnerOptions& options);

// The whole program: parses `args` (without the program name) and runs.
int runRunner(const std::vector<std::string>& args, const RunnerHooks& hooks);
int runHeadless(const RunnerOptions& options, const RunnerHooks& hooks);

// Shared by every front-end before its first frame. The script's text (`-`
// reads standard input; none when no script is given): 0, or exit code 2
// after a line on stderr when the file cannot be read.
int readScriptText(const RunnerOptions& options, std::string& text);
// Every `dump` line has a dump file, the dump file is opened (emptied), and
// there is a game to run: 0, or the exit code after a line on stderr.
int prepareRun(const RunnerOptions& options, const std::vector<ScriptCommand>& script,
               const RunnerHooks& hooks, std::ofstream& dump);

} // namespace runner
