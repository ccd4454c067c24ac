// Filled rectangles in the node's own space.
#include "engine/DrawingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"

namespace engine {

// Collects filled rectangles in the node's own coordinates and sends each to the canvas as one
// quad, in the order they were added, so later ones are drawn over earlier ones.
DrawingNode::DrawingNode() { mAnchor = {0, 0}; }

RefPtr<DrawingNode> DrawingNode::create() {
    RefPtr<DrawingNode> d(new DrawingNode());
    return d->init() ? d : nullptr;
}

void DrawingNode::drawSolidRect(Vec2 c1, Vec2 c2, Color4F color) {
    mRects.push_back({c1, c2, color}); // as given: callers read their corners back
}

void DrawingNode::draw(Canvas& canvas, const Affine& world, float opacity) {
    // Clamps before scaling, so the result fits a byte: 1.5 gives 255, and 0.5 gives 127.5,
    // rounded to 128.
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const auto& r : mRects) {
        // a and b are opposite corners; the other two are built from them before the transform, so
        // rotation is kept.
        const Vec2 corners[4] = {world.apply(r.a), world.apply({r.b.x, r.a.y}), world.apply(r.b),
                                 world.apply({r.a.x, r.b.y})};
        canvas.fillQuad(corners, Color4B{channel(r.color.r), channel(r.color.g), channel(r.color.b),
                                         channel(r.color.a * opacity)});
    }
}

} // namespace engine
