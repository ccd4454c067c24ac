/*
 * Splits a script in two: the lines that need a window become ScreenshotCommands, and the rest go
 * to frontend::parseScript. Each line taken out leaves an empty one behind, which keeps the line
 * numbers true for both readers. The window's lines are checked here and sorted by frame, so the
 * session can play them front to back with a single index.
 */
#include "DesktopScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <SDL.h>

namespace desktop {

namespace {

bool frameNumber(const std::string& word, uint64_t& f) {
    // The whole word must be a number: 12x stops short of the end, a minus sign is refused for an
    // unsigned type, and a value too big for 64 bits comes back as an error.
    const auto r = std::from_chars(word.data(), word.data() + word.size(), f, 10);
    return r.ec == std::errc() && r.ptr == word.data() + word.size() && !word.empty() && word[0] != '+';
}

} // namespace

bool parseDesktopScript(const std::string& text, std::vector<frontend::ScriptCommand>& commands,
                        std::vector<ScreenshotCommand>& screenshots, frontend::ScriptError& error) {
    screenshots.clear();
    // Screenshot lines are taken out and left blank, so the runner's reader
    // reports every other line under its own number.
    std::istringstream in(text);
    std::string rest, line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string at, frame, verb, file, extra;
        words >> at >> frame >> verb;
        if (at == "at" && verb == "resize") {
            uint64_t f = 0;
            if (!frameNumber(frame, f)) {
                error = {lineNo, "bad frame number '" + frame + "'"};
                return false;
            }
            int w = 0, h = 0;
            // Short of a number, or with a word too many, the line is refused.
            if (!(words >> w >> h) || (words >> extra)) {
                error = {lineNo, "wrong number of arguments, expected 'at F resize W H'"};
                return false;
            }
            if (w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = {lineNo, "a window of " + std::to_string(w) + " x " + std::to_string(h) +
                                     " cannot be made (64 to 16384 each way)"};
                return false;
            }
            // File and key stay empty; a width above zero is what marks the entry as a resize when
            // it is played.
            ScreenshotCommand c{f, {}, lineNo, {}};
            c.width = w;
            c.height = h;
            screenshots.push_back(c);
            rest += '\n';
        } else if (at == "at" && (verb == "screenshot" || verb == "key" || verb == "keydown" || verb == "keyup")) {
            words >> file >> extra;
            uint64_t f = 0;
            if (!frameNumber(frame, f)) {
                error = {lineNo, "bad frame number '" + frame + "'"};
                return false;
            }
            if (file.empty() || !extra.empty()) {
                error = {lineNo, "wrong number of arguments, expected 'at F " + verb +
                                     (verb == "screenshot" ? " FILE'" : " NAME'")};
                return false;
            }
            const bool key = verb != "screenshot";
            // Names are checked while reading, so a misspelt key stops the run before a window
            // opens.
            if (key && SDL_GetScancodeFromName(file.c_str()) == SDL_SCANCODE_UNKNOWN) {
                error = {lineNo, "no key is named '" + file + "'"};
                return false;
            }
            if (key) {
                ScreenshotCommand c{f, {}, lineNo, file};
                using Move = ScreenshotCommand::KeyMove;
                c.keyMove = verb == "keydown" ? Move::Down : verb == "keyup" ? Move::Up : Move::Press;
                screenshots.push_back(c);
            } else {
                screenshots.push_back({f, file, lineNo, {}});
            }
            rest += '\n';
        } else {
            rest += line;
            rest += '\n';
        }
    }
    // Stable, so that a keydown and a screenshot on the same frame keep the order they have in the
    // file.
    std::stable_sort(screenshots.begin(), screenshots.end(),
                     [](const ScreenshotCommand& a, const ScreenshotCommand& b) { return a.frame < b.frame; });
    return frontend::parseScript(rest, commands, error);
}

} // namespace desktop
