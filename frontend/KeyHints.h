// The small key hints a front-end draws on the battle's buttons (Space on
// fire, E on the shield, 1 2 3 on the specials from the left) and one for
// flying (arrows / WASD / drag), each shown until the player has used its
// key once; a locked special shows none (its key does nothing yet). The used
// ones are kept in the player's settings (Settings::hintsUsed), so hints do
// not come back at every launch. Where they go is found here; how they look
// is each front-end's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/Types.h"

namespace engine { class Node; }

namespace frontend {

struct KeyHint {
    Command command = Command::None; // None: the flight hint
    std::string label;
    engine::Vec2 at;   // the hint's centre, world points (on the button's top rim)
    float size = 0;    // its height, world points
};

class KeyHints {
public:
    // The key of `c` was pressed on `scene`: when the scene has its button,
    // its hint goes for good (a key that pressed nothing taught nothing).
    void used(Command c, engine::Node* scene);
    // The player flew (keys, stick or a drag) on `scene`.
    void flew(engine::Node* scene);
    bool isUsed(Command c) const;
    bool flightUsed() const { return mFlightUsed; }
    // The used hints as the settings keep them (a bit per Action), and back.
    uint32_t usedActions() const;
    void restore(uint32_t actions);
    // Grows whenever a hint goes, for a front-end that keeps them.
    uint64_t changes() const { return mChanges; }
    // The label of each command's hint ("Space", the player's own key);
    // Command::None asks for the flight hint's text.
    void setLabels(std::function<std::string(Command)> labels);
    // The hints to draw over `scene` now (those of buttons it shows whose
    // key is unused). Looked up again when the scene or the used keys
    // change, else every half second of calls.
    const std::vector<KeyHint>& shown(engine::Node* scene);

private:
    std::string labelOf(Command c) const;

    uint32_t mUsed = 0;
    bool mFlightUsed = false;
    uint64_t mChanges = 0;
    std::function<std::string(Command)> mLabels;
    std::vector<KeyHint> mHints;
    const engine::Node* mScene = nullptr;
    int mAge = 0;
    bool mStale = true;
};

} // namespace frontend
