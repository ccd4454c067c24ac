// The player's settings on the desktop: $XDG_CONFIG_HOME/rotorfall/settings.ini
// (else ~/.config/rotorfall/settings.ini), in the text of frontend/Settings.h
// with SDL's key names. Saved whole and atomically (a temporary file beside
// it, synced, renamed over it), so a crash leaves the old file or the new
// one. A damaged file is reported in one line, kept aside as
// settings.ini.damaged, and its bad entries read as their defaults.
#pragma once
#include <string>

#include "Settings.h"

namespace desktop {

// The desktop's key names: SDL's scancode names ("Space", "E", "F11", "Up").
frontend::KeyNames sdlKeyNames();
// Where the settings live; empty when neither variable gives a place.
std::string defaultSettingsPath();

class SettingsFile final : public frontend::SettingsKeeper {
public:
    // Reads `path` (empty: kept in memory only). A missing file is no problem.
    explicit SettingsFile(std::string path);
    void save() override;

    const std::string& path() const { return mPath; }
    // The one line said about a damaged file (empty when it was sound).
    const std::string& problem() const { return mProblem; }
    bool existed() const { return mExisted; }

private:
    std::string mPath, mProblem;
    bool mExisted = false, mToldSaveProblem = false;
};

} // namespace desktop
