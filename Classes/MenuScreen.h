// The pieces the menu screens share: the background every screen fills its
// height with (its scale is the screen's scale s), the dark veil over it, the
// localized buttons, the store's and upgrade screen's frame, and the crystal
// balance in the top-right corner.
#pragma once
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class MenuScreen {
public:
    // "bg1.png" at order 0, scaled to the visible height and starting at the
    // left edge. Returns s = visible height / picture height.
    static float addBackground(engine::Node* layer);
    // Black at 210/255 over the whole visible area, order 0.
    static void addDimming(engine::Node* layer);

    // What the store and the upgrade screen lay themselves out by: the visible
    // width and height, the margin (a fortieth of the height) and the scale s.
    struct Measures {
        float width = 0, height = 0, margin = 0, scale = 0;
    };
    // The background with the dimming over it, as those two screens open.
    static Measures addDimmedBackground(engine::Node* layer);
    // A button from the localized pictures of `base` and `base` + "_sel",
    // scaled by s.
    static engine::RefPtr<engine::MenuItem> localizedButton(const std::string& base, float s,
                                                            engine::MenuCallback callback);
    // The localized back button at the top-left corner of the screen.
    static engine::RefPtr<engine::MenuItem> backButton(float s, engine::MenuCallback callback);

    // The panel the store and the upgrade screen lay their content on:
    // "frame.png" at order 1, stretched (not scaled by s) to the space between
    // two arrows `arrowWidth` wide standing one margin (visible height / 40) in
    // from the side edges, and from one margin under the back button
    // (`backHeight` high) to one margin above the bottom. Both sizes come
    // scaled.
    struct Frame {
        engine::Sprite* sprite = nullptr;
        float x = 0, y = 0, width = 0, height = 0;
        float left() const { return x - width / 2; }
        float right() const { return x + width / 2; }
        float bottom() const { return y - height / 2; }
    };
    static Frame addFrame(engine::Node* layer, float arrowWidth, float backHeight);

    // The balance: "ic_gold.png" one width in from the right edge and 1.1
    // heights down, the amount in a label whose right edge touches it, both
    // at order 5.
    struct Balance {
        engine::Sprite* icon = nullptr;
        engine::TextLabel* label = nullptr;
    };
    static Balance addBalance(engine::Node* layer, float s, int32_t gold);
    // Keeps the label's right edge on the icon after its text changed.
    static void placeBalance(const Balance& balance, float s);
};
