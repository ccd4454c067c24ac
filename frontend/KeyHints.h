// The small key hints a front-end draws on the battle's buttons (Space on
// fire, E on the shield, 1 2 3 on the specials from the left), each shown
// until the player has used its key once. Where they go is found here; how
// they look is each front-end's.
#pragma once
#include <cstdint>
#include <vector>

#include "Command.h"
#include "engine/Types.h"

namespace engine { class Node; }

namespace frontend {

struct KeyHint {
    Command command = Command::None;
    const char* label = "";
    engine::Vec2 at;   // the hint's centre, world points (on the button's top rim)
    float size = 0;    // its height, world points
};

class KeyHints {
public:
    // The key of `c` was pressed on `scene`: when the scene has its button,
    // its hint goes for good (a key that pressed nothing taught nothing).
    void used(Command c, engine::Node* scene);
    bool isUsed(Command c) const;
    // The hints to draw over `scene` now (those of buttons it shows whose
    // key is unused). Looked up again when the scene or the used keys
    // change, else every half second of calls.
    const std::vector<KeyHint>& shown(engine::Node* scene);

private:
    uint32_t mUsed = 0;
    std::vector<KeyHint> mHints;
    const engine::Node* mScene = nullptr;
    int mAge = 0;
    bool mStale = true;
};

} // namespace frontend
