// What the keys mean in the browser: the desktop's keys, named by the
// browser's key codes ("Space", "KeyE", "ArrowLeft", ...). Movement is held
// (arrows or WASD); everything else is a command given once per press, sent
// through the on-screen button that shows it, as a finger would press it
// (ScreenButtons.h).
//
//   Space   fire          1 2 3   special attacks (the row from the left)
//   E       shield        Esc     the screen's back button (or closes a host panel)
//   P       the pause menu         M   mute       - =   volume down, up
//   F11     fullscreen
// Every key but Esc can be given to another action in the settings; WASD
// and the keypad's keys fly and press as well, unless bound to something else.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Command.h"
#include "Settings.h"
#include "engine/Types.h"

namespace web {

using frontend::Command;

// The player's keys (the settings' [keys]) by the browser's key codes.
class KeyMap {
public:
    KeyMap(); // the default keys
    explicit KeyMap(const frontend::Settings& settings);
    Command command(const std::string& code) const;
    // The flight direction a key holds (Up, Down, Left, Right), or Action::Count.
    frontend::Action flight(const std::string& code) const;
    const std::string& keyOf(frontend::Action a) const { return mKeys[static_cast<size_t>(a)]; }

private:
    frontend::Action boundTo(const std::string& code) const;
    std::array<std::string, frontend::kActionCount> mKeys;
};

// A key code as a player reads it: "KeyE" is "E", "Digit1" "1", "ArrowUp" "Up".
std::string keyLabel(const std::string& code);
// A gamepad's button by its index in the standard mapping, as the desktop's
// pads: A (0) fires, X Y B (2 3 1) the specials from the left, a shoulder
// (4 5) the shield, back (8) the screen's back button, start (9) pauses.
Command commandForPadButton(int index);

// The held movement of the arrow and WASD keys, a gamepad's d-pad (standard
// buttons 12 to 15) and its left stick.
class MoveInput {
public:
    // False when `code` is not a movement key.
    bool key(const std::string& code, bool down, const KeyMap& keys);
    // The pad's held buttons (bit i: button i) and stick (-1..1, y down).
    void pad(uint32_t buttons, float stickX, float stickY);
    void releaseAll() { *this = MoveInput{}; }
    // Each component in -1..1 (no longer than 1 in all), y up.
    engine::Vec2 direction() const;
    bool active() const;

private:
    bool mLeft = false, mRight = false, mUp = false, mDown = false;
    uint32_t mPad = 0;
    float mStickX = 0, mStickY = 0;
};

} // namespace web
