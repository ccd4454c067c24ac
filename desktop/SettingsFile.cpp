/*
 * Loads the settings from a file at construction and writes them back whole on save(). The values
 * start as defaults, so a missing file still leaves a full set. An empty path turns both reading
 * and writing off, and failures are reported on stderr without stopping the game.
 */
#include "SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

namespace desktop {

namespace {

const char* defaultSdlKey(frontend::Action a) {
    using frontend::Action;
    switch (a) {
    case Action::Fire: return "Space";
    case Action::Shield: return "E";
    case Action::Special1: return "1";
    case Action::Special2: return "2";
    case Action::Special3: return "3";
    case Action::Pause: return "P";
    case Action::Mute: return "M";
    case Action::VolumeDown: return "-";
    case Action::VolumeUp: return "=";
    case Action::Fullscreen: return "F11";
    case Action::Up: return "Up";
    case Action::Down: return "Down";
    case Action::Left: return "Left";
    case Action::Right: return "Right";
    case Action::Count: break;
    }
    return "";
}

// write() may take only part of the text, so the loop goes on from where it stopped. A signal's
// interruption is retried; a result of 0 counts as failure, or the loop could spin for ever.
bool writeWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

frontend::KeyNames sdlKeyNames() {
    return {[](frontend::Action a) { return std::string(defaultSdlKey(a)); },
            [](const std::string& name) {
                // Esc is the menu's own key and cannot be given away.
                const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
                return code != SDL_SCANCODE_UNKNOWN && code != SDL_SCANCODE_ESCAPE;
            }};
}

// A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the path is
// empty and nothing is kept on disk.
std::string defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/rotorfall/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/rotorfall/settings.ini";
    return {};
}

SettingsFile::SettingsFile(std::string path) : mPath(std::move(path)) {
    const frontend::KeyNames names = sdlKeyNames();
    mValues = frontend::defaultSettings(names);
    if (mPath.empty()) return;
    std::ifstream in(mPath, std::ios::binary);
    if (!in) return;
    mExisted = true;
    std::ostringstream text;
    text << in.rdbuf();
    mValues = frontend::parseSettings(text.str(), names, mProblem);
    if (mProblem.empty()) return;
    std::error_code ec;
    // The copy is made now because the next save() replaces the original. It overwrites an earlier
    // copy, and the message mentions it only if copying worked.
    std::filesystem::copy_file(mPath, mPath + ".damaged", std::filesystem::copy_options::overwrite_existing, ec);
    std::fprintf(stderr, "rotorfall: %s %s%s\n", mPath.c_str(), mProblem.c_str(),
                 ec ? "" : " (the file as it was is kept as settings.ini.damaged)");
}

// Writes a temporary file beside the real one and renames it over, so the settings file is either
// the old one or the new one, never half of each.
void SettingsFile::save() {
    if (mPath.empty()) return;
    const std::filesystem::path file(mPath);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string temporary = mPath + ".new";
    const std::string text = frontend::settingsText(mValues);
    bool ok = false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The data must reach the disk before the rename, or a power cut could leave the real name
        // on an unfinished file.
        ok = writeWhole(fd, text) && ::fsync(fd) == 0;
        // close() stands first so that it runs even when writing failed.
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), mPath.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
    }
    if (ok) {
        // Syncing the directory makes the rename itself last; its result is ignored, as the file
        // is already in place.
        if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return;
    }
    // Only the first failure is told, so repeated saves don't fill the log.
    if (!mToldSaveProblem)
        std::fprintf(stderr, "rotorfall: cannot save the settings to %s: %s\n", mPath.c_str(), std::strerror(errno));
    mToldSaveProblem = true;
}

} // namespace desktop
