#include "WebControls.h"

#include <algorithm>
#include <cmath>

#include "engine/Menu.h"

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

namespace {

struct Pressable {
    engine::MenuItem* item;
    std::string image;
};

bool menusEnabled(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (const auto* menu = dynamic_cast<const engine::Menu*>(n); menu && !menu->isEnabled())
            return false;
    return true;
}

void collect(engine::Node* node, std::vector<Pressable>& out) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(it->get(), out);
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item || !item->isEnabled() || !item->normalLook() || !menusEnabled(item)) return;
    if (const char* shown = item->normalLook()->shownImage()) out.push_back({item, shown});
}

std::vector<Pressable> pressables(engine::Node* scene) {
    std::vector<Pressable> out;
    if (scene) collect(scene, out);
    return out;
}

engine::MenuItem* named(const std::vector<Pressable>& all, const std::string& image) {
    for (const Pressable& p : all)
        if (p.image == image) return p.item;
    return nullptr;
}

} // namespace

engine::MenuItem* buttonFor(Command command, engine::Node* scene) {
    const std::vector<Pressable> all = pressables(scene);
    // The locks of the specials look alike; their place in the row tells them
    // apart (big fire 3 sits left of big fire 1).
    std::vector<engine::MenuItem*> locks;
    for (const Pressable& p : all)
        if (p.image == "btn_lock.png") locks.push_back(p.item);
    std::sort(locks.begin(), locks.end(), [](engine::MenuItem* a, engine::MenuItem* b) {
        return a->worldPosition().x < b->worldPosition().x;
    });
    switch (command) {
    case Command::Fire: return named(all, "btn_fire.png");
    case Command::Shield: return named(all, "btn_shield.png");
    case Command::Special2: return named(all, "btn_bigfire2.png");
    case Command::Special1:
        if (auto* item = named(all, "btn_bigfire1.png")) return item;
        return locks.size() >= 2 ? locks.back() : nullptr;
    case Command::Special3:
        if (auto* item = named(all, "btn_big_fire3.png")) return item;
        return locks.empty() ? nullptr : locks.front();
    case Command::Back:
        for (const Pressable& p : all)
            if (p.image.rfind("btn_back_", 0) == 0) return p.item;
        return nullptr;
    default: return nullptr;
    }
}

engine::MenuItem* buttonShowing(const std::string& image, engine::Node* scene) {
    return named(pressables(scene), image);
}

std::vector<std::string> pressableImages(engine::Node* scene) {
    std::vector<std::string> out;
    for (Pressable& p : pressables(scene)) out.push_back(std::move(p.image));
    return out;
}

bool showsBattleControls(engine::Node* scene) { return buttonShowing("btn_fire.png", scene) != nullptr; }

} // namespace web
