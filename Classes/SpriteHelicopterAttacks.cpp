// The three special attacks of SpriteHelicopter. All of them launch piercing
// missiles through addMissle with the attack's own power and never touch the
// missile payload.
#include <initializer_list>
#include <iterator>

#include "SpriteHelicopter.h"
#include "engine/FrameCache.h"
#include "engine/Platform.h"

namespace {

// The named frames of the cache, in order; null and missing names are left out.
template <class Names>
MyUtil::FrameList cachedFrames(const Names& names) {
    MyUtil::FrameList frames;
    frames.reserve(std::size(names));
    for (const char* name : names)
        if (name != nullptr)
            if (engine::SpriteFrame* f = engine::frameCache().frame(name)) frames.emplace_back(f);
    return frames;
}
MyUtil::FrameList cachedFrames(std::initializer_list<const char*> names) {
    return cachedFrames<std::initializer_list<const char*>>(names);
}

// Spacing of an attack: the scaled height of a named frame times `factor`.
float spacingOf(const char* frameName, float scale, double factor) {
    engine::SpriteFrame* f = engine::frameCache().frame(frameName);
    const double height = f ? f->rect().size.height : 0.0;
    return static_cast<float>(height * scale * factor);
}

struct BossLook {
    const char* frames[4]; // unused entries stay null
    const char* spacingFrame;
};

// The boss's seven looks of special attack 1, by boss number mod 7.
const BossLook& bossLook(int bossNumber) {
    static const BossLook looks[7] = {
        {{"bbf101.png", "bbf102.png", "bbf103.png", "bbf104.png"}, "bbf101.png"},
        {{"bbbf11.png", "bbbf12.png", "bbbf13.png", "bbbf14.png"}, "bbbf11.png"},
        {{"bbbf31.png", "bbbf32.png"}, "bbbf31.png"},
        {{"bbbf21.png", "bbbf22.png", "bbbf23.png"}, "bbbf21.png"},
        {{"bbbf71.png", "bbbf72.png", "bbbf73.png"}, "bbbf71.png"},
        {{"bbf51.png", "bbf52.png", "bbf53.png", "bbf54.png"}, "bbf51.png"},
        {{"bbf111.png", "bbf112.png", "bbf113.png", "bbf114.png"}, "bbf111.png"},
    };
    int k = bossNumber % 7;
    if (k < 0) k += 7; // a negative boss number still picks one of the seven
    return looks[k];
}

} // namespace

void SpriteHelicopter::bigFire() {
    engine::audio().playEffect("skill1.mp3");
    const float x = getPositionX();
    const float y0 = volleyCentreY();
    const float s = getScale();

    if (mMoveType == 0) {
        const MyUtil::FrameList frames = cachedFrames({"bf31.png", "bf32.png", "bf33.png"});
        const float d = spacingOf("bf33.png", s, 1.2);
        SpriteMissle* slots[7] = {};
        fillReuseSlots(slots, 7);
        for (int i = 0; i < 7; ++i)
            addMissle(slots[i], frames, x, y0 + static_cast<float>(3 - i) * d, mBigFirePower,
                      false, true);
        return;
    }

    // Boss missiles fly left: the middle one leads, the outer two trail by d/2.
    const BossLook& look = bossLook(mBossNumber);
    const MyUtil::FrameList frames = cachedFrames(look.frames);
    const float d = spacingOf(look.spacingFrame, s, 1.1);
    SpriteMissle* slots[3] = {};
    fillReuseSlots(slots, 3);
    addMissle(slots[0], frames, x + d / 2, y0 + d, mBigFirePower, false, true);
    addMissle(slots[1], frames, x, y0, mBigFirePower, false, true);
    addMissle(slots[2], frames, x + d / 2, y0 - d, mBigFirePower, false, true);
}

void SpriteHelicopter::bigFire2() {
    engine::audio().playEffect("skill2.mp3");
    // Only the player has this attack; anyone else gets no frames and so
    // launches nothing.
    const MyUtil::FrameList frames =
        mMoveType == 0 ? cachedFrames({"bf21.png", "bf22.png", "bf23.png", "bf24.png"})
                       : MyUtil::FrameList{};
    SpriteMissle* slot[1] = {};
    fillReuseSlots(slot, 1);
    addMissle(slot[0], frames, getPositionX(), volleyCentreY(), mBigFire2Power, false, true);
}

void SpriteHelicopter::bigFire3() {
    engine::audio().playEffect("skill2.mp3");
    const MyUtil::FrameList frames =
        mMoveType == 0 ? cachedFrames({"bbf91.png", "bbf92.png", "bbf93.png", "bbf94.png"})
                       : MyUtil::FrameList{};
    const float x = getPositionX();
    const float y0 = volleyCentreY();
    const float d = spacingOf("bbf91.png", getScale(), 1.3);
    // The player's missiles fly right: the middle one leads.
    SpriteMissle* slots[3] = {};
    fillReuseSlots(slots, 3);
    addMissle(slots[0], frames, x - d / 2, y0 + d, mBigFire3Power, false, true);
    addMissle(slots[1], frames, x, y0, mBigFire3Power, false, true);
    addMissle(slots[2], frames, x - d / 2, y0 - d, mBigFire3Power, false, true);
}
