/*
 * Finds the menu item a key stands for by walking the scene tree and comparing the picture each
 * pressable item shows. collect gathers all such items while find stops at the first match; both
 * use the same order and the same test, so they must be changed together. buttonFor picks from the
 * gathered list, and buttonShowing uses the direct search. The pointers handed out are borrowed
 * from the scene.
 */
#include "ScreenButtons.h"

#include <algorithm>

#include "engine/Menu.h"

namespace frontend {

namespace {

// Starts at the node itself and climbs to the root, so one disabled menu anywhere above blocks the
// item.
bool menusEnabled(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (const auto* menu = dynamic_cast<const engine::Menu*>(n); menu && !menu->isEnabled())
            return false;
    return true;
}

// The picture a touch could press `node` by, or null when it is no such item.
const char* pressableImage(engine::Node* node) {
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item || !item->isEnabled() || !item->normalLook()) return nullptr;
    const char* shown = item->normalLook()->shownImage();
    return shown && menusEnabled(item) ? shown : nullptr;
}

// Both walks go front to back (reverse drawing order): the item drawn on top wins.
void collect(engine::Node* node, std::vector<ScreenButton>& out) {
    // A hidden node hides its whole subtree, so the walk doesn't go down into it.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(it->get(), out);
    if (const char* shown = pressableImage(node))
        out.push_back({static_cast<engine::MenuItem*>(node), shown});
}

engine::MenuItem* find(engine::Node* node, const std::string& image) {
    if (!node->isVisible()) return nullptr;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (engine::MenuItem* found = find(it->get(), image)) return found;
    const char* shown = pressableImage(node);
    return shown && image == shown ? static_cast<engine::MenuItem*>(node) : nullptr;
}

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

engine::MenuItem* buttonShowing(const std::string& image, engine::Node* scene) {
    return scene ? find(scene, image) : nullptr;
}

namespace {
bool isSpecial(const std::string& image) {
    return image == "btn_bigfire1.png" || image == "btn_bigfire2.png" || image == "btn_big_fire3.png" ||
           image == "btn_lock.png";
}
} // namespace

engine::MenuItem* buttonFor(Command command, engine::Node* scene) {
    const std::vector<ScreenButton> buttons = pressableButtons(scene);
    switch (command) {
    case Command::Fire: return named(buttons, "btn_fire.png");
    case Command::Shield: return named(buttons, "btn_shield.png");
    case Command::Special1:
    case Command::Special2:
    case Command::Special3: {
        // The specials (and their locks) by their place in the row, from the left.
        std::vector<engine::MenuItem*> row;
        // A lock keeps its place in the row, so key 2 still means the second place when the first
        // special is locked.
        for (const ScreenButton& b : buttons)
            if (isSpecial(b.image)) row.push_back(b.item);
        std::sort(row.begin(), row.end(), [](engine::MenuItem* a, engine::MenuItem* b) {
            return a->worldPosition().x < b->worldPosition().x;
        });
        // With only two buttons in the row, Special3 asks for index 2 and gets null.
        const size_t n = command == Command::Special1 ? 0 : (command == Command::Special2 ? 1 : 2);
        return n < row.size() ? row[n] : nullptr;
    }
    case Command::Back:
        // rfind from position 0 can match only at the start, so this is a prefix test.
        for (const ScreenButton& b : buttons)
            if (b.image.rfind("btn_back_", 0) == 0) return b.item;
        return nullptr;
    default: return nullptr;
    }
}

bool showsBattleControls(engine::Node* scene) { return buttonShowing("btn_fire.png", scene) != nullptr; }

} // namespace frontend
