// A node that draws filled rectangles, in its own space (origin at its position).
#pragma once
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawingNode : public Node {
public:
    static RefPtr<DrawingNode> create();
    void clear() { mRects.clear(); }
    // Any two opposite corners.
    void drawSolidRect(Vec2 corner1, Vec2 corner2, Color4F color);
    struct FilledRect { Vec2 a, b; Color4F color; };
    const std::vector<FilledRect>& rects() const { return mRects; }

    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "draw"; }

protected:
    DrawingNode();
    std::vector<FilledRect> mRects; // capacity kept across clear()
};

} // namespace engine
