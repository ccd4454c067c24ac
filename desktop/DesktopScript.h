// The runner's script as the window plays it: every runner line, plus
//   at F screenshot FILE    a PNG of the window as it stands before frame F
// which only a window can do.
#pragma once
#include <string>
#include <vector>

#include "Script.h"

namespace desktop {

struct ScreenshotCommand {
    uint64_t frame = 0;
    std::string file;
    int line = 0;
};

// False with `error` set at the first bad line (numbered as in the file).
bool parseDesktopScript(const std::string& text, std::vector<frontend::ScriptCommand>& commands,
                        std::vector<ScreenshotCommand>& screenshots, frontend::ScriptError& error);

} // namespace desktop
