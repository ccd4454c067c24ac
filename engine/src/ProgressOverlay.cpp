// The radial sweep: a triangle fan from the centre over the part of the
// picture's box that the percentage covers.
#include "engine/ProgressOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Canvas.h"

namespace engine {

ProgressOverlay::ProgressOverlay() = default;

// The size is taken from the picture once, here; draw works with this copy, so a later resize of
// the picture does not change the swept box by itself.
RefPtr<ProgressOverlay> ProgressOverlay::create(Sprite* picture) {
    if (!picture) return nullptr;
    RefPtr<ProgressOverlay> p(new ProgressOverlay());
    if (!p->init()) return nullptr;
    p->mPicture = picture;
    p->mContentSize = picture->getContentSize();
    return p;
}

RefPtr<ProgressOverlay> ProgressOverlay::create(const std::string& file) {
    RefPtr<Sprite> s = Sprite::create(file);
    return s ? create(s.get()) : nullptr;
}

void ProgressOverlay::setPercentage(float p) {
    // NaN is caught first because clamp would pass it through, and draw's test for zero or less
    // would not stop it.
    mPercentage = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 100.0f);
}

const char* ProgressOverlay::shownImage() const { return mPicture ? mPicture->shownImage() : nullptr; }

void ProgressOverlay::draw(Canvas& canvas, const Affine& world, float opacity) {
    SpriteFrame* frame = mPicture ? mPicture->getFrame() : nullptr;
    if (!frame || mPercentage <= 0) return;
    Texture* texture = frame->texture();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float w = mContentSize.width, h = mContentSize.height;
    if (w <= 0 || h <= 0) return;
    const double hw = w / 2.0, hh = h / 2.0;
    const double pi = std::numbers::pi;

    // Angles are measured from twelve o'clock in the sweep's direction; the
    // box corners fall at these angles in either direction (the box is
    // symmetric about its vertical axis).
    const double corner = std::atan2(hw, hh);
    // In a 200 x 100 box the corners lie at about 63, 117, 243 and 297 degrees, in ascending
    // order, as the fan needs them.
    const double cornerAngles[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
    const double end = 2 * pi * mPercentage / 100.0;
    const double side = mReverse ? -1.0 : 1.0;
    // Follows a ray from the centre to whichever box edge it meets first. In a 200 x 100 box, 90
    // degrees gives (200, 50), or (0, 50) in reverse. The huge value stands for an edge the ray
    // runs parallel to and avoids a division by zero.
    auto pointAt = [&](double angle) {
        const double dx = std::sin(angle) * side, dy = std::cos(angle);
        const double tx = std::abs(dx) > 1e-12 ? hw / std::abs(dx) : 1e300;
        const double ty = std::abs(dy) > 1e-12 ? hh / std::abs(dy) : 1e300;
        const double t = std::min(tx, ty);
        return Vec2{static_cast<float>(hw + dx * t), static_cast<float>(hh + dy * t)};
    };

    // Room for the start, four corners and the end. Six rim points make five triangles, hence the
    // 15 vertices below.
    Vec2 rim[6];
    int n = 0;
    rim[n++] = pointAt(0);
    // Corners already passed are added so the outline bends there instead of cutting across. A
    // square at 25 percent ends at 90 degrees and takes only the 45-degree corner: three points,
    // two triangles.
    for (double a : cornerAngles)
        if (a < end) rim[n++] = pointAt(a);
    rim[n++] = pointAt(end);

    const Rect src = frame->rect();
    const Color4B tint{mPicture->getColor().r, mPicture->getColor().g, mPicture->getColor().b,
                       static_cast<uint8_t>(std::lround(255.0f * opacity))};
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Maps the box onto the frame's rectangle in the texture, scaled to 0..1. The vertical axis is
    // flipped: local y = h reads the rectangle's origin row.
    auto vertex = [&](Vec2 local) {
        const float u = (src.origin.x + local.x / w * src.size.width) / tw;
        const float v = (src.origin.y + (1.0f - local.y / h) * src.size.height) / th;
        return Vertex{world.apply(local), {u, v}, tint};
    };
    Vertex vertices[15];
    int count = 0;
    const Vertex centre = vertex({w / 2, h / 2});
    // The canvas gets separate triangles, so the centre is repeated for each pair of neighbouring
    // rim points.
    for (int i = 0; i + 1 < n; ++i) {
        vertices[count++] = centre;
        vertices[count++] = vertex(rim[i]);
        vertices[count++] = vertex(rim[i + 1]);
    }
    canvas.drawTriangles(texture, vertices, count);
}

} // namespace engine
