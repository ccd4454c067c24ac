// The one game a page runs: its platform, the game, the hooks and the
// session on the canvas, kept for the life of the page.
#pragma once
#include <memory>
#include <string>

#include "Hooks.h"
#include "WebSession.h"
#include "WebSettings.h"
#include "engine/Application.h"
#include "engine/Platform.h"

namespace web {

struct Page {
    std::unique_ptr<WebSettings> settings;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Application> app;
    frontend::Hooks hooks;
    std::unique_ptr<WebSession> session;
};

Page& page();

// The page's viewport in CSS pixels (the world is shaped after it).
void viewportSize(double& width, double& height);

// Starts the game on the page's canvas with its save file `storePath`:
// false with `error` when it cannot (no asset tree, no WebGL).
bool startPage(const std::string& storePath, std::string& error);

} // namespace web
