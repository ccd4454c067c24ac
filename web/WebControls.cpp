#include "WebControls.h"

#include <cmath>

namespace web {

Command commandForKey(const std::string& code) {
    if (code == "Space") return Command::Fire;
    if (code == "Digit1" || code == "Numpad1") return Command::Special1;
    if (code == "Digit2" || code == "Numpad2") return Command::Special2;
    if (code == "Digit3" || code == "Numpad3") return Command::Special3;
    if (code == "KeyE") return Command::Shield;
    if (code == "Escape") return Command::Back;
    if (code == "KeyP") return Command::Pause;
    if (code == "KeyM") return Command::Mute;
    if (code == "Minus" || code == "NumpadSubtract") return Command::VolumeDown;
    if (code == "Equal" || code == "NumpadAdd") return Command::VolumeUp;
    return Command::None;
}

bool MoveInput::key(const std::string& code, bool down) {
    if (code == "ArrowLeft" || code == "KeyA") mLeft = down;
    else if (code == "ArrowRight" || code == "KeyD") mRight = down;
    else if (code == "ArrowUp" || code == "KeyW") mUp = down;
    else if (code == "ArrowDown" || code == "KeyS") mDown = down;
    else return false;
    return true;
}

Command commandForPadButton(int index) {
    switch (index) {
    case 0: return Command::Fire;
    case 2: return Command::Special1;
    case 3: return Command::Special2;
    case 1: return Command::Special3;
    case 4: case 5: return Command::Shield;
    case 8: return Command::Back;
    case 9: return Command::Pause;
    default: return Command::None;
    }
}

void MoveInput::pad(uint32_t buttons, float stickX, float stickY) {
    // A dead zone keeps a resting stick from drifting the helicopter.
    const auto live = [](float v) {
        constexpr float kDead = 0.25f;
        v = v < -1 ? -1 : (v > 1 ? 1 : v);
        return std::fabs(v) < kDead ? 0.0f : (v - std::copysign(kDead, v)) / (1 - kDead);
    };
    mPad = buttons;
    mStickX = live(stickX);
    mStickY = -live(stickY); // the stick's y points down
}

engine::Vec2 MoveInput::direction() const {
    const auto held = [this](int button) { return (mPad >> button) & 1u; };
    float x = static_cast<float>((mRight || held(15)) - (mLeft || held(14))) + mStickX;
    float y = static_cast<float>((mUp || held(12)) - (mDown || held(13))) + mStickY;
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

} // namespace web
