#include "SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace engine::sdl {

namespace {

constexpr const char* kNoSessionBus = "unix:path=/nonexistent/rotorfall-no-session-bus";

// Names `address` as the session bus, or none for null.
void setSessionBus(const char* address) {
#if defined(__unix__) || defined(__APPLE__)
    if (address) setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
#else
    (void)address;
#endif
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    // SDL_Quit() then closes SDL's D-Bus link for good (leak checkers stay quiet).
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        // No desktop session: only a console display could serve, and the
        // other drivers would just print their own complaints.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    }
    // With no session bus named, SDL's video start asks libdbus for one,
    // which tries to launch a bus of its own (dbus-launch --autolaunch) and
    // waits on it. A bus started that way offers nothing the game uses (no
    // screen saver, no input method), so for that start the address names
    // one that fails at once; the environment is put back afterwards.
    const bool noSessionBus = SDL_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr;
    if (noSessionBus) setSessionBus(kNoSessionBus);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (noSessionBus) setSessionBus(nullptr);
    if (started != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a player
    // would see no window at all. They are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = "no display found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow);

    int width = static_cast<int>(options.world.width);
    int height = static_cast<int>(options.world.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // Keep the world's shape; leave room for the window frame.
        const float k = std::min(usable.w * 0.95f / width, usable.h * 0.9f / height);
        width = static_cast<int>(width * k);
        height = static_cast<int>(height * k);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->mWindow) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->mRenderer = SDL_CreateRenderer(w->mWindow, -1, rflags);
    if (!w->mRenderer) w->mRenderer = SDL_CreateRenderer(w->mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!w->mRenderer) {
        error = SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->mRenderer, &info) == 0) {
        w->mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        w->mRendererName = info.name;
    }
    SDL_SetRenderDrawBlendMode(w->mRenderer, SDL_BLENDMODE_BLEND);
    return w;
}

SdlWindow::~SdlWindow() {
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(mWindow, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::windowToOutput(float x, float y, float& px, float& py) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    SDL_GetRendererOutputSize(mRenderer, &ow, &oh);
    px = ww > 0 ? x * static_cast<float>(ow) / static_cast<float>(ww) : x;
    py = wh > 0 ? y * static_cast<float>(oh) / static_cast<float>(wh) : y;
}

bool SdlWindow::saveScreenshot(const std::string& file, std::string& error) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) {
        // The window has no transparency; some renderers leave alpha unset.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
    }
    if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
        error = IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine::sdl
