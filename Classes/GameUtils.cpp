#include "GameUtils.h"

#include "engine/Platform.h"

float GameUtils::getVisibleWidth() { return engine::sceneManager().visibleSize().width; }

float GameUtils::getVisibleHeight() { return engine::sceneManager().visibleSize().height; }

// ---------------------------------------------------------------------------
// GameUtils::startGameByLevel(int level) is defined below by the level-select
// side once the battle scene exists (it writes START_MISSION_INDEX and opens
// the battle). Nothing in this file defines it yet.
// ---------------------------------------------------------------------------
