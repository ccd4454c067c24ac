// What the keys mean in the browser: the desktop's keys, named by the
// browser's key codes ("Space", "KeyE", "ArrowLeft", ...). Movement is held
// (arrows or WASD); everything else is a command given once per press, sent
// through the on-screen button that shows it, as a finger would press it
// (ScreenButtons.h).
//
//   Space   fire          1 2 3   special attacks (the row from the left)
//   E       shield        Esc     the screen's back button (or closes a host panel)
//   P       pause and resume       M   mute       - =   volume down, up
#pragma once
#include <string>

#include "Command.h"
#include "engine/Types.h"

namespace web {

using frontend::Command;

Command commandForKey(const std::string& code);

// The held movement of the arrow and WASD keys.
class MoveInput {
public:
    // False when `code` is not a movement key.
    bool key(const std::string& code, bool down);
    void releaseAll() { *this = MoveInput{}; }
    // Each component -1, 0 or 1 (diagonals shortened to length 1), y up.
    engine::Vec2 direction() const;
    bool active() const { return (mLeft != mRight) || (mUp != mDown); }

private:
    bool mLeft = false, mRight = false, mUp = false, mDown = false;
};

} // namespace web
