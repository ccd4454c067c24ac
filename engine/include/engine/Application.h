// The application object the host drives: surface attributes, start-up,
// background and foreground.
#pragma once

namespace engine {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    virtual bool startUp() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

} // namespace engine
