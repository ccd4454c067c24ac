// Single-touch input. Locations are points of the visible area, origin at the
// bottom left.
//
// Dispatch follows the scene graph: listeners are asked in reverse drawing
// order, so what is drawn on top is asked first. A listener that returns true
// from onBegan claims the touch and gets its moved and ended events; if it
// also swallows, no listener below is asked. Listeners on hidden nodes (or
// nodes with a hidden ancestor) are skipped.
#pragma once
#include <functional>

#include "engine/Types.h"

namespace engine {

struct Touch {
    Vec2 location;      // now
    Vec2 previous;      // at the event before this one
    Vec2 start;         // where the touch began
};

struct TouchListener {
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    bool swallow = false;
};

enum class TouchPhase { Began, Moved, Ended };

} // namespace engine
