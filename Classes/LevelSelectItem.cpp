/*
 * Turns a level number and the shared count of passed levels into a button. The constructor fixes
 * the state, create picks the sprites and the enabled flag from it, and a press passes the level
 * to GameUtils. The count must be set before create runs, since existing items do not follow it.
 */
#include "LevelSelectItem.h"

#include <cstdio>

#include "GameUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Platform.h"

int g_passLevelCount = 0;

LevelSelectItem::LevelSelectItem(int level) : mLevel(level), mType(LOCK_LEVEL) {
    // With 5 levels passed, next is 6: levels 1 to 5 are passed, 6 is open and 7 onwards stay
    // locked.
    const int next = g_passLevelCount + 1;
    if (level == next) mType = NOT_PASS_YET;
    else if (level < next) mType = ALREADY_PASS;
}

engine::RefPtr<LevelSelectItem> LevelSelectItem::create(int level) {
    engine::RefPtr<LevelSelectItem> item(new LevelSelectItem(level));
    auto normal = engine::Sprite::createWithFrameName(getFrameNameByType(item->mType));
    auto selected = engine::Sprite::createWithFrameName(getFrameNameByTypeForSelectedImage(item->mType));
    auto disabled = engine::Sprite::createWithFrameName(getFrameNameByType(item->mType));
    // The callback captures a raw pointer because a counted reference stored inside the item
    // itself would keep it alive forever.
    LevelSelectItem* self = item.get();
    if (!item->initWithSprites(normal.get(), selected.get(), disabled.get(),
                               [self](engine::MenuItem* sender) { self->selectCallBack(sender); }))
        return nullptr;
    item->setEnabled(item->mType != LOCK_LEVEL);
    item->extraInit();
    return item;
}

void LevelSelectItem::extraInit() {
    if (mType == LOCK_LEVEL) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", mLevel);
    const char* font = mType == ALREADY_PASS ? "fonts/blueLevel.fnt" : "fonts/whiteLevel.fnt";
    auto label = engine::BitmapFontLabel::create(text, font);
    const engine::Size size = getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label.get());
}

std::string LevelSelectItem::getFrameNameByType(const LevelItemType& type) {
    switch (type) {
    case ALREADY_PASS: return "alreadyPass.png";
    case NOT_PASS_YET: return "notPassYet.png";
    case LOCK_LEVEL: break;
    }
    // Reached for LOCK_LEVEL and for a value outside the enum.
    return "lockLevel.png";
}

std::string LevelSelectItem::getFrameNameByTypeForSelectedImage(const LevelItemType& type) {
    return type == ALREADY_PASS ? "notPassYet.png" : "alreadyPass.png";
}

void LevelSelectItem::selectCallBack(engine::MenuItem*) {
    if (mType == LOCK_LEVEL) return;
    engine::log("level item");
    GameUtils::startGameByLevel(mLevel);
}
