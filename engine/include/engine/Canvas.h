// What a drawing backend implements. The scene manager walks the running
// scene in drawing order and hands every node's geometry here, already in
// screen points (origin bottom-left of the visible area).
#pragma once
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace engine {

struct Vertex {
    Vec2 position;   // screen points
    Vec2 uv;         // texture coordinates in 0..1, v = 0 at the picture's top
    Color4B color;   // multiplies the texture (or is the colour when untextured)
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void beginFrame(Size visibleSize) { (void)visibleSize; }
    // `count` vertices, three per triangle; `texture` null draws plain colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count) = 0;
    virtual void endFrame() {}

    // Helpers built on drawTriangles.
    // corners: bottom-left, bottom-right, top-right, top-left on screen;
    // src: the picture's rectangle in pixels (top-left origin).
    void drawImage(Texture* texture, const Rect& src, const Vec2 corners[4], Color4B tint,
                   bool flipX = false);
    void fillQuad(const Vec2 corners[4], Color4B color);

    // The visible area the scene walk draws into (set by the scene manager
    // for each frame; none set, nothing is culled). A picture wholly outside
    // it would leave no pixel, so it is not handed over at all.
    void setCullArea(Size area) { mCullArea = area; }
    bool whollyOutside(const Vec2 corners[4]) const {
        if (!(mCullArea.width > 0 && mCullArea.height > 0)) return false;
        float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
        for (int i = 1; i < 4; ++i) {
            left = corners[i].x < left ? corners[i].x : left;
            right = corners[i].x > right ? corners[i].x : right;
            bottom = corners[i].y < bottom ? corners[i].y : bottom;
            top = corners[i].y > top ? corners[i].y : top;
        }
        return right < 0 || left > mCullArea.width || top < 0 || bottom > mCullArea.height;
    }

private:
    Size mCullArea{0, 0};
};

} // namespace engine
