// One numbered level button of the level select. Its look follows the state
// of the level: passed (blue number), next to play (white number) or locked
// (no number, disabled).
#pragma once
#include <string>

#include "engine/Menu.h"

// Completed missions as the level select last read them (at most 160); every
// item made afterwards takes its state from it. Main thread only.
extern int g_passLevelCount;

enum LevelItemType {
    ALREADY_PASS = 0,
    NOT_PASS_YET = 1,
    LOCK_LEVEL = 2,
};

class LevelSelectItem : public engine::MenuItem {
public:
    static engine::RefPtr<LevelSelectItem> create(int level);

    virtual int getLevel() const { return mLevel; }
    virtual void setLevel(int level) { mLevel = level; }
    virtual LevelItemType getType() const { return mType; }
    virtual void setType(LevelItemType type) { mType = type; }

    // Starts the battle at this level; nothing for a locked one.
    void selectCallBack(engine::MenuItem* sender);
    // Adds the number label (none on a locked level).
    void extraInit();

    // The normal and disabled look, and the selected look, of a state.
    static std::string getFrameNameByType(const LevelItemType& type);
    static std::string getFrameNameByTypeForSelectedImage(const LevelItemType& type);

    const char* kindName() const override { return "level-item"; }

protected:
    explicit LevelSelectItem(int level);

    int mLevel = 0;
    LevelItemType mType = LOCK_LEVEL;
};
