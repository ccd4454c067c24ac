// Static helpers shared by the whole game: the checked value store, localized
// picture names, hit tests, the on-screen test and frame animations.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class MyUtil {
public:
    using FrameList = std::vector<engine::RefPtr<engine::SpriteFrame>>;

    // --- Checked value store ----------------------------------------------
    // The value goes under `key`, its checksum text under key + "_checksum".
    // setInt does not flush; callers flush after a group of writes.
    static void setInt(const std::string& key, int32_t v);
    // The stored value when its checksum matches; otherwise logs, writes `def`
    // back with a fresh checksum, flushes and returns `def`.
    static int32_t getInt(const std::string& key, int32_t def);
    // The checksum text of (v, key); part of the saved format (see MyUtil.cpp).
    static std::string calChecksum(int32_t v, const std::string& key);
    // base + "_cn.png" on a Chinese device, base + "_en.png" on any other.
    static std::string getLocalizedImage(const std::string& base);

    // --- Hit tests ---------------------------------------------------------
    // Centre distances are truncated toward zero to whole points, then compared
    // strictly against the reaches; y first, then x.
    // Both boxes scaled by `scale`, shrunk by the insets.
    static bool hit(engine::Node* a, engine::Node* b, float scale, float insetX, float insetY);
    // a scaled by scaleA, b by scaleB.
    static bool hit(engine::Node* a, engine::Node* b, float scaleA, float scaleB, float insetX,
                    float insetY);
    // Centres closer than the reaches.
    static bool hit(engine::Node* a, engine::Node* b, float reachX, float reachY);
    // At least partly inside (0,0)..area, with a margin of one whole scaled size.
    static bool inScreen(const engine::Node* s, engine::Size area);

    // --- Frame animations ---------------------------------------------------
    // Plays `frames` once with `delay` seconds per frame; looped forever when
    // `loop` (then first/second are ignored), else followed by first, then second.
    static void playAnim(engine::Sprite* s, const FrameList& frames, float delay, bool loop,
                         engine::Action* first = nullptr, engine::Action* second = nullptr);
    // As playAnim, but a loop goes forward and back again (ping-pong).
    static void playAnimDoReverse(engine::Sprite* s, const FrameList& frames, float delay,
                                  bool loop, engine::Action* first = nullptr,
                                  engine::Action* second = nullptr);
};

// The hit tests and the on-screen test run for every pair a battle frame
// looks at, so they are defined here, where the callers can inline them.
namespace myutil_detail {
// Distance between two centres, truncated toward zero to whole points; kept
// in float so a far-off sprite cannot overflow an integer.
inline float wholeDistance(float from, float to) { return std::fabs(std::trunc(to - from)); }
} // namespace myutil_detail

inline bool MyUtil::hit(engine::Node* a, engine::Node* b, float reachX, float reachY) {
    if (!(myutil_detail::wholeDistance(a->getPositionY(), b->getPositionY()) < reachY)) return false;
    return myutil_detail::wholeDistance(a->getPositionX(), b->getPositionX()) < reachX;
}

inline bool MyUtil::hit(engine::Node* a, engine::Node* b, float scaleA, float scaleB, float insetX,
                        float insetY) {
    const engine::Size sa = a->getContentSize();
    const engine::Size sb = b->getContentSize();
    const float reachY = sa.height * scaleA / 2 + sb.height * scaleB / 2 - insetY;
    const float reachX = sa.width * scaleA / 2 + sb.width * scaleB / 2 - insetX;
    return hit(a, b, reachX, reachY);
}

inline bool MyUtil::hit(engine::Node* a, engine::Node* b, float scale, float insetX, float insetY) {
    return hit(a, b, scale, scale, insetX, insetY);
}

inline bool MyUtil::inScreen(const engine::Node* s, engine::Size area) {
    // The margin is the whole scaled size: a sprite stays "on screen" until its
    // centre is one full width (height) past an edge.
    const float px = s->getPositionX();
    const float py = s->getPositionY();
    const float sw = s->getContentSize().width * s->getScaleX();
    const float sh = s->getContentSize().height * s->getScaleY();
    // Most sprites tested have their centre inside the area: one point in from
    // its edges, the whole-point truncations below cannot take it out, so the
    // answer is yes whatever the size, unless the size is negative.
    if (px >= 1 && px <= area.width - 1 && py >= 1 && py <= area.height - 1 && sw >= 0 && sh >= 0) return true;
    const double x = std::trunc(px);
    const double y = std::trunc(py);
    const double w = std::trunc(sw);
    const double h = std::trunc(sh);
    if (x + w < 0) return false;
    if (static_cast<float>(x - w) > area.width) return false;
    if (y + h < 0) return false;
    if (static_cast<float>(y - h) > area.height) return false;
    return true;
}

