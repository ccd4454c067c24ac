/*
 * Finds a running battle inside a scene and answers questions about the HUD from its record, each
 * keyed by Button.
 */
#include "BattleView.h"

#include "engine/Menu.h"
#include "engine/Node.h"

const GameScene* BattleView::find(engine::Node* scene) {
    if (!scene) return nullptr;
    return dynamic_cast<const GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
}

bool BattleView::cooling(Button b) const {
    switch (b) {
    case Button::Shield: return mBattle.record().mShieldCooling;
    case Button::BigFire1: return mBattle.record().mBigFire1Cooling;
    case Button::BigFire2: return mBattle.record().mBigFire2Cooling;
    case Button::BigFire3: return mBattle.record().mBigFire3Cooling;
    // Fire has no cool-down flag, so it ends in the false below.
    case Button::Fire: break;
    }
    return false;
}

bool BattleView::buttonCentre(Button b, engine::Vec2& at) const {
    if (!mBattle.record().mHudMenu) return false;
    const auto& items = mBattle.record().mHudMenu->getChildren();
    // The enum value is the menu index, so Button must match the order in which GameScene adds the
    // items.
    const auto index = static_cast<size_t>(b);
    if (index >= items.size()) return false;
    at = items[index]->worldPosition();
    return true;
}
