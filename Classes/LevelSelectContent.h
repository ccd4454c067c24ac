// One page of the level select: twelve level buttons in a 4 x 3 grid laid out
// for a design size of 791 x 565 points, rebuilt on every page change.
#pragma once
#include "engine/Menu.h"
#include "engine/Node.h"

class LevelSelectContent : public engine::Layer {
public:
    static constexpr int kLevelCount = 160;
    static constexpr int kLevelsPerPage = 12;
    static constexpr int kColumns = 4;

    static engine::RefPtr<LevelSelectContent> create();
    ~LevelSelectContent() override = default;
    bool init() override;

    // Throws the old page away and builds page `page` (0-based), fading it in.
    void initAllLevels(int page);

    engine::Menu* levelMenu() const { return mLevelMenu; }
    // The left edge of the grid's first column on the last page built.
    float gridLeft() const { return mGridLeft; }
    // The buttons' scale: k (the width over 791) while a button `tileHeight`
    // high at that scale fits the row pitch, the scale that fills the pitch
    // past it.
    static float tileScaleFor(float tileHeight, float k, float rowPitch);

protected:
    LevelSelectContent() = default;
    engine::Menu* mLevelMenu = nullptr; // a child of this layer
    float mGridLeft = 0;
};
