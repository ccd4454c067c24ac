// What every program does before its first frame, so that everything wrong
// with the input is found before frame 0 and reported the same way.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "Hooks.h"
#include "Options.h"
#include "Script.h"
#include "engine/Platform.h"

namespace frontend {

// The Platform a run of `options` uses: the save file (default path when
// none is given), language (from $LANG when none), size, assets, and the
// seed (from the clock when none, then named on stderr).
engine::PlatformOptions platformOptions(const Options& options);

// The script's text (`-` reads standard input; none when no script is
// given): 0, or exit code 2 after a line on stderr when it cannot be read.
int readScriptText(const Options& options, std::string& text);
// Reads and parses the script of `options`: 0, or exit code 2 after the
// reason on stderr (an unreadable file, "script line N: ..." for a bad line).
int loadScript(const Options& options, std::vector<ScriptCommand>& script);
// Every `dump` line has a dump file, the dump file is opened (emptied), and
// there is a game to run: 0, or the exit code after a line on stderr.
int prepareRun(const Options& options, const std::vector<ScriptCommand>& script, const Hooks& hooks,
               std::ofstream& dump);

} // namespace frontend
