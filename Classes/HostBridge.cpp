#include "HostBridge.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "MyUtil.h"
#include "SavedKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"

const char* const kHostActivityClass = "org/lumora/cpp/AppActivity";

const std::vector<std::pair<std::string, std::string>>& hostActivityMethods() {
    static const std::vector<std::pair<std::string, std::string>> methods = {
        {"showRank", "(IIII)V"}, {"showAds2", "()V"},    {"hideAds2", "()V"},
        {"shareGame", "()V"},    {"rateGame", "()V"},    {"hideProduct", "()V"},
        {"showProduct", "()V"},
    };
    return methods;
}

namespace {

// Looks the method up and logs the outcome; true when it may be called.
bool findHostMethod(engine::StaticMethodInfo& info, const char* name, const char* signature) {
    if (!engine::javaBridge().getStaticMethodInfo(info, kHostActivityClass, name, signature)) {
        engine::log("function %s was not found", name);
        return false;
    }
    engine::log("%s function", name);
    if (info.methodId == nullptr) {
        engine::log("function %s was not called", name);
        return false;
    }
    return true;
}

void callNoArguments(const char* name) {
    engine::StaticMethodInfo info;
    if (!findHostMethod(info, name, "()V")) return;
    engine::javaBridge().callStaticVoid(info);
    engine::log("function %s() was called", name);
}

} // namespace

void showRank(int32_t best, int32_t total, int32_t gold, int32_t level) {
    engine::StaticMethodInfo info;
    if (!findHostMethod(info, "showRank", "(IIII)V")) return;
    engine::javaBridge().callStaticVoid(info, best, total, gold, level);
    engine::log("function showRank() was called");
}

void showAds2() { callNoArguments("showAds2"); }
void hideAds2() { callNoArguments("hideAds2"); }
void shareGame() { callNoArguments("shareGame"); }
void rateGame() { callNoArguments("rateGame"); }
void hideProduct() { callNoArguments("hideProduct"); }
void showProduct() { callNoArguments("showProduct"); }

namespace {
int64_t gGrantsApplied = 0; // main thread, or under its lock
} // namespace

int64_t goldGrantsApplied() { return gGrantsApplied; }

void addGoldNow() {
    ++gGrantsApplied;
    engine::log("i am called.");
    const int64_t sum = static_cast<int64_t>(MyUtil::getInt(SavedKeys::GOLD_NUM, 0)) + kGoldGrant;
    // A grant never wraps the balance into the negative: it stops at the top.
    const int32_t gold = static_cast<int32_t>(
        std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    MyUtil::setInt(SavedKeys::GOLD_NUM, gold);
    engine::store().setInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, 1);
    engine::store().flush();
}

namespace {

// Grants that came before the game had its store (a host may call before its
// first surface starts the game); the start-up applies them.
std::mutex gEarlyGrantLock;
int gEarlyGrants = 0;

} // namespace

void requestGoldGrant() {
    {
        std::lock_guard<std::mutex> hold(gEarlyGrantLock);
        if (!engine::Platform::installed()) {
            ++gEarlyGrants;
            return;
        }
    }
    engine::sceneManager().runOnMainThreadOrNow([] { addGoldNow(); });
}

void applyEarlyGoldGrants() {
    int grants = 0;
    {
        std::lock_guard<std::mutex> hold(gEarlyGrantLock);
        grants = gEarlyGrants;
        gEarlyGrants = 0;
    }
    for (int i = 0; i < grants; ++i) addGoldNow();
}
