// Registers every battle image as a named frame in the frame cache, each under
// its own file name. The battle scene calls the four loaders in this order when
// it is created: missiles, crashes, helicopters (and effects), pickups.
//
// Frames are registered in groups: every frame of a group is cut to the
// rectangle (0, 0, w, h) measured from the group's first image.
#pragma once

class BattleResources {
public:
    static void loadMissleRes();
    static void loadCrashRes();
    static void loadHeliRes();
    static void loadTokenRes();
};
