/*
 * Writes a session as script lines, one per input, under the frame number the caller passes, and
 * does nothing at all until open() has succeeded.
 */
#include "SessionRecorder.h"

#include <cstdio>

namespace frontend {

bool SessionRecorder::open(const std::string& path, const std::string& replay, std::string& error) {
    // Any earlier recording at this path is erased. On failure the stream stays closed, so the
    // recording calls remain no-ops and the session can go on.
    mOut.open(path, std::ios::binary | std::ios::trunc);
    if (!mOut) {
        error = "cannot write " + path;
        return false;
    }
    // The replay text must be a single line, as a line break would end the comment and leave the
    // rest to be read as a command.
    mOut << "# A Rotorfall session recorded on the desktop. Replay it with:\n#   " << replay << "\n";
    mOut.flush();
    return true;
}

std::string SessionRecorder::number(float v) {
    char text[32];
    // Nine significant digits identify any finite float: 240 becomes "240" and 0.1f becomes
    // "0.100000001". The longest results are about 15 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

void SessionRecorder::line(uint64_t frame, const std::string& command) {
    if (!mOut.is_open()) return;
    // Flushed line by line: a session that ends badly keeps what it had.
    mOut << "at " << frame << ' ' << command << '\n';
    mOut.flush();
}

// Each checks first, so a session that is not recorded builds no text.
void SessionRecorder::tap(uint64_t f, engine::Vec2 p) {
    if (isOpen()) line(f, "tap " + number(p.x) + ' ' + number(p.y));
}
void SessionRecorder::press(uint64_t f, const std::string& image) {
    if (isOpen()) line(f, "press " + image);
}
void SessionRecorder::down(uint64_t f, engine::Vec2 p) {
    if (isOpen()) line(f, "down " + number(p.x) + ' ' + number(p.y));
}
void SessionRecorder::move(uint64_t f, engine::Vec2 p) {
    if (isOpen()) line(f, "move " + number(p.x) + ' ' + number(p.y));
}
void SessionRecorder::up(uint64_t f) {
    if (isOpen()) line(f, "up");
}
void SessionRecorder::event(uint64_t f, const char* name) {
    if (isOpen()) line(f, name);
}

void SessionRecorder::drag(uint64_t f, engine::Vec2 a, engine::Vec2 b, int steps) {
    // A drag is one line at its starting frame, such as "at 12 drag 10 20 110 20 5".
    if (!isOpen()) return;
    line(f, "drag " + number(a.x) + ' ' + number(a.y) + ' ' + number(b.x) + ' ' + number(b.y) + ' ' +
                std::to_string(steps));
}

void SessionRecorder::close() {
    if (mOut.is_open()) mOut.close();
}

} // namespace frontend
