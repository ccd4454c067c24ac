// Plain value types shared by every engine module.
#pragma once
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Origin is the bottom-left corner in world space; in image space (frame
// rectangles) it is the top-left corner of the picture, as image files store it.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool contains(Vec2 p) const {
        return p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y &&
               p.y <= origin.y + size.height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Components in [0, 1].
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform followed by `o` (apply this first, then o).
    constexpr Affine then(const Affine& o) const {
        return {o.a * a + o.c * b,   o.b * a + o.d * b,   o.a * c + o.c * d,
                o.b * c + o.d * d,   o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
};

} // namespace engine
