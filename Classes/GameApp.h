// The one application object of the game: the drawing surface it asks for,
// what it does at start-up, and how it pauses in the background.
#pragma once
#include "engine/Application.h"

class GameApp : public engine::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;

    engine::SurfaceAttributes surfaceAttributes() override;
    // Opens the title menu at 60 frames per second; always succeeds.
    bool startUp() override;
    // Freezes the frame loop (timers and actions included); nothing is saved.
    void enterBackground() override;
    void enterForeground() override;
};
