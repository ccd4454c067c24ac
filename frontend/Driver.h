// What a program gives the one loop (Session): its own way to step the
// world, draw, take input and show the result. The headless runner steps and
// draws to nowhere; the window and the page poll their events, draw and
// present on a clock.
#pragma once
#include <cstdint>

#include "engine/Types.h"

namespace frontend {

class Driver {
public:
    virtual ~Driver() = default;
    // Hands the events that came since the last pass to the session's input.
    virtual void pollInput() {}
    // The held movement (keys, a stick) for this frame's flight; false: none.
    virtual bool movement(engine::Vec2& direction) {
        (void)direction;
        return false;
    }
    // After frame F's script lines, before its inputs are applied.
    virtual void beforeStep(uint64_t frame) { (void)frame; }
    // One fixed step of the world.
    virtual void stepWorld() = 0;
    virtual void draw() {}
    virtual void present() {}
    // The game went to (true) or came back from (false) the background.
    virtual void backgroundChanged(bool background) { (void)background; }
};

} // namespace frontend
