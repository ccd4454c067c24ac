/*
 * Turns the engine's triangles into SDL_RenderGeometry calls, as few as the order of drawing
 * allows. beginFrame must come first, because drawTriangles converts each vertex to output pixels
 * at once with the letterbox fitted there. A texture is resolved to its SDL picture through
 * ready(), which may run upload(), and the vertices then gather in mBatch. flush() sends them when
 * the picture or the blending changes and once more in endFrame. Counts build up in mStats and are
 * copied to mLast when the frame closes.
 */
#include "SdlCanvas.h"

#include <cstdio>

#include "engine/Assets.h"
#include "engine/FrameCache.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"

namespace engine::sdl {

namespace {

// Looks only at the alpha bytes, at offsets 3, 7, 11 and so on; the first one below 255 settles
// it.
bool rgbaIsOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : mRenderer(renderer) {
    mBatch.reserve(6 * 512);
}

// Fills the handle from the texture's own pixels, or from its file when it has none. On false no
// pixels were sent and the handle's generation is unchanged.
bool SdlCanvas::upload(Handle& h, Texture& texture) {
    const std::vector<uint8_t>* pixels = &texture.pixels();
    int w = texture.width(), hgt = texture.height();
    const bool fromFile = pixels->empty();
    DecodedPicture decoded;
    if (fromFile) {
        // Decoded as the phone and the page decode; what cannot be is the
        // texture cache's checkerboard with its one line.
        std::string bytes;
        if (!readAsset(texture.path(), bytes)) decoded.why = "cannot be read";
        else decodePicture(bytes, decoded);
        if (decoded.rgba.empty()) {
            reportMissingAsset(texture.path(), decoded.why);
            Texture* stand = textureCache().placeholder(
                texture.path(), Size(static_cast<float>(w), static_cast<float>(hgt)));
            decoded.width = stand->width();
            decoded.height = stand->height();
            decoded.rgba = stand->pixels();
        }
        w = decoded.width;
        hgt = decoded.height;
        pixels = &decoded.rgba;
    }
    // SDL_UpdateTexture reads w * 4 bytes for each of hgt rows, so a shorter buffer would be read
    // past its end: 64 by 32 needs 8192 bytes.
    if (w <= 0 || hgt <= 0 || pixels->size() < static_cast<size_t>(w) * hgt * 4) return false;
    // An SDL texture cannot change its size, so a label that grew gets a new one; at the same size
    // the old one is refilled.
    if (h.picture && (h.width != w || h.height != hgt)) {
        SDL_DestroyTexture(h.picture);
        h.picture = nullptr;
    }
    if (!h.picture) {
        h.picture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, hgt);
        if (!h.picture) return false;
        SDL_SetTextureBlendMode(h.picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(h.picture, SDL_ScaleModeLinear);
        h.width = w;
        h.height = hgt;
    }
    SDL_UpdateTexture(h.picture, nullptr, pixels->data(), w * 4);
    if (fromFile) h.opaque = rgbaIsOpaque(*pixels);
    h.generation = texture.generation();
    ++mStats.uploads;
    return true;
}

SdlCanvas::Handle* SdlCanvas::ready(Texture* texture) {
    return mPictures.ready(texture, [this](Handle& h, Texture& t) { return upload(h, t); });
}

SDL_Texture* SdlCanvas::textureOf(Texture* texture) {
    Handle* h = ready(texture);
    return h ? h->picture : nullptr;
}

bool SdlCanvas::isOpaque(Texture* texture) {
    Handle* h = ready(texture);
    return h && h->opaque;
}

void SdlCanvas::beginFrame(Size visibleSize) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    mBox = backends::Letterbox::fit(visibleSize, w, h);
    mStats = {};
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    // Whole pixels, so nothing bleeds onto the bars.
    SDL_Rect clip{static_cast<int>(mBox.offsetX + 0.5f), static_cast<int>(mBox.offsetY + 0.5f),
                  static_cast<int>(visibleSize.width * mBox.scale + 0.5f),
                  static_cast<int>(visibleSize.height * mBox.scale + 0.5f)};
    SDL_RenderSetClipRect(mRenderer, &clip);
    // Triangles without a texture take the renderer's own blend mode, so it has to be back on
    // BLEND before any are drawn.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    // Drops an unfinished last triangle: 8 vertices become 6.
    count -= count % 3;
    if (count <= 0) return;
    SDL_Texture* picture = nullptr;
    bool blend = true;
    if (texture) {
        const Handle* h = ready(texture);
        if (!h) return;
        picture = h->picture;
        // An opaque picture drawn fully opaque is copied, not blended: far
        // cheaper for the software renderer (the backgrounds fill the screen).
        if (h->opaque) {
            blend = false;
            // One vertex with alpha 254 is enough to bring blending back.
            for (int i = 0; i < count && !blend; ++i) blend = vertices[i].color.a != 255;
        }
    }
    // Must run before the two assignments below: flush() reads them to draw the triangles already
    // waiting.
    if (!mBatch.empty() && (picture != mBatchTexture || blend != mBatchBlends)) flush();
    mBatchTexture = picture;
    mBatchBlends = blend;
    const float s = mBox.scale, ox = mBox.offsetX, oy = mBox.offsetY, top = mBox.world.height;
    const auto emit = [&](const Vertex& v) {
        SDL_Vertex out;
        out.position.x = ox + v.position.x * s;
        // World y grows upwards, output y downwards. With a world 640 high, scale 2 and no offset,
        // y = 640 lands on 0 and y = 0 on 1280.
        out.position.y = oy + (top - v.position.y) * s;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        mBatch.push_back(out);
    };
    for (int i = 0; i < count;) {
        const Vertex* q = vertices + i;
        // Only positions are compared. Vertices 3 and 4 are then not sent, so their colour and uv
        // must equal those of 0 and 2.
        if (count - i >= 6 && q[0].position == q[3].position && q[2].position == q[4].position) {
            // A quad as the engine makes them: (bl, br, tr) (bl, tr, tl). Sent
            // as (tl, tr, br) (tl, br, bl), the order in which SDL's software
            // renderer recognises an upright rectangle and copies it as one.
            static constexpr int kOrder[6] = {5, 2, 1, 5, 1, 0};
            for (int k : kOrder) emit(q[k]);
            i += 6;
        } else {
            emit(q[0]);
            emit(q[1]);
            emit(q[2]);
            i += 3;
        }
    }
    mStats.triangles += count / 3;
}

void SdlCanvas::flush() {
    if (mBatch.empty()) return;
    // The blend mode belongs to the SDL texture, not to the call, so it is set for each batch: one
    // picture can be copied in one batch and blended in the next.
    if (mBatchTexture)
        SDL_SetTextureBlendMode(mBatchTexture, mBatchBlends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(mRenderer, mBatchTexture, mBatch.data(), static_cast<int>(mBatch.size()),
                       nullptr, 0);
    ++mStats.batches;
    mBatch.clear();
}

// The last batch has to go out while the clip still stands, or it could spill onto the bars.
void SdlCanvas::endFrame() {
    flush();
    mBatchTexture = nullptr;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mLast = mStats;
}

} // namespace engine::sdl
