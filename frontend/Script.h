// The runner's script: one command per line, run just before the frame it
// names is stepped (frames count from 0).
//
//   at F tap X Y                  touch began and ended at (X, Y)
//   at F drag X1 Y1 X2 Y2 N       began at X1 Y1; N moved events, one per
//                                 frame, evenly to X2 Y2; ended with the last
//   at F press IMAGE              tap the centre of the visible, enabled menu
//                                 item whose normal look shows IMAGE
//   at F down X Y | move X Y | up  one finger put down, moved, lifted (what a
//                                 recorded desktop session is made of)
//   at F background | foreground | quit | dump | grant-gold
//   at F leave-battle             the pause menu's Leave battle: a battle
//                                 running ends as its own end would
//   at F close                    the window (or the program) closed: a
//                                 battle running ends so, then the run stops
//
// Points are in the visible area, origin bottom left. Blank lines and lines
// starting with '#' are ignored. Frames never go backwards, and no touch may
// begin while a drag is still down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct ScriptCommand {
    enum class Kind { Tap, Drag, Press, Background, Foreground, Quit, Dump, GrantGold, Down, Move, Up, LeaveBattle,
                      Close };
    Kind kind = Kind::Tap;
    uint64_t frame = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // tap, down and move use x1 y1
    int steps = 0;                        // drag
    std::string image;                    // press
    int line = 0;                         // 1-based line of the script
};

struct ScriptError {
    int line = 0;
    std::string message;
    // "script line N: message", with control and non-UTF-8 bytes escaped (printable).
    std::string text() const;
};

// `s` with every control byte and every byte that is not UTF-8 written as
// \xHH (engine/Printable.h), so that text quoted from a script or a path
// never drives the terminal it is shown on nor splits its line.
std::string printable(const std::string& s);

// False with `error` set at the first bad line; `out` then holds the lines
// read before it.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);

} // namespace frontend
