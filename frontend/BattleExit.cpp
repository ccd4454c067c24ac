/*
 * Both functions share one lookup by layer tag, so a battle already over counts as none and cannot
 * be ended twice through here.
 */
#include "BattleExit.h"

#include "GameScene.h"

namespace frontend {

namespace {

GameScene* battleOf(engine::Node* scene) {
    if (!scene) return nullptr;
    auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    // A missing or differently typed child fails the cast and gives null.
    return battle && !battle->battleOver() ? battle : nullptr;
}

} // namespace

bool inBattle(engine::Node* scene) { return battleOf(scene) != nullptr; }

bool leaveBattle(engine::Node* scene) {
    GameScene* battle = battleOf(scene);
    if (!battle) return false;
    battle->leaveBattle();
    return true;
}

} // namespace frontend
