// A look over a laid-out scene tree for what a player would see as broken:
// words on top of words, a button over a text, a button over a button,
// something cut off at the screen's edge, or the background stopping short.
//
//   std::vector<std::string> faults = layoutcheck::check(scene, {W, H});
//
// Boxes are the screen-space bounds of each node's content box, so a text's
// extent is its label's real measured size (outline included). Only what is
// shown counts: a hidden node hides its subtree. Nodes draw in tree order
// (children after their parent, in their drawing order), so "above" means
// later in that walk.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace layoutcheck {

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// What a node is to the eye.
enum class Role { Text, Button, Words, Background };

struct Piece {
    Role role;
    Box box;
    int drawn;             // position in drawing order
    int depth;             // pictures drawn at the same depth and order are laid side by side
    int order;
    engine::Node* node;
    std::string name;
};

// Pictures of the game's backgrounds: they should fill the visible area.
inline bool isBackground(const std::string& image) {
    return image == "bg1.png" || image == "bg3.jpg" || image == "bg4.jpg";
}

// Pictures that carry words (the title lettering, the localized panels and
// board, the new-best ribbon): a button must not hide them either.
inline bool isWordPicture(const std::string& image) {
    const auto endsWith = [&](const char* tail) {
        const std::string t(tail);
        return image.size() >= t.size() && image.compare(image.size() - t.size(), t.size(), t) == 0;
    };
    return image.rfind("entry_icon", 0) == 0 || endsWith("_en.png") || endsWith("_cn.png");
}

inline Box boundsOf(const engine::Node* n) {
    const engine::Size size = n->getContentSize();
    const engine::Affine world = n->localToWorld();
    const engine::Vec2 corners[] = {world.apply({0, 0}), world.apply({size.width, 0}),
                                    world.apply({0, size.height}), world.apply({size.width, size.height})};
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2& c : corners) {
        b.left = std::min(b.left, c.x);
        b.right = std::max(b.right, c.x);
        b.bottom = std::min(b.bottom, c.y);
        b.top = std::max(b.top, c.y);
    }
    return b;
}

inline std::string describe(const engine::Node* n, const Box& b) {
    std::string what = n->kindName();
    if (const char* text = n->shownText()) what += std::string(" \"") + text + "\"";
    else if (const char* image = n->shownImage()) what += std::string(" ") + image;
    char where[96];
    std::snprintf(where, sizeof where, " [%.1f..%.1f x %.1f..%.1f]", static_cast<double>(b.left),
                  static_cast<double>(b.right), static_cast<double>(b.bottom), static_cast<double>(b.top));
    return what + where;
}

inline void collect(engine::Node* n, int depth, std::vector<Piece>& out, int& drawn) {
    if (!n->isVisible()) return;
    ++drawn;
    const bool inButton = dynamic_cast<engine::MenuItem*>(n->getParent()) != nullptr;
    std::string image = n->shownImage() ? n->shownImage() : "";
    const auto add = [&](Role role) {
        const Box b = boundsOf(n);
        out.push_back({role, b, drawn, depth, n->getLocalOrder(), n, describe(n, b)});
    };
    if (dynamic_cast<engine::TextLabel*>(n) || dynamic_cast<engine::BitmapFontLabel*>(n)) {
        if (n->shownText() && *n->shownText()) add(Role::Text);
    } else if (dynamic_cast<engine::MenuItem*>(n)) {
        add(Role::Button);
    } else if (dynamic_cast<engine::Sprite*>(n) && !inButton) {
        if (isBackground(image)) add(Role::Background);
        else if (isWordPicture(image)) add(Role::Words);
    }
    for (const auto& c : n->getChildren()) collect(c.get(), depth + 1, out, drawn);
}

// Half a point of slack: edges that meet are not an overlap.
constexpr float kSlack = 0.5f;

inline bool overlap(const Box& a, const Box& b) {
    return a.left < b.right - kSlack && b.left < a.right - kSlack && a.bottom < b.top - kSlack &&
           b.bottom < a.top - kSlack;
}

// A label's box is its line: the letters leave room above and below them, so
// two lines may share up to a quarter of the shorter one's height and still
// read apart (the upgrade price and the message under it do).
inline bool textsOverlap(const Box& a, const Box& b) {
    if (!overlap(a, b)) return false;
    const float shared = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    const float lower = std::min(a.top - a.bottom, b.top - b.bottom);
    return shared > lower / 4;
}

inline bool inside(const Box& b, engine::Size visible) {
    return b.left >= -kSlack && b.bottom >= -kSlack && b.right <= visible.width + kSlack &&
           b.top <= visible.height + kSlack;
}

inline bool isAncestor(const engine::Node* maybeParent, const engine::Node* n) {
    for (const engine::Node* p = n->getParent(); p; p = p->getParent())
        if (p == maybeParent) return true;
    return false;
}

// The background pictures, side by side, cover [0, W] x [0, H].
inline bool backgroundCovers(const std::vector<Piece>& pieces, engine::Size visible) {
    std::vector<Box> strips;
    for (const Piece& p : pieces)
        if (p.role == Role::Background && p.box.bottom <= kSlack && p.box.top >= visible.height - kSlack)
            strips.push_back(p.box);
    std::sort(strips.begin(), strips.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    float covered = 0;
    for (const Box& b : strips) {
        if (b.left > covered + kSlack) return false;
        covered = std::max(covered, b.right);
    }
    return covered >= visible.width - kSlack;
}

// Every fault found, one line each naming the nodes involved.
inline std::vector<std::string> check(engine::Node* root, engine::Size visible) {
    std::vector<Piece> pieces;
    int drawn = 0;
    collect(root, 0, pieces, drawn);
    std::vector<std::string> faults;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        if ((a.role == Role::Text || a.role == Role::Button || a.role == Role::Words) &&
            !inside(a.box, visible))
            faults.push_back(a.name + " runs off the visible area");
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& b = pieces[j]; // drawn after a
            if (!overlap(a.box, b.box) || isAncestor(a.node, b.node)) continue;
            const bool words = a.role == Role::Text || a.role == Role::Words;
            if (a.role == Role::Text && b.role == Role::Text) {
                if (textsOverlap(a.box, b.box)) faults.push_back(a.name + " overlaps " + b.name);
            } else if (words && b.role == Role::Button)
                faults.push_back(a.name + " is covered by " + b.name);
            else if (a.role == Role::Button && b.role == Role::Button)
                faults.push_back(a.name + " overlaps " + b.name);
            else if (a.role == Role::Words && b.role == Role::Words && a.depth == b.depth && a.order == b.order)
                faults.push_back(a.name + " overlaps " + b.name);
        }
    }
    if (!backgroundCovers(pieces, visible)) faults.push_back("the background leaves part of the visible area bare");
    return faults;
}

} // namespace layoutcheck
