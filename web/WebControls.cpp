/*
 * Turns browser key codes and gamepad state into what the game understands. A key is looked up
 * through KeyMap, first in the player's bindings and then in the fixed alternates, and becomes a
 * one-time command or a held direction. MoveInput remembers the held keys, d-pad and stick and
 * adds them into one direction when asked.
 */
#include "WebControls.h"

#include <cmath>
#include <utility>

#include "WebSettings.h"

namespace web {

namespace {

using frontend::Action;

// The keys that work besides the bound ones, while nothing else has them.
Action alternate(const std::string& code) {
    static const std::pair<const char*, Action> kAlternates[] = {
        {"Numpad1", Action::Special1}, {"Numpad2", Action::Special2}, {"Numpad3", Action::Special3},
        {"NumpadSubtract", Action::VolumeDown}, {"NumpadAdd", Action::VolumeUp},
        {"KeyW", Action::Up}, {"KeyS", Action::Down}, {"KeyA", Action::Left}, {"KeyD", Action::Right}};
    for (const auto& [name, action] : kAlternates)
        if (code == name) return action;
    return Action::Count;
}

} // namespace

KeyMap::KeyMap() : KeyMap(frontend::defaultSettings(browserKeyNames())) {}

KeyMap::KeyMap(const frontend::Settings& settings) {
    const frontend::KeyNames names = browserKeyNames();
    // An action with no key in the settings gets its default, so an empty entry does not unbind
    // it.
    for (size_t i = 0; i < mKeys.size(); ++i)
        mKeys[i] = settings.keys[i].empty() ? names.defaultKey(static_cast<Action>(i)) : settings.keys[i];
}

Action KeyMap::boundTo(const std::string& code) const {
    if (code.empty()) return Action::Count;
    // Bindings win over alternates: with KeyW bound to Fire, W fires and no longer flies up.
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == code) return static_cast<Action>(i);
    return alternate(code);
}

Command KeyMap::command(const std::string& code) const {
    // Tested before the bindings, so no setting can take Escape away from Back.
    if (code == "Escape") return Command::Back;
    return frontend::commandFor(boundTo(code));
}

Action KeyMap::flight(const std::string& code) const {
    const Action a = boundTo(code);
    return a == Action::Up || a == Action::Down || a == Action::Left || a == Action::Right ? a : Action::Count;
}

std::string keyLabel(const std::string& code) {
    for (const char* prefix : {"Key", "Digit", "Arrow"}) {
        const std::string p = prefix;
        if (code.size() > p.size() && code.compare(0, p.size(), p) == 0) return code.substr(p.size());
    }
    return code;
}

bool MoveInput::key(const std::string& code, bool down, const KeyMap& keys) {
    switch (keys.flight(code)) {
    case Action::Left: mLeft = down; break;
    case Action::Right: mRight = down; break;
    case Action::Up: mUp = down; break;
    case Action::Down: mDown = down; break;
    default: return false;
    }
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
        // What is left beyond the dead zone is stretched to the full range, so movement starts
        // from 0 at its edge: 0.25 gives 0, 0.625 gives 0.5 and 1 gives 1.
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
    // Up and right together give (1, 1), scaled to about (0.71, 0.71), so diagonals are no faster;
    // a half-pushed stick keeps its shorter length.
    if (len > 1) {
        x /= len;
        y /= len;
    }
    return {x, y};
}

bool MoveInput::active() const {
    // Opposite keys held together cancel out and count as not moving.
    const engine::Vec2 d = direction();
    return d.x != 0 || d.y != 0;
}

} // namespace web
