// The drawing backend of the desktop: the engine's triangles go to an SDL2
// renderer through SDL_RenderGeometry, batched while the texture stays the same.
//
// Pictures are uploaded once per texture on first use and kept in the texture's
// backend handle; textures the engine rasterizes itself (labels) are uploaded
// again when their pixels change. The visible world is letterboxed into the
// renderer's output, bars left black.
#pragma once
#include <vector>

#include <SDL.h>

#include "Letterbox.h"
#include "PictureTable.h"
#include "engine/Canvas.h"

namespace engine::sdl {

class SdlCanvas final : public Canvas {
public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the whole output, fits the world to it and clips to the world.
    void beginFrame(Size visibleSize) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count) override;
    // Sends what is batched and lifts the clip; the caller presents.
    void endFrame() override;

    const backends::Letterbox& letterbox() const { return mBox; }
    SDL_Renderer* renderer() const { return mRenderer; }

    // The uploaded picture of `texture` (uploading it now if needed), or null
    // when it cannot be loaded. Failed files are tried once only.
    SDL_Texture* textureOf(Texture* texture);
    // True for a picture without a single see-through pixel.
    bool isOpaque(Texture* texture);

    struct Stats {
        int batches = 0;     // SDL_RenderGeometry calls
        int triangles = 0;
        int uploads = 0;     // pictures created or refreshed
    };
    const Stats& lastFrame() const { return mLast; }

private:
    using Pictures = backends::PictureTable<SDL_Texture*, &SDL_DestroyTexture>;
    using Handle = Pictures::Handle;
    Handle* ready(Texture* texture); // uploaded and drawable, or null
    bool upload(Handle& handle, Texture& texture);
    void flush();

    SDL_Renderer* mRenderer;
    backends::Letterbox mBox;
    std::vector<SDL_Vertex> mBatch;       // capacity kept between frames
    SDL_Texture* mBatchTexture = nullptr;
    bool mBatchBlends = true;
    Pictures mPictures; // every picture this canvas made, freed with it
    Stats mStats, mLast;
};

} // namespace engine::sdl
