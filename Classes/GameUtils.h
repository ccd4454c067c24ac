// The visible screen area, and starting a battle from the level select.
#pragma once

class GameUtils {
public:
    static float getVisibleWidth();
    static float getVisibleHeight();
    // Stores the mission (level - 1, levels count from 1) and opens a battle.
    // Its definition lives in GameUtils.cpp next to the battle start-up.
    static void startGameByLevel(int level);
};
