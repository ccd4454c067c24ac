#include "LevelSelectContent.h"

#include <algorithm>

#include "GameUtils.h"
#include "LevelSelectItem.h"
#include "SceneFactory.h"
#include "engine/Actions.h"

engine::RefPtr<LevelSelectContent> LevelSelectContent::create() {
    return SceneFactory::create(new LevelSelectContent());
}

bool LevelSelectContent::init() { return Layer::init(); }

void LevelSelectContent::initAllLevels(int page) {
    removeAllChildren();
    auto menu = engine::Menu::create();
    mLevelMenu = menu.get();
    addChild(menu.get());

    const float W = GameUtils::getVisibleWidth(), H = GameUtils::getVisibleHeight();
    const float k = W / 791;       // button scale
    // The buttons grow with the width, the rows with the height: wider than
    // 16:9 the buttons of one column would reach into each other, so there
    // they keep the size a 16:9 screen of that height gives them (the grid's
    // points do not move).
    const float tileScale = std::min(W, H * 16 / 9) / 791;
    const float d = k * 113;       // column pitch
    const float b = H / 565 * 134; // row pitch
    // Whole points, truncated toward zero, as every step below. The start is
    // worked out in double, the steps in float: at some widths the pitch lies
    // next to a whole number and the precision decides the truncation.
    const int x0 = static_cast<int>(W * 0.5 - d * 1.5);
    int y = static_cast<int>(H * 0.5 + b);
    int x = x0;

    const int first = page * kLevelsPerPage;
    for (int i = first; i < first + kLevelsPerPage; ++i) {
        if (i >= kLevelCount) continue;
        if (i != first && i % kColumns == 0) {
            x = x0;
            y = static_cast<int>(y - b);
        }
        auto item = LevelSelectItem::create(i + 1);
        item->setScale(tileScale);
        if (i == first) mGridLeft = static_cast<float>(x0) - item->getContentSize().width * tileScale / 2;
        mLevelMenu->addItem(item.get());
        item->setPosition(static_cast<float>(x), static_cast<float>(y));
        x = static_cast<int>(x + d);
    }

    mLevelMenu->setPosition(0, 0);
    mLevelMenu->setOpacity(0);
    mLevelMenu->runAction(engine::FadeIn(0.5f).get());
}
