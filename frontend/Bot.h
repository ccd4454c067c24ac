// A player that is a program: `rotorfall --bot` calls it once per frame,
// after the frame's script lines and before the frame is stepped. It reads
// the game through the engine's services (the running scene, the store) and
// plays through `input`, the same way a script does.
#pragma once
#include <cstdint>

#include "TouchInput.h"

namespace frontend {

class Bot {
public:
    virtual ~Bot() = default;
    virtual void onFrame(uint64_t frame, TouchInput& input) = 0;
};

} // namespace frontend
