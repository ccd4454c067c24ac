#include "Controls.h"

#include <cmath>

namespace desktop {

Command commandForKey(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_SPACE: return Command::Fire;
    case SDL_SCANCODE_1: case SDL_SCANCODE_KP_1: return Command::Special1;
    case SDL_SCANCODE_2: case SDL_SCANCODE_KP_2: return Command::Special2;
    case SDL_SCANCODE_3: case SDL_SCANCODE_KP_3: return Command::Special3;
    case SDL_SCANCODE_E: return Command::Shield;
    case SDL_SCANCODE_ESCAPE: return Command::Back;
    case SDL_SCANCODE_P: return Command::Pause;
    case SDL_SCANCODE_M: return Command::Mute;
    case SDL_SCANCODE_MINUS: case SDL_SCANCODE_KP_MINUS: return Command::VolumeDown;
    case SDL_SCANCODE_EQUALS: case SDL_SCANCODE_KP_PLUS: return Command::VolumeUp;
    case SDL_SCANCODE_F11: return Command::Fullscreen;
    default: return Command::None;
    }
}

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
    default: return Command::None;
    }
}

void MoveInput::key(SDL_Scancode key, bool down) {
    switch (key) {
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: mLeft = down; break;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: mRight = down; break;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: mUp = down; break;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: mDown = down; break;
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
    if (v < -1) v = -1;
    v = std::fabs(v) < kDead ? 0 : (v - std::copysign(kDead, v)) / (1 - kDead);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) mStickX = v;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) mStickY = -v; // the stick's y points down
}

void MoveInput::releaseAll() { *this = MoveInput{}; }

engine::Vec2 MoveInput::direction() const {
    float x = static_cast<float>((mRight || mPadRight) - (mLeft || mPadLeft)) + mStickX;
    float y = static_cast<float>((mUp || mPadUp) - (mDown || mPadDown)) + mStickY;
    const float len = std::sqrt(x * x + y * y);
    if (len > 1) {
        x /= len;
        y /= len;
    }
    return {x, y};
}

bool MoveInput::active() const {
    const engine::Vec2 d = direction();
    return d.x != 0 || d.y != 0;
}

} // namespace desktop
