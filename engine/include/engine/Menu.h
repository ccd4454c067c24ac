// Menus and their buttons.
//
// A menu is a container whose touch listener swallows: a touch that begins on
// a visible, enabled item of a visible menu is claimed; the item shows its
// selected look while the finger stays on it, and its call-back runs when the
// touch ends inside it. A touch that begins elsewhere passes to listeners below.
#pragma once
#include <functional>
#include <string>

#include "engine/Sprite.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

// A button built from three sprites: normal, selected and disabled looks.
// Anchored at its centre; its content size is the normal look's.
class MenuItem : public Node {
public:
    // Keeps the three looks (handles or plain pointers).
    static RefPtr<MenuItem> create(const RefPtr<Sprite>& normal, const RefPtr<Sprite>& selected,
                                   const RefPtr<Sprite>& disabled, MenuCallback callback);
    // From image files (an empty selected or disabled name reuses normal).
    static RefPtr<MenuItem> createWithImages(const std::string& normal,
                                             const std::string& selected,
                                             MenuCallback callback,
                                             const std::string& disabled = {});
    // From cached frames, by name.
    static RefPtr<MenuItem> createWithFrames(const std::string& normal,
                                             const std::string& selected,
                                             MenuCallback callback,
                                             const std::string& disabled = {});

    [[nodiscard]] bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                         MenuCallback callback);

    void setEnabled(bool e);
    bool isEnabled() const { return mEnabled; }
    bool isSelected() const { return mSelected; }
    void setCallback(MenuCallback cb) { mCallback = std::move(cb); }

    // The menu drives these.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    // Hit box in the item's own space (its content box).
    bool containsWorldPoint(Vec2 world) const;

    Sprite* normalLook() const { return mNormal; }
    Sprite* selectedLook() const { return mSelectedLook; }
    Sprite* disabledLook() const { return mDisabled; }

    const char* kindName() const override { return "menu-item"; }
    const char* shownImage() const override; // the look shown now

protected:
    MenuItem();
    void updateLooks();
    Sprite* mNormal = nullptr;       // children of the item
    Sprite* mSelectedLook = nullptr;
    Sprite* mDisabled = nullptr;
    MenuCallback mCallback;
    bool mEnabled = true, mSelected = false;
};

class Menu : public Node {
public:
    static RefPtr<Menu> create();
    [[nodiscard]] bool init() override;
    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool e) { mEnabled = e; }
    bool isEnabled() const { return mEnabled; }
    // The visible, enabled item under a screen point, or null.
    MenuItem* itemAt(Vec2 world) const;
    const char* kindName() const override { return "menu"; }
protected:
    Menu();
    bool mEnabled = true;
    RefPtr<MenuItem> mTracked; // held: a call-back may remove the item mid-touch
};

} // namespace engine
