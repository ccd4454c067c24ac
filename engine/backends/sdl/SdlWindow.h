// The desktop window and its renderer: hardware accelerated with vsync when
// the machine has it, SDL's software renderer otherwise.
#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/Types.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "My Game";
    Size world{1136, 640};  // the first window size fits this (scaled down to the screen)
    bool vsync = true;
    bool hidden = false;     // for off-screen use (benchmarks)
};

class SdlWindow {
public:
    // Null with `error` set when there is no display or no renderer at all.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* renderer() const { return mRenderer; }
    bool isSoftware() const { return mSoftware; }
    const char* rendererName() const { return mRendererName; }
    Uint32 windowId() const { return SDL_GetWindowID(mWindow); }

    void toggleFullscreen();
    bool isFullscreen() const;

    // Window coordinates (as mouse events give them) -> renderer output pixels;
    // they differ on high-density screens.
    void windowToOutput(float x, float y, float& px, float& py) const;

    // The frame drawn so far (call before presenting) as a PNG file.
    bool saveScreenshot(const std::string& file, std::string& error) const;

private:
    SdlWindow() = default;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    const char* mRendererName = "";
};

} // namespace engine::sdl
