// What the keys mean in the browser: the desktop's keys, named by the
// browser's key codes ("Space", "KeyE", "ArrowLeft", ...). Movement is held
// (arrows or WASD); everything else is a command given once per press, sent
// through the on-screen button that shows it, as a finger would press it.
//
//   Space   fire          1 2 3   special attacks      E   shield
//   Esc     the screen's back button (or closes a host panel)
//   P       pause and resume       M   mute
#pragma once
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class MenuItem;
class Node;
}

namespace web {

enum class Command { None, Fire, Special1, Special2, Special3, Shield, Back, Pause, Mute };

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

// The visible, enabled menu item `command` presses on `scene`, or null:
//   fire "btn_fire.png", shield "btn_shield.png", special 2 "btn_bigfire2.png",
//   special 1 "btn_bigfire1.png" or the right one of two locks, special 3
//   "btn_big_fire3.png" or the left (or only) lock, back any "btn_back_*".
engine::MenuItem* buttonFor(Command command, engine::Node* scene);
// The item showing `image` a touch could press now, or null.
engine::MenuItem* buttonShowing(const std::string& image, engine::Node* scene);
// The pictures of every item a touch could press now, front to back.
std::vector<std::string> pressableImages(engine::Node* scene);
// True when the scene shows the battle's fire button (movement keys fly then).
bool showsBattleControls(engine::Node* scene);

} // namespace web
