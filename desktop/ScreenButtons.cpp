/*
 * Finds the menu items of a scene that can be pressed and picks the one for a command by the
 * picture it shows. Each call walks the node tree afresh and keeps nothing, so the item pointers
 * are good only while their nodes live.
 */
#include "ScreenButtons.h"

#include <algorithm>

#include "engine/Menu.h"

namespace desktop {

namespace {

// One disabled menu anywhere above the item is enough to block it, not just the nearest.
bool menusEnabled(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (const auto* menu = dynamic_cast<const engine::Menu*>(n); menu && !menu->isEnabled())
            return false;
    return true;
}

// A hidden node drops its whole subtree. Children go before their parent and the last child first,
// so a parent P with children A and B is listed as B, A, P.
void collect(engine::Node* node, std::vector<ScreenButton>& out) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(it->get(), out);
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item || !item->isEnabled() || !item->normalLook() || !menusEnabled(item)) return;
    if (const char* shown = item->normalLook()->shownImage()) out.push_back({item, shown});
}

// The first match wins, which is the front-most one in the order collect() gives.
engine::MenuItem* named(const std::vector<ScreenButton>& buttons, const std::string& image) {
    for (const ScreenButton& b : buttons)
        if (b.image == image) return b.item;
    return nullptr;
}

} // namespace

std::vector<ScreenButton> pressableButtons(engine::Node* scene) {
    std::vector<ScreenButton> out;
    if (scene) collect(scene, out);
    return out;
}

engine::MenuItem* buttonFor(Command command, engine::Node* scene) {
    const std::vector<ScreenButton> buttons = pressableButtons(scene);
    // The locks of the specials look alike; they are told apart by place in
    // the row (big fire 3 sits left of big fire 1).
    std::vector<engine::MenuItem*> locks;
    for (const ScreenButton& b : buttons)
        if (b.image == "btn_lock.png") locks.push_back(b.item);
    // Sorted left to right, so front() is the leftmost lock and back() the rightmost.
    std::sort(locks.begin(), locks.end(), [](engine::MenuItem* a, engine::MenuItem* b) {
        return a->worldPosition().x < b->worldPosition().x;
    });
    switch (command) {
    case Command::Fire: return named(buttons, "btn_fire.png");
    case Command::Shield: return named(buttons, "btn_shield.png");
    case Command::Special2: return named(buttons, "btn_bigfire2.png");
    case Command::Special1:
        if (auto* item = named(buttons, "btn_bigfire1.png")) return item;
        // A lone lock is taken as special 3's, so special 1 gets null instead of pressing it.
        return locks.size() >= 2 ? locks.back() : nullptr;
    case Command::Special3:
        if (auto* item = named(buttons, "btn_big_fire3.png")) return item;
        return locks.empty() ? nullptr : locks.front();
    case Command::Back:
        for (const ScreenButton& b : buttons)
            if (b.image.rfind("btn_back_", 0) == 0) return b.item;
        return nullptr;
    default: return nullptr;
    }
}

bool showsBattleControls(engine::Node* scene) {
    return named(pressableButtons(scene), "btn_fire.png") != nullptr;
}

} // namespace desktop
