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
// Every `dump` line has a dump file, the dump file is opened (emptied), there
// is a game to run and an asset tree to run it on: 0, or the exit code after
// a line on stderr.
int prepareRun(const Options& options, const std::vector<ScriptCommand>& script, const Hooks& hooks,
               std::ofstream& dump);

// Without the asset tree (the folder missing or empty, or its title picture
// missing or damaged) no screen could lay itself out: exit code 1 after one
// line naming the folder and the file, else 0.
int checkAssetTree(const std::string& root);
// The picture every screen of the game takes its scale from.
inline constexpr const char* kTitlePicture = "bg1.png";

} // namespace frontend
