// `--record FILE`: the seed and every input of a window session, written as
// a runner script while the session goes on, so that
//   rotorfall --headless --seed N --script FILE
// plays the same session again: same log, same saved file. Points are
// written with enough digits to read back as the very same floats.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/Types.h"

namespace frontend {

class SessionRecorder {
public:
    // `replay` is the command line that replays the file (written as a comment).
    bool open(const std::string& path, const std::string& replay, std::string& error);
    bool isOpen() const { return mOut.is_open(); }

    void tap(uint64_t frame, engine::Vec2 p);
    void press(uint64_t frame, const std::string& image);
    void down(uint64_t frame, engine::Vec2 p);
    void move(uint64_t frame, engine::Vec2 p);
    void up(uint64_t frame);
    void drag(uint64_t frame, engine::Vec2 from, engine::Vec2 to, int steps);
    // "background", "foreground", "grant-gold", "leave-battle", "close", "quit".
    void event(uint64_t frame, const char* name);
    void close();

    // "%.9g": the shortest text that reads back as the same float.
    static std::string number(float v);

private:
    void line(uint64_t frame, const std::string& command);
    std::ofstream mOut;
};

} // namespace frontend
