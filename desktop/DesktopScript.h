// The runner's script as the window plays it: every runner line, plus
//   at F screenshot FILE    a PNG of the window as it stands before frame F
//   at F key NAME           a key (by SDL's name: Space, E, 1, -) pressed and
//                           let go before frame F, as the keyboard would
//   at F keydown NAME       a key put down before frame F and held ...
//   at F keyup NAME         ... until it is let go before frame F
//   at F resize W H         the window made W x H before frame F, as a
//                           player dragging its edge would
// which only a window can do (`at F close` is the runner's: the window closes
// as its close button closes it).
#pragma once
#include <string>
#include <vector>

#include "Script.h"

namespace desktop {

struct ScreenshotCommand {
    uint64_t frame = 0;
    std::string file;
    int line = 0;
    std::string key; // a `key` line: the key's name (and no file)
    int width = 0, height = 0; // a `resize` line's size
    enum class KeyMove { Press, Down, Up } keyMove = KeyMove::Press; // a key line's
};

// False with `error` set at the first bad line (numbered as in the file).
// Screenshot and key lines come out in frame order, file order within a frame.
bool parseDesktopScript(const std::string& text, std::vector<frontend::ScriptCommand>& commands,
                        std::vector<ScreenshotCommand>& screenshots, frontend::ScriptError& error);

} // namespace desktop
