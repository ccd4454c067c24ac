#include "DesktopScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <SDL.h>

namespace desktop {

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
        if (at == "at" && (verb == "screenshot" || verb == "key" || verb == "keydown" || verb == "keyup")) {
            words >> file >> extra;
            uint64_t f = 0;
            const auto r = std::from_chars(frame.data(), frame.data() + frame.size(), f, 10);
            if (r.ec != std::errc() || r.ptr != frame.data() + frame.size() || frame[0] == '+') {
                error = {lineNo, "bad frame number '" + frame + "'"};
                return false;
            }
            if (file.empty() || !extra.empty()) {
                error = {lineNo, "wrong number of arguments, expected 'at F " + verb +
                                     (verb == "screenshot" ? " FILE'" : " NAME'")};
                return false;
            }
            const bool key = verb != "screenshot";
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
    std::stable_sort(screenshots.begin(), screenshots.end(),
                     [](const ScreenshotCommand& a, const ScreenshotCommand& b) { return a.frame < b.frame; });
    return frontend::parseScript(rest, commands, error);
}

} // namespace desktop
