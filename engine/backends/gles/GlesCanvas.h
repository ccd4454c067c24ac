// A drawing backend on OpenGL ES 2 (WebGL 1 in the browser, an EGL surface
// on Android and in the tests): the engine's
// triangles are copied as they come into one vertex buffer, batched while the
// texture stays the same, and drawn with one small shader that multiplies the
// picture by the vertex colour, blended as the desktop's renderer blends.
//
// Pictures are read through the engine's assets (files, or the bytes a host
// hands over), decoded with the engine's decoder (a stand-in checkerboard
// when it fails, as the texture cache gives) and uploaded once, on first use, into
// the texture's backend handle; textures the engine rasterizes itself (labels)
// are uploaded again when their pixels change. The visible world is
// letterboxed into the drawing buffer, bars left black.
//
// Needs a current GL context for its whole life. When that context is lost
// and another one made (WebGL's context loss, Android's EGL context gone with
// its surface), contextLost() forgets every GL name and contextRestored()
// builds the shader again; pictures are uploaded again as they are drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "Letterbox.h"
#include "PictureTable.h"
#include "engine/Canvas.h"

namespace engine::gles {

class GlesCanvas final : public Canvas {
public:
    GlesCanvas();
    ~GlesCanvas() override;
    GlesCanvas(const GlesCanvas&) = delete;
    GlesCanvas& operator=(const GlesCanvas&) = delete;

    // False when the shader could not be built (then nothing is drawn).
    bool ready() const { return mProgram != 0; }
    // The context went: every GL name of this canvas is invalid. Nothing is
    // deleted (there is nothing left to delete) and nothing is drawn until
    // contextRestored().
    void contextLost();
    // A new context is current: the shader, buffer and white picture are made
    // again. False when the shader could not be built.
    bool contextRestored();
    // The drawing buffer's size in pixels; set before each frame.
    void setOutputSize(int width, int height) { mOutputW = width; mOutputH = height; }

    void beginFrame(Size visibleSize) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count) override;
    void endFrame() override;

    const backends::Letterbox& letterbox() const { return mBox; }

    struct Stats {
        int batches = 0;     // draw calls
        int triangles = 0;
        int uploads = 0;     // pictures created or refreshed
    };
    const Stats& lastFrame() const { return mLast; }

private:
    static void deletePicture(unsigned picture);
    using Pictures = backends::PictureTable<unsigned, &GlesCanvas::deletePicture>;
    using Handle = Pictures::Handle;
    Handle* prepared(Texture* texture); // uploaded and drawable, or null
    bool upload(Handle& handle, Texture& texture);
    void flush();
    bool build();

    unsigned mProgram = 0, mBuffer = 0, mWhite = 0;
    int mWorldUniform = -1, mSamplerUniform = -1;
    int mOutputW = 0, mOutputH = 0;
    backends::Letterbox mBox;
    std::vector<Vertex> mBatch;          // capacity kept between frames
    unsigned mBatchTexture = 0;
    size_t mBufferBytes = 0;             // size of the GL buffer's store (specified anew per batch)
    Pictures mPictures; // every picture this canvas made, freed with it (GL still current)
    Stats mStats, mLast;
};

} // namespace engine::gles
