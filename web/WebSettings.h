// The player's settings in the browser: the text of frontend/Settings.h
// kept in the page's local storage under "rotorfall-settings", with the
// browser's key codes as key names ("Space", "KeyE", "ArrowLeft"). A damaged
// or unknown entry reads as its default, with one line on the console.
#pragma once
#include <string>

#include "Settings.h"

namespace web {

constexpr const char* kSettingsItem = "rotorfall-settings";

frontend::KeyNames browserKeyNames();

class WebSettings final : public frontend::SettingsKeeper {
public:
    WebSettings(); // reads the stored text, if any
    void save() override;
    const std::string& problem() const { return mProblem; }

private:
    std::string mProblem;
};

} // namespace web
