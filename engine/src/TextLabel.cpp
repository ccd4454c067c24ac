// TrueType labels: measured on every text change, rasterized into their own
// RGBA picture only when something asks to draw it.
#include <algorithm>
#include <cmath>

#include "FontRegistry.h"
#include "engine/Canvas.h"
#include "engine/FrameCache.h"
#include "engine/Label.h"
#include "engine/Platform.h"

namespace engine {

namespace {

// Non-premultiplied "source over destination".
void blend(uint8_t* dst, Color4B c, int coverage) {
    // Coverage scales the colour's own alpha first: alpha 128 under coverage 128 gives 64. A
    // product that rounds down to 0 leaves the pixel untouched.
    const int sa = c.a * coverage / 255;
    if (sa == 0) return;
    const int da = dst[3];
    // What was there shows through by the share the source leaves open, so 64 over an opaque pixel
    // stays 255 and 64 over an empty one stays 64.
    const int outA = sa + da * (255 - sa) / 255;
    if (outA == 0) return;
    auto mix = [&](int s, int d) { return (s * sa + d * da * (255 - sa) / 255) / outA; };
    dst[0] = static_cast<uint8_t>(mix(c.r, dst[0]));
    dst[1] = static_cast<uint8_t>(mix(c.g, dst[1]));
    dst[2] = static_cast<uint8_t>(mix(c.b, dst[2]));
    dst[3] = static_cast<uint8_t>(outA);
}

// Adds a glyph's coverage into a picture-sized buffer at pixel (x, y) (top-left).
void stamp(std::vector<uint8_t>& buf, int bw, int bh, const GlyphImage& img, int x, int y) {
    for (int r = 0; r < img.height; ++r) {
        const int py = y + r;
        // Glyphs may reach past the picture on any side; those rows and columns are skipped one by
        // one, since the buffer index has no check of its own.
        if (py < 0 || py >= bh) continue;
        for (int c = 0; c < img.width; ++c) {
            const int px = x + c;
            if (px < 0 || px >= bw) continue;
            uint8_t& d = buf[static_cast<size_t>(py * bw + px)];
            // Neighbouring glyph boxes can overlap, so the stronger coverage wins. A plain copy
            // would let a later glyph's empty corner erase the one before it.
            d = std::max(d, img.coverage[static_cast<size_t>(r * img.width + c)]);
        }
    }
}

} // namespace

TextLabel::TextLabel() = default;

RefPtr<TextLabel> TextLabel::create(const std::string& text, const std::string& fontFile, float fontSize) {
    RefPtr<TextLabel> l(new TextLabel());
    if (!l->init()) return nullptr;
    l->mFontFile = fontFile;
    l->mFontSize = fontSize;
    // The face must be set before relayout, which measures with it. Without a face the label still
    // exists, but has zero size and no picture.
    l->mFace = textureCache().fonts().face(fontFile, fontSize);
    l->mText = text;
    l->relayout();
    return l;
}

void TextLabel::setText(const std::string& text) {
    // The same text again keeps the picture, so setting a label every frame costs nothing until
    // the words change.
    if (text == mText) return;
    mText = text; // reuses the old buffer when it is large enough
    relayout();
}

void TextLabel::setTextColor(Color4B c) {
    if (c == mTextColor) return;
    mTextColor = c;
    // Colour does not change any measurement, so the content size stands and only the picture is
    // redone.
    mDirty = true;
}

void TextLabel::enableOutline(Color4B color, int width) {
    mOutlineColor = color;
    // Width 0 means no outline, and negative values end up there too.
    mOutlineWidth = std::clamp(width, 0, 64);
    relayout();
}

void TextLabel::enableShadow(Color4B color, Vec2 offset) {
    mShadowColor = color;
    mShadowOffset = offset;
    mShadow = true;
    // The shadow does not count towards the content size; relayout is called here for the dirty
    // mark, and picture makes room for the offset.
    relayout();
}

void TextLabel::relayout() {
    // Marked before the early returns, so a label that became empty also drops its old picture at
    // the next request.
    mDirty = true;
    if (!mFace) {
        mContentSize = {};
        return;
    }
    float widest = 0, line = 0;
    int lines = 1;
    uint32_t prev = 0;
    for (size_t pos = 0; pos < mText.size();) {
        const uint32_t cp = nextCodepoint(mText, pos);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            // No kerning across a line break: the first glyph of a line has no left neighbour.
            prev = 0;
            ++lines;
            continue;
        }
        GlyphInfo& g = mFace->glyph(cp);
        if (prev && mFace->hasKerning) {
            FT_Vector k;
            // FreeType gives kerning in 1/64 pixel, so a k.x of -96 pulls the glyph 1.5 pixels to
            // the left.
            if (FT_Get_Kerning(mFace->face, prev, g.index, FT_KERNING_DEFAULT, &k) == 0)
                line += static_cast<float>(k.x) / 64.0f;
        }
        line += g.advance;
        prev = g.index;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, line);
    if (mText.empty()) {
        mContentSize = {};
        return;
    }
    const float pad = 2.0f * static_cast<float>(mOutlineWidth);
    mContentSize = {std::ceil(widest) + pad, std::ceil(mFace->lineHeight * static_cast<float>(lines)) + pad};
}

// Returns the cached picture until something marks the label dirty. The label keeps ownership, and
// null means there is nothing to draw.
Texture* TextLabel::picture() {
    if (!mDirty) return mPicture.get();
    mDirty = false;
    if (!mFace || mText.empty() || mContentSize.width <= 0 || mContentSize.height <= 0) {
        mPicture.reset();
        return nullptr;
    }
    FontRegistry& fonts = textureCache().fonts();
    const int sx = mShadow ? static_cast<int>(std::lround(mShadowOffset.x)) : 0;
    const int sy = mShadow ? static_cast<int>(std::lround(mShadowOffset.y)) : 0;
    const int cw = static_cast<int>(mContentSize.width), ch = static_cast<int>(mContentSize.height);
    // For content 100 by 20 and shadow (-3, 2) the picture is 103 by 22, its origin is (-3, 0),
    // and the content starts at column 3, row 2.
    const int pw = cw + std::abs(sx), ph = ch + std::abs(sy);
    // The content box sits inside the picture; the shadow spills to one side.
    const int ox = std::min(0, sx), oy = std::min(0, sy);
    mPictureOrigin = {static_cast<float>(ox), static_cast<float>(oy)};
    const int left = -ox;            // content x = 0 in picture columns
    const int top = ph - (ch - oy);  // content top in picture rows

    const size_t area = static_cast<size_t>(pw) * static_cast<size_t>(ph);
    // Borrowed from the registry so that labels share one allocation. They hold the last label's
    // coverage until cleared, and their contents do not outlast this call.
    std::vector<uint8_t>& fill = fonts.scratchFill;
    std::vector<uint8_t>& outline = fonts.scratchOutline;
    fill.assign(area, 0);
    outline.assign(area, 0);

    const int ow = mOutlineWidth;
    float penX = 0;
    int lineIndex = 0;
    uint32_t prev = 0;
    // This walk must advance the pen exactly as relayout does, or the glyphs drift out of the size
    // measured there.
    for (size_t pos = 0; pos < mText.size();) {
        const uint32_t cp = nextCodepoint(mText, pos);
        if (cp == '\n') {
            penX = 0;
            prev = 0;
            ++lineIndex;
            continue;
        }
        GlyphInfo& g = mFace->glyph(cp);
        if (prev && mFace->hasKerning) {
            FT_Vector k;
            if (FT_Get_Kerning(mFace->face, prev, g.index, FT_KERNING_DEFAULT, &k) == 0)
                penX += static_cast<float>(k.x) / 64.0f;
        }
        // Must come before the stamps, which read the glyph's fill and outline images.
        fonts.render(*mFace, g, ow);
        // The pen stays fractional and only the position is rounded, so errors do not add up:
        // advances of 10.4 put glyphs at 0, 10 and 21.
        const int x = left + ow + static_cast<int>(std::lround(penX));
        const int baseline = top + ow + static_cast<int>(std::lround(mFace->ascender + mFace->lineHeight * static_cast<float>(lineIndex)));
        stamp(fill, pw, ph, g.fill, x + g.fill.left, baseline - g.fill.top);
        if (ow > 0) stamp(outline, pw, ph, g.outline, x + g.outline.left, baseline - g.outline.top);
        penX += g.advance;
        prev = g.index;
    }

    // The texture is made once and then resized in place, so a redraw keeps the same object.
    if (!mPicture) mPicture = TextureCache::fromPixels("label", pw, ph, {});
    Texture& t = *mPicture;
    t.mWidth = pw;
    t.mHeight = ph;
    t.mPixels.assign(area * 4, 0);
    uint8_t* px = t.mPixels.data();
    const bool outlined = ow > 0 && mOutlineColor.a > 0;
    if (mShadow && mShadowColor.a > 0) {
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                // Shadow y is up in points, down in rows.
                const int fx = x - sx, fy = y + sy;
                // The source pixel of this shadow pixel lies outside the picture, where there is
                // no coverage to read.
                if (fx < 0 || fx >= pw || fy < 0 || fy >= ph) continue;
                const size_t i = static_cast<size_t>(fy * pw + fx);
                // An outlined label casts the shadow of its wider, outlined shape.
                const int cov = outlined ? std::max(fill[i], outline[i]) : fill[i];
                blend(px + static_cast<size_t>(y * pw + x) * 4, mShadowColor, cov);
            }
    }
    // Order matters: the outline goes over the shadow, and the fill over the outline, which would
    // otherwise cover the letters.
    for (size_t i = 0; i < area; ++i) {
        if (outlined) blend(px + i * 4, mOutlineColor, outline[i]);
        blend(px + i * 4, mTextColor, fill[i]);
    }
    // The object stays the same across redraws, so this counter is what shows that its pixels are
    // new.
    ++t.mGeneration;
    return mPicture.get();
}

void TextLabel::draw(Canvas& canvas, const Affine& world, float opacity) {
    Texture* pic = picture();
    if (!pic) return;
    const float x0 = mPictureOrigin.x, y0 = mPictureOrigin.y;
    const float x1 = x0 + static_cast<float>(pic->width()), y1 = y0 + static_cast<float>(pic->height());
    // Corners run counter-clockwise from the bottom left in the label's own space, and start at
    // the picture's origin so a shadow does not shift the text.
    const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}),
                             world.apply({x0, y1})};
    // The node's colour tints the finished picture on top of the text, outline and shadow colours;
    // opacity 0.5 becomes alpha 128.
    const Color4B tint{mColor.r, mColor.g, mColor.b, static_cast<uint8_t>(std::lround(255.0f * opacity))};
    canvas.drawImage(pic, Rect(0, 0, static_cast<float>(pic->width()), static_cast<float>(pic->height())),
                     corners, tint);
}

} // namespace engine
