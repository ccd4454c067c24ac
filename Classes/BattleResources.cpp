#include "BattleResources.h"

#include <initializer_list>
#include <string>

#include "HeliRes.h"
#include "engine/FrameCache.h"
#include "engine/Platform.h"

namespace {

// The rectangle every frame of a group is cut to: (0, 0) and the measure
// image's size.
engine::Rect measure(const std::string& file) {
    engine::Texture* texture = engine::textureCache().texture(file);
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

// Registers the picture `file` as the frame `file`, cut to `rect`.
void addFrame(const std::string& file, engine::Rect rect) {
    engine::Texture* texture = engine::textureCache().texture(file);
    engine::frameCache().addFrame(file, engine::SpriteFrame::create(texture, rect, file).get());
}

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n) + ".png"; }

// prefix1.png .. prefixLast.png, cut to `rect`.
void addNumbered(const char* prefix, int last, engine::Rect rect) {
    for (int n = 1; n <= last; ++n) addFrame(numbered(prefix, n), rect);
}

// A numbered group measured by its own first picture.
void addNumberedGroup(const char* prefix, int last) {
    addNumbered(prefix, last, measure(numbered(prefix, 1)));
}

// A group named one by one, measured by its first name.
void addGroup(std::initializer_list<const char*> names) {
    const engine::Rect rect = measure(*names.begin());
    for (const char* name : names) addFrame(name, rect);
}

} // namespace

void BattleResources::loadMissleRes() {
    addGroup({"bullet_gray_1.png", "bullet_gray_2.png"});
    addGroup({"bullet_pink_1.png", "bullet_pink_2.png"});
    addGroup({"red_missle111.png", "red_missle112.png", "red_missle113.png", "red_missle114.png"});
    addGroup({"blue_missle1.png", "blue_missle2.png", "blue_missle3.png", "blue_missle4.png"});
}

void BattleResources::loadCrashRes() {
    addNumberedGroup("man_die", 11);
    addNumberedGroup("bullet_boom_0", 6);
}

void BattleResources::loadHeliRes() {
    for (const _heliRes& set : heliResTable) {
        const engine::Rect rect = measure(set.frames[0]);
        for (int i = 0; set.frames[i][0] != '\0'; ++i) addFrame(set.frames[i], rect);
    }
    addNumberedGroup("shield", 8);
    addNumberedGroup("bf2", 4);
    addNumberedGroup("bf3", 3);
    addNumberedGroup("bbf9", 4);
    addNumberedGroup("bbf10", 4);
    addNumberedGroup("bbf11", 4);
    addGroup({"bbbf11.png", "bbbf12.png", "bbbf13.png", "bbbf14.png"});
    addGroup({"bbbf31.png", "bbbf32.png"});
    addGroup({"bbbf21.png", "bbbf22.png", "bbbf23.png"});
    addGroup({"bbbf71.png", "bbbf72.png", "bbbf73.png"});
    addGroup({"bbf51.png", "bbf52.png", "bbf53.png", "bbf54.png"});
}

void BattleResources::loadTokenRes() {
    addNumberedGroup("bullet_missle", 8);
    // The three gold kinds share the rectangle of the first one.
    const engine::Rect gold = measure("gold_token11.png");
    addNumbered("gold_token1", 8, gold);
    addNumbered("gold_token2", 8, gold);
    addNumbered("gold_token3", 8, gold);
    addNumberedGroup("life_token", 8);
}
