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
