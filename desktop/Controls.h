// What the desktop's keys and gamepad buttons mean. Movement is held (arrows
// or WASD, the left stick or the d-pad); everything else is a command given
// once per press.
//
//   Space / A          fire                 1 2 3 / X Y B   special attacks, the
//   E / shoulder       shield                               row from the left
//   P / Start          the pause menu       Esc / Back      the screen's back button (or the menu)
//   - =                volume down, up      M               mute
//   F11                fullscreen
// Every key but Esc can be given to another action in the settings; WASD
// and the keypad's keys fly and press as well, unless bound to something else.
#pragma once
#include <array>

#include <SDL.h>

#include "Command.h"
#include "Settings.h"
#include "engine/Types.h"

namespace desktop {

using frontend::Command;

// The player's keys (the settings' [keys]) as scancodes.
class KeyMap {
public:
    KeyMap(); // the default keys
    explicit KeyMap(const frontend::Settings& settings);
    Command command(SDL_Scancode key) const;
    // The flight direction a key holds (Up, Down, Left, Right), or Action::Count.
    frontend::Action flight(SDL_Scancode key) const;
    SDL_Scancode keyOf(frontend::Action a) const { return mKeys[static_cast<size_t>(a)]; }

private:
    frontend::Action boundTo(SDL_Scancode key) const;
    std::array<SDL_Scancode, frontend::kActionCount> mKeys{};
};

// With the default keys.
Command commandForKey(SDL_Scancode key);
Command commandForButton(SDL_GameControllerButton button);

// The held movement of keys, d-pad and stick, combined.
class MoveInput {
public:
    void key(SDL_Scancode key, bool down, const KeyMap& keys = KeyMap());
    void button(SDL_GameControllerButton button, bool down);
    void axis(SDL_GameControllerAxis axis, int16_t value);
    void releaseAll();

    // Each component in -1..1, y up; the length is at most 1.
    engine::Vec2 direction() const;
    bool active() const;

private:
    bool mLeft = false, mRight = false, mUp = false, mDown = false;      // keys
    bool mPadLeft = false, mPadRight = false, mPadUp = false, mPadDown = false;
    float mStickX = 0, mStickY = 0;
};

} // namespace desktop
