// A canvas that draws nothing: the headless backend's, and the benchmarks'
// when they time the draw walk without a window.
#pragma once
#include "engine/Canvas.h"

namespace engine {

class NullCanvas final : public Canvas {
public:
    void drawTriangles(Texture*, const Vertex*, int) override {}
};

} // namespace engine
