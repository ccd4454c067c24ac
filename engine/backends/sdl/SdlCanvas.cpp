#include "SdlCanvas.h"

#include <SDL_image.h>

#include <cstdio>


namespace engine::sdl {

// Lives in Texture::backendHandle. It can outlive the canvas (the texture
// cache may be torn down after the window): then `owner` is null and the
// next canvas that draws the texture uploads it afresh.
struct SdlCanvas::Handle {
    SDL_Texture* picture = nullptr;
    SdlCanvas* owner = nullptr;
    uint32_t generation = 0;
    int width = 0, height = 0;
    bool failed = false;
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : mRenderer(renderer) {
    mBatch.reserve(6 * 512);
}

SdlCanvas::~SdlCanvas() {
    for (Handle* h : mHandles) {
        if (h->picture) SDL_DestroyTexture(h->picture);
        h->picture = nullptr;
        h->owner = nullptr;
        h->failed = false;
    }
}

void SdlCanvas::releaseHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    if (h->owner) {
        h->owner->mHandles.erase(h);
        if (h->picture) SDL_DestroyTexture(h->picture);
    }
    delete h;
}

SdlCanvas::Handle* SdlCanvas::handleOf(Texture* texture) {
    auto* h = static_cast<Handle*>(texture->backendHandle);
    if (!h) {
        h = new Handle;
        texture->backendHandle = h;
        texture->releaseHandle = &SdlCanvas::releaseHandle;
    } else if (h->owner != this) {
        // Made by a canvas that is gone or by another one: take it over.
        if (h->owner) {
            h->owner->mHandles.erase(h);
            if (h->picture) SDL_DestroyTexture(h->picture);
        }
        *h = Handle{};
    }
    if (!h->owner) {
        h->owner = this;
        mHandles.insert(h);
    }
    return h;
}

bool SdlCanvas::upload(Handle& h, Texture& texture) {
    const auto& pixels = texture.pixels();
    if (!pixels.empty()) {
        const int w = texture.width(), hgt = texture.height();
        if (w <= 0 || hgt <= 0 || pixels.size() < static_cast<size_t>(w) * hgt * 4) return false;
        if (h.picture && (h.width != w || h.height != hgt)) {
            SDL_DestroyTexture(h.picture);
            h.picture = nullptr;
        }
        if (!h.picture) {
            h.picture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, w, hgt);
            if (!h.picture) return false;
            SDL_SetTextureBlendMode(h.picture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(h.picture, SDL_ScaleModeLinear);
            h.width = w;
            h.height = hgt;
        }
        SDL_UpdateTexture(h.picture, nullptr, pixels.data(), w * 4);
        h.generation = texture.generation();
        ++mStats.uploads;
        return true;
    }
    const std::string& file = texture.filePath();
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        std::fprintf(stderr, "cannot load picture %s: %s\n", file.c_str(), IMG_GetError());
        return false;
    }
    h.picture = SDL_CreateTextureFromSurface(mRenderer, surface);
    h.width = surface->w;
    h.height = surface->h;
    SDL_FreeSurface(surface);
    if (!h.picture) return false;
    SDL_SetTextureBlendMode(h.picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(h.picture, SDL_ScaleModeLinear);
    h.generation = texture.generation();
    ++mStats.uploads;
    return true;
}

SDL_Texture* SdlCanvas::textureOf(Texture* texture) {
    Handle* h = handleOf(texture);
    if (h->failed) return nullptr;
    const bool generated = !texture->pixels().empty();
    // A generated picture with no pixels yet (empty text) has nothing to show.
    if (!generated && texture->filePath().empty()) return nullptr;
    if (!h->picture || (generated && h->generation != texture->generation())) {
        if (!upload(*h, *texture)) {
            // A label with no pixels yet may get some later; files never change.
            if (!generated) h->failed = true;
            return nullptr;
        }
    }
    return h->picture;
}

void SdlCanvas::beginFrame(Size visibleSize) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    mBox = Letterbox::fit(visibleSize, w, h);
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
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    count -= count % 3;
    if (count <= 0) return;
    SDL_Texture* picture = nullptr;
    if (texture) {
        picture = textureOf(texture);
        if (!picture) return;
    }
    if (!mBatch.empty() && picture != mBatchTexture) flush();
    mBatchTexture = picture;
    const float s = mBox.scale, ox = mBox.offsetX, oy = mBox.offsetY, top = mBox.world.height;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = ox + v.position.x * s;
        out.position.y = oy + (top - v.position.y) * s;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        mBatch.push_back(out);
    }
    mStats.triangles += count / 3;
}

void SdlCanvas::flush() {
    if (mBatch.empty()) return;
    SDL_RenderGeometry(mRenderer, mBatchTexture, mBatch.data(), static_cast<int>(mBatch.size()),
                       nullptr, 0);
    ++mStats.batches;
    mBatch.clear();
}

void SdlCanvas::endFrame() {
    flush();
    mBatchTexture = nullptr;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mLast = mStats;
}

} // namespace engine::sdl
