/*
 * Reads a script of "at F COMMAND" lines into a list of ScriptCommand in frame order; nothing is
 * run here. parseScript splits each line into words, looks the command up in kVerbs, checks the
 * number of arguments and then their values, and last holds the line against the earlier ones:
 * frames may not go back, and no touch may begin during a drag. The first fault stops the reading
 * and puts its line and message in the ScriptError, while the commands read before it stay in out.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Printable.h"

namespace frontend {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // Splitting at whitespace also drops the '\r' of a Windows line end, and no word is ever
    // empty, which lets parseScript read w[0][0].
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Frames beyond this (about 500 years of play) are surely a typo.
constexpr uint64_t kLastFrame = 1000000000000ULL;

bool parseFrame(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    // The limit also keeps the sum of a frame and a drag's steps far from overflowing 64 bits.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out <= kLastFrame;
}

// Zero passes and a number too large for int fails; the caller sets the real range.
bool parseCount(const std::string& s, int& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseCoord(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan" and stops quietly at letters, as in "12px"; these tests
    // turn all of that away. Negative coordinates pass.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

struct Verb {
    const char* name;
    ScriptCommand::Kind kind;
    size_t arguments;
    const char* usage;
};

// The argument count of a row is what makes the reads of w[3] and beyond in parseScript valid. A
// new verb with arguments needs a case in the switch there as well, since the default case reads
// none.
constexpr Verb kVerbs[] = {
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"drag", ScriptCommand::Kind::Drag, 5, "drag X1 Y1 X2 Y2 N"},
    {"press", ScriptCommand::Kind::Press, 1, "press IMAGE"},
    {"background", ScriptCommand::Kind::Background, 0, "background"},
    {"foreground", ScriptCommand::Kind::Foreground, 0, "foreground"},
    {"quit", ScriptCommand::Kind::Quit, 0, "quit"},
    {"dump", ScriptCommand::Kind::Dump, 0, "dump"},
    {"grant-gold", ScriptCommand::Kind::GrantGold, 0, "grant-gold"},
    {"down", ScriptCommand::Kind::Down, 2, "down X Y"},
    {"move", ScriptCommand::Kind::Move, 2, "move X Y"},
    {"up", ScriptCommand::Kind::Up, 0, "up"},
    {"leave-battle", ScriptCommand::Kind::LeaveBattle, 0, "leave-battle"},
    {"close", ScriptCommand::Kind::Close, 0, "close"},
};

// Move and Up are left out because they begin no touch.
bool isTouch(ScriptCommand::Kind k) {
    return k == ScriptCommand::Kind::Tap || k == ScriptCommand::Kind::Drag ||
           k == ScriptCommand::Kind::Press || k == ScriptCommand::Kind::Down;
}

} // namespace

std::string ScriptError::text() const {
    // The message can quote words of the script, so it goes through printable first.
    return "script line " + std::to_string(line) + ": " + printable(message);
}

std::string printable(const std::string& s) { return engine::printable(s); }

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    uint64_t lastFrame = 0;
    uint64_t dragDownUntil = 0; // a drag started at F with N steps is down until F + N
    bool dragDown = false;
    const auto fail = [&](std::string message) {
        error.line = lineNo;
        error.message = std::move(message);
        return false;
    };
    // A byte-order mark, as some editors write first, is no part of the text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) in.ignore(3);
    while (std::getline(in, line)) {
        ++lineNo;
        const std::vector<std::string> w = splitWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "at") return fail("expected 'at F COMMAND', got '" + w[0] + "'");
        if (w.size() < 2) return fail("missing frame number after 'at'");
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!parseFrame(w[1], cmd.frame)) return fail("bad frame number '" + w[1] + "'");
        if (w.size() < 3) return fail("missing command after 'at " + w[1] + "'");
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (w[2] == v.name) verb = &v;
        if (!verb) return fail("unknown command '" + w[2] + "'");
        // The 3 are "at", the frame and the name: "at 5 tap 10 20" has five words and so two
        // arguments.
        if (w.size() - 3 != verb->arguments)
            return fail(std::string("wrong number of arguments, expected 'at F ") + verb->usage + "'");
        cmd.kind = verb->kind;
        switch (cmd.kind) {
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Down:
        case ScriptCommand::Kind::Move:
            if (!parseCoord(w[3], cmd.x1) || !parseCoord(w[4], cmd.y1))
                return fail(std::string("bad coordinate in '") + verb->name + "'");
            break;
        case ScriptCommand::Kind::Drag:
            if (!parseCoord(w[3], cmd.x1) || !parseCoord(w[4], cmd.y1) ||
                !parseCoord(w[5], cmd.x2) || !parseCoord(w[6], cmd.y2))
                return fail("bad coordinate in 'drag'");
            if (!parseCount(w[7], cmd.steps) || cmd.steps < 1 || cmd.steps > 1000000)
                return fail("bad step count '" + w[7] + "' (1 or more)");
            break;
        case ScriptCommand::Kind::Press:
            cmd.image = w[3];
            break;
        default:
            break;
        }
        // Equal frames pass, so several commands can share one frame.
        if (!out.empty() && cmd.frame < lastFrame)
            return fail("frame " + w[1] + " comes before frame " + std::to_string(lastFrame) +
                        " of an earlier line");
        if (isTouch(cmd.kind)) {
            // A drag at 10 with 5 steps holds until 15: a tap at 14 is refused, one at 15 is
            // accepted.
            if (dragDown && cmd.frame < dragDownUntil)
                return fail("a touch begins while the drag of an earlier line is still down");
            if (cmd.kind == ScriptCommand::Kind::Drag) {
                dragDown = true;
                // A second drag can begin only at or after the old end, so this end never moves
                // back.
                dragDownUntil = cmd.frame + static_cast<uint64_t>(cmd.steps);
            }
        }
        lastFrame = cmd.frame;
        out.push_back(std::move(cmd));
    }
    return true;
}

} // namespace frontend
