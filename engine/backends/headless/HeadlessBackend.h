// The headless backend: no window, no GPU, frames as fast as the CPU allows.
// Everything else is real (pictures' sizes from their files, text measured
// with the real font, the real store file); drawing goes to a canvas that
// throws the triangles away, so the whole draw walk still runs.
#pragma once
#include <cstdint>

#include "NullCanvas.h"
#include "engine/SceneManager.h"

namespace engine {

class HeadlessBackend {
public:
    explicit HeadlessBackend(SceneManager& scenes) : mScenes(scenes) {}
    // One frame: step the world, then draw it to nowhere.
    void frame();
    uint64_t framesDrawn() const { return mDrawn; }
private:
    SceneManager& mScenes;
    NullCanvas mCanvas;
    uint64_t mDrawn = 0;
};

} // namespace engine
