// Fitting the visible world into a window of any shape: the world keeps its
// size in points and is scaled uniformly to the largest size that fits, centred,
// with bars on the two sides that are left over. Plain arithmetic, shared by
// the SDL window and the browser's WebGL canvas.
#pragma once
#include "engine/Types.h"

namespace engine::backends {

struct Letterbox {
    Size world{1136, 640};   // points
    float scale = 1;         // output pixels per point
    float offsetX = 0;       // output pixels left of the world
    float offsetY = 0;       // output pixels above the world

    static Letterbox fit(Size world, int outputWidth, int outputHeight);

    // Output pixel (origin top-left) -> world point (origin bottom-left).
    Vec2 toWorld(float px, float py) const {
        return {(px - offsetX) / scale, world.height - (py - offsetY) / scale};
    }
    // World point -> output pixel.
    Vec2 toPixels(Vec2 p) const {
        return {offsetX + p.x * scale, offsetY + (world.height - p.y) * scale};
    }
    bool containsPixel(float px, float py) const {
        return px >= offsetX && py >= offsetY && px < offsetX + world.width * scale &&
               py < offsetY + world.height * scale;
    }
};

inline Letterbox Letterbox::fit(Size world, int outputWidth, int outputHeight) {
    Letterbox box;
    box.world = world;
    if (world.width <= 0 || world.height <= 0 || outputWidth <= 0 || outputHeight <= 0) return box;
    float sx = static_cast<float>(outputWidth) / world.width;
    float sy = static_cast<float>(outputHeight) / world.height;
    box.scale = sx < sy ? sx : sy;
    box.offsetX = (static_cast<float>(outputWidth) - world.width * box.scale) * 0.5f;
    box.offsetY = (static_cast<float>(outputHeight) - world.height * box.scale) * 0.5f;
    return box;
}

} // namespace engine::backends
