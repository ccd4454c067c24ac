#include "MyUtil.h"

#include <cmath>
#include <cstdio>

#include "SavedKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"

// ---------------------------------------------------------------------------
// Saved format of a checked value (part of every player's saved progress).
//
// A checked value v under key K is two store entries: the integer v under K
// and the text calChecksum(v, K) under K + "_checksum". The text is
//
//     "rf_<N1>_hl_<N2>_kx_<N3>"      (each Ni a signed decimal number)
//
// with S = the sum of K's bytes taken as signed 8-bit numbers, and
//
//     N1 = 40503   * v + S + 1013
//     N2 = 69069   * v + S + 7717
//     N3 = 1103515 * v + S + 31337
//
// in 32-bit arithmetic that wraps. These multipliers, addends and tags must
// never change: a different choice fails every stored checksum and resets
// every checked value a player has to its default. CheckedStoreTest pins them
// on known texts.
// ---------------------------------------------------------------------------
namespace {

struct ChecksumTerm {
    const char* tag;
    int32_t multiplier;
    int32_t addend;
};
constexpr ChecksumTerm kChecksumTerms[3] = {
    {"rf", 40503, 1013},
    {"hl", 69069, 7717},
    {"kx", 1103515, 31337},
};

int32_t checksumTerm(const ChecksumTerm& t, int32_t v, int32_t keySum) {
    const uint32_t n = static_cast<uint32_t>(t.multiplier) * static_cast<uint32_t>(v) +
                       static_cast<uint32_t>(keySum) + static_cast<uint32_t>(t.addend);
    return static_cast<int32_t>(n);
}

std::string checksumKey(const std::string& key) { return key + SavedKeys::CHECKSUM_SUFFIX; }

// Distance between two centres, truncated toward zero to whole points; kept
// in float so a far-off sprite cannot overflow an integer.
float wholeDistance(float from, float to) { return std::fabs(std::trunc(to - from)); }

bool withinReach(engine::Node* a, engine::Node* b, float reachX, float reachY) {
    if (!(wholeDistance(a->getPositionY(), b->getPositionY()) < reachY)) return false;
    return wholeDistance(a->getPositionX(), b->getPositionX()) < reachX;
}

engine::RefPtr<engine::PlayFrames> makeAnimation(const MyUtil::FrameList& frames, float delay) {
    return engine::PlayFrames::create(engine::FrameAnimation::create(frames, delay).get());
}

} // namespace

// --- Checked value store ----------------------------------------------------

std::string MyUtil::calChecksum(int32_t v, const std::string& key) {
    uint32_t sum = 0;
    for (char c : key) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    const int32_t keySum = static_cast<int32_t>(sum);
    char buffer[1024] = {};
    std::snprintf(buffer, sizeof buffer, "%s_%d_%s_%d_%s_%d", kChecksumTerms[0].tag,
                  checksumTerm(kChecksumTerms[0], v, keySum), kChecksumTerms[1].tag,
                  checksumTerm(kChecksumTerms[1], v, keySum), kChecksumTerms[2].tag,
                  checksumTerm(kChecksumTerms[2], v, keySum));
    return buffer;
}

void MyUtil::setInt(const std::string& key, int32_t v) {
    engine::KeyValueStore& store = engine::store();
    store.setInt(key, v);
    store.setText(checksumKey(key), calChecksum(v, key));
}

int32_t MyUtil::getInt(const std::string& key, int32_t def) {
    engine::KeyValueStore& store = engine::store();
    const int32_t value = store.getInt(key);
    const std::string stored = store.getText(checksumKey(key));
    if (stored == calChecksum(value, key)) return value;
    engine::log("checksum      %s", stored.c_str());
    engine::log("checksum verify failed.");
    setInt(key, def);
    store.flush();
    return def;
}

std::string MyUtil::getLocalizedImage(const std::string& base) {
    const std::string name = base + (engine::deviceLanguage() == "zh" ? "_cn.png" : "_en.png");
    engine::log("ssssssss========:%s", name.c_str());
    return name;
}

// --- Hit tests ----------------------------------------------------------------

bool MyUtil::hit(engine::Node* a, engine::Node* b, float scale, float insetX, float insetY) {
    return hit(a, b, scale, scale, insetX, insetY);
}

bool MyUtil::hit(engine::Node* a, engine::Node* b, float scaleA, float scaleB, float insetX,
                 float insetY) {
    const engine::Size sa = a->getContentSize();
    const engine::Size sb = b->getContentSize();
    const float reachY = sa.height * scaleA / 2 + sb.height * scaleB / 2 - insetY;
    const float reachX = sa.width * scaleA / 2 + sb.width * scaleB / 2 - insetX;
    return withinReach(a, b, reachX, reachY);
}

bool MyUtil::hit(engine::Node* a, engine::Node* b, float reachX, float reachY) {
    return withinReach(a, b, reachX, reachY);
}

bool MyUtil::inScreen(const engine::Node* s, engine::Size area) {
    // The margin is the whole scaled size: a sprite stays "on screen" until its
    // centre is one full width (height) past an edge.
    const double x = std::trunc(s->getPositionX());
    const double y = std::trunc(s->getPositionY());
    const double w = std::trunc(s->getContentSize().width * s->getScaleX());
    const double h = std::trunc(s->getContentSize().height * s->getScaleY());
    if (x + w < 0) return false;
    if (static_cast<float>(x - w) > area.width) return false;
    if (y + h < 0) return false;
    if (static_cast<float>(y - h) > area.height) return false;
    return true;
}

// --- Frame animations -----------------------------------------------------------

void MyUtil::playAnim(engine::Sprite* s, const FrameList& frames, float delay, bool loop,
                      engine::Action* first, engine::Action* second) {
    if (loop) {
        s->loopFrames(frames, delay);
        return;
    }
    engine::RefPtr<engine::PlayFrames> once = makeAnimation(frames, delay);
    s->runAction(engine::Sequence::create({once.get(), first, second}).get());
}

void MyUtil::playAnimDoReverse(engine::Sprite* s, const FrameList& frames, float delay, bool loop,
                               engine::Action* first, engine::Action* second) {
    if (!loop) {
        playAnim(s, frames, delay, loop, first, second);
        return;
    }
    engine::RefPtr<engine::PlayFrames> forward = makeAnimation(frames, delay);
    engine::RefPtr<engine::Action> backward = forward->reversed();
    engine::RefPtr<engine::Sequence> pingPong =
        engine::Sequence::create({forward.get(), backward.get()});
    s->runAction(engine::RepeatForever::create(pingPong.get()).get());
}
