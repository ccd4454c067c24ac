// `rotorfall` in a window: the game with SDL2 drawing, sound, mouse, touch,
// keys and gamepads, and the desktop stand-in for the game's host activity.
//
// Takes every option and script line of the headless runner, plus
//   --record FILE            write the session (its seed and every input) as a
//                            script that `--headless` replays exactly
//   --fast                   no waiting for the clock: step and draw as fast as
//                            the machine can (for scripted runs)
//   --log                    the game's log lines on standard output (also
//                            ROTORFALL_LOG=1); the window is quiet otherwise
//   at F screenshot FILE     (script) a PNG of the window before frame F
// Without a display it says so in one line and points to `--headless --bot`.
#pragma once
#include "Hooks.h"
#include "Options.h"

namespace desktop {

// The window mode, after the options are read: the exit code.
int runWindow(const frontend::Options& options, const frontend::Hooks& hooks);

} // namespace desktop
