// Drawing into memory for the desktop's tests: a software renderer over a
// plain surface (no display needed), pictures written on demand into a
// temporary asset folder, and pixel reads in world points.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "SdlCanvas.h"
#include "engine/Engine.h"

namespace desktoptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A solid PNG (optionally with a differently coloured left half, to see flips).
inline void writePng(const std::string& path, int w, int h, SDL_Color c, SDL_Color left = {0, 0, 0, 0}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    if (left.a) {
        SDL_Rect half{0, 0, w / 2, h};
        SDL_FillRect(s, &half, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// An engine Platform over a temporary asset folder and a software renderer
// drawing into a surface of `outW` x `outH` pixels.
class CanvasFixture : public ::testing::Test {
protected:
    explicit CanvasFixture(int outW = 1136, int outH = 640) : mOutW(outW), mOutH(outH) {}

    void SetUp() override {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, mOutW, mOutH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(mSurface, nullptr);
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
        ASSERT_NE(mRenderer, nullptr) << SDL_GetError();
        engine::PlatformOptions options;
        options.assetRoot = dir.path();
        options.visibleSize = {1136, 640};
        platform = std::make_unique<engine::Platform>(options);
        canvas = std::make_unique<engine::sdl::SdlCanvas>(mRenderer);
    }
    void TearDown() override {
        canvas.reset();
        platform.reset();
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mSurface) SDL_FreeSurface(mSurface);
    }

    std::string png(const std::string& name, int w, int h, SDL_Color c, SDL_Color left = {0, 0, 0, 0}) {
        writePng(dir.file(name), w, h, c, left);
        return name;
    }
    engine::Scene* runScene() {
        auto s = engine::Scene::create();
        platform->scenes().runWithScene(s.get());
        platform->scenes().stepFrame();
        return s.get();
    }
    void draw() {
        platform->scenes().drawFrame(*canvas);
        SDL_RenderFlush(mRenderer);
    }
    // The output pixel at (px, py), top-left origin.
    Rgb pixel(int px, int py) const {
        const auto* row = static_cast<const uint8_t*>(mSurface->pixels) + py * mSurface->pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[px];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
    // The pixel under a world point (bottom-left origin) through the letterbox.
    Rgb at(float x, float y) const {
        const engine::Vec2 p = canvas->letterbox().toPixels({x, y});
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    platformtest::TempFolder dir;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;
    int mOutW, mOutH;
};

} // namespace desktoptest
