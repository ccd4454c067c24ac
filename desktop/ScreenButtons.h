// Which on-screen button a desktop command presses: the visible, enabled menu
// item of the running scene whose normal look shows the button's picture, so
// that a key goes through the button's own call-back (and its locks and
// cool-downs) exactly as a finger would.
//
//   fire       "btn_fire.png"          shield     "btn_shield.png"
//   special 1  "btn_bigfire1.png", or its lock (the right one of two locks)
//   special 2  "btn_bigfire2.png"
//   special 3  "btn_big_fire3.png", or its lock (the left one, or the only one)
//   back       any "btn_back_*" picture (the localized back button)
#pragma once
#include <string>
#include <vector>

#include "Controls.h"

namespace engine {
class MenuItem;
class Node;
}

namespace desktop {

struct ScreenButton {
    engine::MenuItem* item = nullptr;
    std::string image; // what its normal look shows
};

// Every item a touch could press now, front to back.
std::vector<ScreenButton> pressableButtons(engine::Node* scene);
// The item `command` presses on `scene`, or null (not every screen has one).
engine::MenuItem* buttonFor(Command command, engine::Node* scene);
// True when the scene shows the battle's fire button (movement keys fly then).
bool showsBattleControls(engine::Node* scene);

} // namespace desktop
