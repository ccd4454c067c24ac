// What a program hands the front-end: the game to run, the host's gold
// grant and the bot. Tests hand their own.
#pragma once
#include <functional>
#include <memory>

#include "Bot.h"
#include "engine/Application.h"

namespace frontend {

struct Hooks {
    std::function<std::unique_ptr<engine::Application>()> makeApp;
    // The host's grant; the session runs it on a thread of its own, as a host
    // delivers it (absent: the build has none).
    std::function<void()> grantGold;
    std::function<std::unique_ptr<Bot>()> makeBot;
};

} // namespace frontend
