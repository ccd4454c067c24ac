#include "HeadlessBackend.h"

namespace engine {

void HeadlessBackend::frame() {
    if (mScenes.isStopped()) return; // in the background nothing is stepped or drawn
    mScenes.stepFrame();
    mScenes.drawFrame(mCanvas);
    ++mDrawn;
}

} // namespace engine
