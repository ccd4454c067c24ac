// `rotorfall` in a window: the game with SDL2 drawing, sound, mouse, touch,
// keys and gamepads, and the desktop stand-in for the game's host activity.
//
// Takes every option and script line of the runner (Runner.h), plus
//   --record FILE            write the session (its seed and every input) as a
//                            runner script that `--headless` replays exactly
//   --fast                   no waiting for the clock: step and draw as fast as
//                            the machine can (for scripted runs)
//   at F screenshot FILE     (script) a PNG of the window before frame F
// Without a display it says so in one line and points to `--headless --bot`.
#pragma once
#include <string>
#include <vector>

#include "Runner.h"

// The whole program, window or not: desktop options are taken out of `args`,
// the rest is the runner's (`--headless` runs headless as before).
int runDesktop(const std::vector<std::string>& args, runner::RunnerHooks hooks);

namespace desktop {

struct DesktopOptions {
    std::string recordPath;
    bool fast = false;
};

// Splits the desktop's own options out of `args`. False with `error` set
// for a bad one (a missing value, or a window option given with --headless).
bool takeDesktopOptions(std::vector<std::string>& args, DesktopOptions& out, std::string& error);

// The window mode proper, after the runner has read its options.
int runWindow(const runner::RunnerOptions& options, const DesktopOptions& extras,
              const runner::RunnerHooks& hooks);

} // namespace desktop
