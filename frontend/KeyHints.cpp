/*
 * Keeps which commands the player has used and builds the list of hints for the rest. Input
 * reports through used and flew, which mark the list stale; the next call to shown then looks the
 * buttons up in the scene again. Commands are tracked in one bit mask and converted to Action bits
 * only for the settings.
 */
#include "KeyHints.h"

#include "ScreenButtons.h"
#include "Settings.h"
#include "engine/Menu.h"
#include "engine/Platform.h"

namespace frontend {

namespace {

struct Hinted {
    Command command;
    const char* label;
    Action action;
};
constexpr Hinted kHinted[] = {{Command::Fire, "Space", Action::Fire},
                              {Command::Shield, "E", Action::Shield},
                              {Command::Special1, "1", Action::Special1},
                              {Command::Special2, "2", Action::Special2},
                              {Command::Special3, "3", Action::Special3}};
// Counted in calls to shown, not in time.
constexpr int kRefresh = 30;
// The flight hint stands for all four directions; kept under "up".
constexpr Action kFlightAction = Action::Up;

// Command and Action number their bits separately, so a mask of one must not be tested with a bit
// of the other.
uint32_t bit(Command c) { return 1u << static_cast<unsigned>(c); }
uint32_t bit(Action a) { return 1u << static_cast<unsigned>(a); }

// A locked special is recognised by the picture its button shows, so renaming that image would
// bring hints to locked buttons.
bool locked(const engine::MenuItem* item) {
    const char* shown = item->normalLook() ? item->normalLook()->shownImage() : nullptr;
    return shown && std::string(shown) == "btn_lock.png";
}

} // namespace

void KeyHints::used(Command c, engine::Node* scene) {
    if (c == Command::None || isUsed(c)) return;
    const engine::MenuItem* item = buttonFor(c, scene);
    // A press without a visible, unlocked button leaves the hint in place for when the key does
    // something.
    if (!item || locked(item)) return;
    mUsed |= bit(c);
    mStale = true;
    ++mChanges;
}

void KeyHints::flew(engine::Node* scene) {
    if (mFlightUsed || !scene || !showsBattleControls(scene)) return;
    mFlightUsed = true;
    mStale = true;
    ++mChanges;
}

bool KeyHints::isUsed(Command c) const { return (mUsed & bit(c)) != 0; }

uint32_t KeyHints::usedActions() const {
    uint32_t out = mFlightUsed ? bit(kFlightAction) : 0;
    for (const Hinted& h : kHinted)
        if (isUsed(h.command)) out |= bit(h.action);
    return out;
}

// Replaces the whole state but leaves the change count alone, so loading the settings does not
// look like a newly used key.
void KeyHints::restore(uint32_t actions) {
    mUsed = 0;
    for (const Hinted& h : kHinted)
        if (actions & bit(h.action)) mUsed |= bit(h.command);
    mFlightUsed = (actions & bit(kFlightAction)) != 0;
    mStale = true;
}

void KeyHints::setLabels(std::function<std::string(Command)> labels) {
    mLabels = std::move(labels);
    mStale = true;
}

std::string KeyHints::labelOf(Command c) const {
    if (mLabels) return mLabels(c);
    for (const Hinted& h : kHinted)
        if (h.command == c) return h.label;
    // Reached by Command::None, which has no row in the table and stands for flying.
    return "Arrows / WASD / drag";
}

const std::vector<KeyHint>& KeyHints::shown(engine::Node* scene) {
    // A list stays for 29 further calls and the 30th rebuilds it, which also picks up moved or
    // newly unlocked buttons. The returned reference is to the member, so a later call can change
    // its contents.
    if (scene == mScene && !mStale && ++mAge < kRefresh) return mHints;
    mScene = scene;
    mStale = false;
    mAge = 0;
    mHints.clear();
    if (!scene || !showsBattleControls(scene)) return mHints;
    float buttonHint = 0;
    for (const Hinted& h : kHinted) {
        if (isUsed(h.command)) continue;
        const engine::MenuItem* item = buttonFor(h.command, scene);
        if (!item || locked(item)) continue;
        const engine::Size s = item->getContentSize();
        // Measured between two world points, so the hint grows with the button's scale: a button
        // 100 points high gets a hint of 26.
        const engine::Vec2 bottom = item->toWorld({0, 0}), top = item->toWorld({0, s.height});
        // On the button's top rim, clear of its picture's middle.
        buttonHint = (top.y - bottom.y) * 0.26f;
        mHints.push_back({h.command, labelOf(h.command), item->toWorld({s.width * 0.5f, s.height * 0.93f}), buttonHint});
    }
    // The visible size comes from the scene manager, so this hint is left out when no platform is
    // installed.
    if (!mFlightUsed && engine::Platform::installed()) {
        // Over the open sky ahead of the helicopter's start, left of the middle.
        const engine::Size area = engine::sceneManager().runningVisibleSize();
        mHints.push_back({Command::None, labelOf(Command::None), {area.width * 0.25f, area.height * 0.78f},
                          area.height * 0.045f});
    }
    return mHints;
}

} // namespace frontend
