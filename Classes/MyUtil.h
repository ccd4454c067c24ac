// Static helpers shared by the whole game: the checked value store, localized
// picture names, hit tests, the on-screen test and frame animations.
#pragma once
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
