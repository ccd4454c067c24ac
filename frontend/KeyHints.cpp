#include "KeyHints.h"

#include "ScreenButtons.h"
#include "engine/Menu.h"

namespace frontend {

namespace {

struct Hinted {
    Command command;
    const char* label;
};
constexpr Hinted kHinted[] = {{Command::Fire, "Space"},   {Command::Shield, "E"},
                              {Command::Special1, "1"}, {Command::Special2, "2"},
                              {Command::Special3, "3"}};
constexpr int kRefresh = 30;

uint32_t bit(Command c) { return 1u << static_cast<unsigned>(c); }

} // namespace

void KeyHints::used(Command c, engine::Node* scene) {
    if (c == Command::None || isUsed(c) || !buttonFor(c, scene)) return;
    mUsed |= bit(c);
    mStale = true;
}

bool KeyHints::isUsed(Command c) const { return (mUsed & bit(c)) != 0; }

const std::vector<KeyHint>& KeyHints::shown(engine::Node* scene) {
    if (scene == mScene && !mStale && ++mAge < kRefresh) return mHints;
    mScene = scene;
    mStale = false;
    mAge = 0;
    mHints.clear();
    if (!scene || !showsBattleControls(scene)) return mHints;
    for (const Hinted& h : kHinted) {
        if (isUsed(h.command)) continue;
        const engine::MenuItem* item = buttonFor(h.command, scene);
        if (!item) continue;
        const engine::Size s = item->getContentSize();
        const engine::Vec2 bottom = item->toWorld({0, 0}), top = item->toWorld({0, s.height});
        // On the button's top rim, clear of its picture's middle.
        mHints.push_back({h.command, h.label, item->toWorld({s.width * 0.5f, s.height * 0.93f}),
                          (top.y - bottom.y) * 0.26f});
    }
    return mHints;
}

} // namespace frontend
