/*
 * Turns SDL key, button and stick events into game commands and one flight direction. A key is
 * looked up among the player's bindings first and the fixed alternates second, and the action
 * found becomes either a command or a held direction. Held keys, d-pad and stick are remembered
 * separately and only combined when the direction is asked for, so press and release events must
 * both be passed in.
 */
#include "Controls.h"

#include <cmath>

#include "SettingsFile.h"

namespace desktop {

namespace {

using frontend::Action;

// The keys that work besides the bound ones, while nothing else has them.
Action alternate(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_KP_1: return Action::Special1;
    case SDL_SCANCODE_KP_2: return Action::Special2;
    case SDL_SCANCODE_KP_3: return Action::Special3;
    case SDL_SCANCODE_KP_MINUS: return Action::VolumeDown;
    case SDL_SCANCODE_KP_PLUS: return Action::VolumeUp;
    case SDL_SCANCODE_W: return Action::Up;
    case SDL_SCANCODE_S: return Action::Down;
    case SDL_SCANCODE_A: return Action::Left;
    case SDL_SCANCODE_D: return Action::Right;
    default: return Action::Count;
    }
}

} // namespace

KeyMap::KeyMap() : KeyMap(frontend::Settings{}) {}

KeyMap::KeyMap(const frontend::Settings& settings) {
    const frontend::KeyNames names = sdlKeyNames();
    for (size_t i = 0; i < mKeys.size(); ++i) {
        // The index is the action's number in both arrays. An empty setting takes that action's
        // default key.
        const std::string& name =
            settings.keys[i].empty() ? names.defaultKey(static_cast<Action>(i)) : settings.keys[i];
        // SDL gives SDL_SCANCODE_UNKNOWN for a name it doesn't recognise, which leaves the action
        // without a bound key.
        mKeys[i] = SDL_GetScancodeFromName(name.c_str());
    }
}

Action KeyMap::boundTo(SDL_Scancode key) const {
    // Without this check an unknown key would match an action whose key name was not recognised.
    if (key == SDL_SCANCODE_UNKNOWN) return Action::Count;
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == key) return static_cast<Action>(i);
    // Reached only when no action claims the key, so binding W to fire stops it flying up. If two
    // actions share a key, the lower-numbered one wins.
    return alternate(key);
}

Command KeyMap::command(SDL_Scancode key) const {
    // Tested before the bindings, so no setting can take Esc away from Back.
    if (key == SDL_SCANCODE_ESCAPE) return Command::Back;
    return frontend::commandFor(boundTo(key));
}

Action KeyMap::flight(SDL_Scancode key) const {
    const Action a = boundTo(key);
    return a == Action::Up || a == Action::Down || a == Action::Left || a == Action::Right ? a : Action::Count;
}

Command commandForKey(SDL_Scancode key) { return KeyMap().command(key); }

Command commandForButton(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Command::Fire;
    case SDL_CONTROLLER_BUTTON_X: return Command::Special1;
    case SDL_CONTROLLER_BUTTON_Y: return Command::Special2;
    case SDL_CONTROLLER_BUTTON_B: return Command::Special3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Command::Shield;
    case SDL_CONTROLLER_BUTTON_BACK: return Command::Back;
    case SDL_CONTROLLER_BUTTON_START: return Command::Pause;
    // The d-pad lands here too; MoveInput::button handles it as held movement.
    default: return Command::None;
    }
}

void MoveInput::key(SDL_Scancode key, bool down, const KeyMap& keys) {
    switch (keys.flight(key)) {
    case Action::Left: mLeft = down; break;
    case Action::Right: mRight = down; break;
    case Action::Up: mUp = down; break;
    case Action::Down: mDown = down; break;
    default: break;
    }
}

void MoveInput::button(SDL_GameControllerButton button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: mPadLeft = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: mPadRight = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: mPadUp = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: mPadDown = down; break;
    default: break;
    }
}

void MoveInput::axis(SDL_GameControllerAxis axis, int16_t value) {
    // A dead zone keeps a resting stick from drifting the helicopter.
    constexpr float kDead = 0.25f;
    float v = static_cast<float>(value) / 32767.0f;
    // The range is lopsided: -32768 / 32767 falls just below -1.
    if (v < -1) v = -1;
    // What lies beyond the dead zone is stretched back to 0..1, so movement starts from zero at
    // its edge instead of jumping to 0.25. A reading of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5.
    v = std::fabs(v) < kDead ? 0 : (v - std::copysign(kDead, v)) / (1 - kDead);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) mStickX = v;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) mStickY = -v; // the stick's y points down
}

void MoveInput::releaseAll() { *this = MoveInput{}; }

engine::Vec2 MoveInput::direction() const {
    // Opposite directions cancel to 0, and a key and the d-pad held the same way count once.
    float x = static_cast<float>((mRight || mPadRight) - (mLeft || mPadLeft)) + mStickX;
    float y = static_cast<float>((mUp || mPadUp) - (mDown || mPadDown)) + mStickY;
    const float len = std::sqrt(x * x + y * y);
    // Right and up together give (1, 1), scaled to about (0.71, 0.71) so diagonals are no faster.
    // Shorter vectors stay as they are, keeping a half-pushed stick slow.
    if (len > 1) {
        x /= len;
        y /= len;
    }
    return {x, y};
}

bool MoveInput::active() const {
    const engine::Vec2 d = direction();
    // Comparing with exact zero works because the dead zone sets a resting stick to 0.
    return d.x != 0 || d.y != 0;
}

} // namespace desktop
