/*
 * Answers screen-size queries from the scene manager and starts a battle by saving its mission
 * index, then swapping scenes.
 */
#include "GameUtils.h"

#include "GameScene.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"

float GameUtils::getVisibleWidth() { return engine::sceneManager().visibleSize().width; }

float GameUtils::getVisibleHeight() { return engine::sceneManager().visibleSize().height; }

// Levels count from 1 on the buttons, missions from 0 in the battle.
void GameUtils::startGameByLevel(int level) {
    engine::log("start level:%d", level);
    // Level 1 is stored as 0, level 5 as 4.
    MyUtil::setInt(SavedKeys::START_MISSION_INDEX, level - 1);
    engine::store().flush();
    // Created only after the index is stored, so code run during creation can already read it.
    engine::sceneManager().replaceScene(GameScene::createScene().get());
    engine::audio().playEffect("btn_click3.mp3");
}
