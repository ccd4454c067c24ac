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

float LevelSelectContent::tileScaleFor(float tileHeight, float k, float rowPitch) {
    // Deliberate: the buttons grow with the width, the rows with the height,
    // so on a screen wide for its height (about 1.95:1 with 96-point tiles)
    // one row's buttons would reach into the next. From that shape on they
    // keep the size at which the rows just meet; the grid's points stay.
    if (tileHeight * k > rowPitch) return rowPitch / tileHeight;
    return k;
}

void LevelSelectContent::initAllLevels(int page) {
    removeAllChildren();
    auto menu = engine::Menu::create();
    mLevelMenu = menu.get();
    addChild(menu.get());

    const float W = GameUtils::getVisibleWidth(), H = GameUtils::getVisibleHeight();
    const float k = W / 791;       // button scale
    const float d = k * 113;       // column pitch
    const float b = H / 565 * 134; // row pitch
    // Whole points, truncated toward zero, as every step below. The start is
    // worked out in double, the steps in float: at some widths the pitch lies
    // next to a whole number and the precision decides the truncation.
    const int x0 = static_cast<int>(W * 0.5 - d * 1.5);
    int y = static_cast<int>(H * 0.5 + b);
    int x = x0;
    float tileScale = k;

    const int first = page * kLevelsPerPage;
    for (int i = first; i < first + kLevelsPerPage; ++i) {
        if (i >= kLevelCount) continue;
        if (i != first && i % kColumns == 0) {
            x = x0;
            y = static_cast<int>(y - b);
        }
        auto item = LevelSelectItem::create(i + 1);
        if (i == first) tileScale = tileScaleFor(item->getContentSize().height, k, b);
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
