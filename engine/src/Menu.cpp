// Buttons and the menu that tracks a touch across them.
#include "engine/Menu.h"

#include "engine/FrameCache.h"
#include "engine/Platform.h"

namespace engine {

// --- MenuItem -----------------------------------------------------------------

MenuItem::MenuItem() = default;

// Null when initWithSprites() refuses, which it does without a normal look; the half-made item is
// then released with its last reference.
RefPtr<MenuItem> MenuItem::create(const RefPtr<Sprite>& normal, const RefPtr<Sprite>& selected,
                                  const RefPtr<Sprite>& disabled, MenuCallback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    return item->initWithSprites(normal.get(), selected.get(), disabled.get(), std::move(callback)) ? item
                                                                                                   : nullptr;
}

RefPtr<MenuItem> MenuItem::createWithImages(const std::string& normal, const std::string& selected,
                                            MenuCallback callback, const std::string& disabled) {
    // An empty name for the selected or disabled look means there is none, and shownLook() falls
    // back to the normal one. If the normal sprite cannot be made, the result is null.
    RefPtr<Sprite> n = Sprite::create(normal);
    RefPtr<Sprite> s = selected.empty() ? nullptr : Sprite::create(selected);
    RefPtr<Sprite> d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return create(n.get(), s.get(), d.get(), std::move(callback));
}

RefPtr<MenuItem> MenuItem::createWithFrames(const std::string& normal, const std::string& selected,
                                            MenuCallback callback, const std::string& disabled) {
    RefPtr<Sprite> n = Sprite::createWithFrameName(normal);
    RefPtr<Sprite> s = selected.empty() ? nullptr : Sprite::createWithFrameName(selected);
    RefPtr<Sprite> d = disabled.empty() ? nullptr : Sprite::createWithFrameName(disabled);
    return create(n.get(), s.get(), d.get(), std::move(callback));
}

bool MenuItem::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                               MenuCallback callback) {
    if (!Node::init() || !normal) return false;
    mCallback = std::move(callback);
    // The normal look alone sets the size, and so the area containsWorldPoint() tests, whichever
    // look is shown.
    mContentSize = normal->getContentSize();
    const Vec2 centre{mContentSize.width / 2, mContentSize.height / 2};
    Sprite* looks[3] = {normal, selected, disabled};
    for (Sprite* s : looks) {
        // One sprite may serve as two looks. After its first addChild() its parent is this item,
        // and a second call would only be refused with a message.
        if (!s || s->getParent() == this) continue;
        s->setPosition(centre);
        addChild(s);
    }
    mNormal = normal;
    mSelectedLook = selected;
    mDisabled = disabled;
    updateLooks();
    return true;
}

void MenuItem::setEnabled(bool e) {
    if (mEnabled == e) return;
    mEnabled = e;
    // Disabling ends the selected state too, so an item enabled again later comes back with its
    // normal look.
    if (!e) mSelected = false;
    updateLooks();
}

void MenuItem::selected() {
    mSelected = true;
    updateLooks();
}

void MenuItem::unselected() {
    mSelected = false;
    updateLooks();
}

void MenuItem::activate() {
    if (!mEnabled || !mCallback) return;
    RefPtr<MenuItem> hold(this); // the call-back may remove the item
    MenuCallback cb = mCallback;  // ...or replace its own call-back
    cb(this);
}

// The look shown now: selected or disabled when there is one, else normal.
static Sprite* shownLook(Sprite* normal, Sprite* selected, Sprite* disabled, bool enabled,
                         bool isSelected) {
    // Disabled is decided before selected: a disabled item with no disabled look shows the normal
    // one, even if selected() was called on it.
    if (!enabled) return disabled ? disabled : normal;
    if (isSelected && selected) return selected;
    return normal;
}

void MenuItem::updateLooks() {
    Sprite* shown = shownLook(mNormal, mSelectedLook, mDisabled, mEnabled, mSelected);
    Sprite* looks[3] = {mNormal, mSelectedLook, mDisabled};
    // Compared by pointer, so a sprite shared by two looks stays visible in either state, and
    // exactly one sprite is shown.
    for (Sprite* s : looks)
        if (s) s->setVisible(s == shown);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    // The point is taken back through the transforms of the item and all its parents, so the test
    // follows their position, scale and rotation.
    const Vec2 p = toLocal(world);
    return Rect(0, 0, mContentSize.width, mContentSize.height).contains(p);
}

const char* MenuItem::shownImage() const {
    Sprite* shown = shownLook(mNormal, mSelectedLook, mDisabled, mEnabled, mSelected);
    return shown ? shown->shownImage() : nullptr;
}

// --- Menu ---------------------------------------------------------------------

Menu::Menu() { mAnchor = {0, 0}; }

RefPtr<Menu> Menu::create() {
    RefPtr<Menu> m(new Menu());
    return m->init() ? m : nullptr;
}

bool Menu::init() {
    if (!Node::init()) return false;
    // Without an installed platform the size is left as it was.
    if (Platform::installed()) mContentSize = sceneManager().visibleSize();
    TouchListener l;
    l.swallow = true;
    // A touch is accepted only if it starts on a usable item. That item is kept in mTracked, from
    // which the moved and ended handlers work.
    l.onBegan = [this](const Touch& t) {
        if (!mEnabled || !isVisibleOnScreen()) return false;
        MenuItem* item = itemAt(t.location);
        if (!item) return false;
        mTracked = item;
        item->selected();
        return true;
    };
    l.onMoved = [this](const Touch& t) {
        if (!mTracked) return;
        // Only the item first touched is followed: sliding off unselects it, sliding back selects
        // it again, and sliding onto a neighbour does nothing there. The looks are updated only
        // when inside changes.
        const bool inside = mTracked->containsWorldPoint(t.location);
        if (inside != mTracked->isSelected()) {
            if (inside) mTracked->selected();
            else mTracked->unselected();
        }
    };
    l.onEnded = [this](const Touch& t) {
        // The local reference keeps the item alive through the checks and its call-back, even if
        // the menu drops it meanwhile.
        RefPtr<MenuItem> item = std::move(mTracked);
        if (!item) return;
        // Done before activate(), so the item is back to its normal look when the call-back runs,
        // and also when the finger lifts elsewhere.
        item->unselected();
        // Still ours, still usable, finger lifted on it.
        if (item->getParent() == this && item->isEnabled() && item->isVisibleOnScreen() &&
            item->containsWorldPoint(t.location))
            item->activate();
    };
    setTouchListener(l);
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // Topmost first: later children draw over earlier ones.
    sortChildren();
    // Counts down without the unsigned index passing zero: three children are tried as 2, 1, 0,
    // and an empty list ends at once. Only direct children that are menu items count; a hidden or
    // disabled one is passed over, so an item beneath it can take the touch.
    for (size_t i = mChildren.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(mChildren[i].get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world))
            return item;
    }
    return nullptr;
}

} // namespace engine
