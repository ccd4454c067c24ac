// Quad helpers over the one primitive a backend implements.
#include "engine/Canvas.h"

namespace engine {

void Canvas::drawImage(Texture* texture, const Rect& src, const Vec2 corners[4], Color4B tint,
                       bool flipX) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
    const float v0 = src.origin.y / th, v1 = (src.origin.y + src.size.height) / th;
    if (flipX) std::swap(u0, u1);
    // The picture's top row (v0) is at the top corners on screen.
    const Vertex bl{corners[0], {u0, v1}, tint}, br{corners[1], {u1, v1}, tint},
        tr{corners[2], {u1, v0}, tint}, tl{corners[3], {u0, v0}, tint};
    const Vertex v[6] = {bl, br, tr, bl, tr, tl};
    drawTriangles(texture, v, 6);
}

void Canvas::fillQuad(const Vec2 corners[4], Color4B color) {
    const Vertex bl{corners[0], {}, color}, br{corners[1], {}, color}, tr{corners[2], {}, color},
        tl{corners[3], {}, color};
    const Vertex v[6] = {bl, br, tr, bl, tr, tl};
    drawTriangles(nullptr, v, 6);
}

} // namespace engine
