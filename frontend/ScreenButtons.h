// Which on-screen button a key presses: the visible, enabled menu item of the
// running scene whose normal look shows the button's picture, so that a key
// goes through the button's own call-back (and its locks and cool-downs)
// exactly as a finger would. Shared by every front-end and the runner.
//
//   fire       "btn_fire.png"          shield     "btn_shield.png"
//   special 1, 2, 3   the special buttons ("btn_bigfire1.png",
//              "btn_bigfire2.png", "btn_big_fire3.png" or a "btn_lock.png")
//              in their order on screen from the left, so the keys 1 2 3
//              read as the row does: big fire 3, big fire 1, big fire 2
//   back       any "btn_back_*" picture (the localized back button)
#pragma once
#include <string>
#include <vector>

#include "Command.h"

namespace engine {
class MenuItem;
class Node;
}

namespace frontend {

struct ScreenButton {
    engine::MenuItem* item = nullptr;
    std::string image; // what its normal look shows
};

// Every item a touch could press now, front to back.
std::vector<ScreenButton> pressableButtons(engine::Node* scene);
// The item `command` presses on `scene`, or null (not every screen has one).
engine::MenuItem* buttonFor(Command command, engine::Node* scene);
// The front-most item showing `image` a touch could press now, or null.
// Allocates nothing, so a bot may look every frame.
engine::MenuItem* buttonShowing(const std::string& image, engine::Node* scene);
// True when the scene shows the battle's fire button (movement keys fly then).
bool showsBattleControls(engine::Node* scene);

} // namespace frontend
