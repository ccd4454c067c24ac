// The level select: 160 levels, twelve to a page on 14 pages, each passed,
// next to play or locked by the saved count of completed missions.
#pragma once
#include <cstdint>

#include "LevelSelectContent.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class LevelSelectLayer : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<LevelSelectLayer> create();
    ~LevelSelectLayer() override = default;
    bool init() override;

    // Reads the progress, builds the content and opens the page of the next
    // level to play.
    void initAllLevels();
    // The page arrows, hidden at the ends.
    void initNavigation();

    void menuBackCallback(engine::MenuItem* sender);
    void prePageBack(engine::MenuItem* sender);
    void nextPageBack(engine::MenuItem* sender);

    int32_t curPage() const { return mCurPage; }
    int32_t pageCount() const { return mPageCount; }
    LevelSelectContent* content() const { return mContent; }
    engine::Menu* prePageMenu() const { return mPrePageMenu; }
    engine::Menu* nextPageMenu() const { return mNextPageMenu; }

protected:
    LevelSelectLayer();

    LevelSelectContent* mContent = nullptr; // children of the layer
    int32_t mCurPage = 0;
    int32_t mPageCount = 0;
    engine::Menu* mPrePageMenu = nullptr;
    engine::Menu* mNextPageMenu = nullptr;
};
