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

engine::Vec2 MoveInput::direction() const {
    float x = static_cast<float>(mRight - mLeft), y = static_cast<float>(mUp - mDown);
    if (x != 0 && y != 0) {
        x *= std::sqrt(0.5f);
        y *= std::sqrt(0.5f);
    }
    return {x, y};
}

} // namespace web
