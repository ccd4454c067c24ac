#include "HostBridge.h"

#include <algorithm>
#include <atomic>
#include <limits>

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

// Grants handed over by the host and not yet applied. The host's thread only
// adds to the count (and, for the first grant of a burst, hands one task to
// the main thread); the game applies every pending grant at once.
std::atomic<int64_t> gPendingGrants{0};
// The scene manager (its instance number) holding the task that will apply
// them, 0 when none does. One that ended before running it holds nothing.
std::atomic<uint64_t> gApplyHandedTo{0};

// Up to this many grants applied together are logged one line each, as
// single calls are; a bigger burst is said in one line ("i am called. (N
// grants at once)"): a storm's thousands of lines would stall its frame.
constexpr int64_t kGrantsLoggedOneByOne = 16;

// GOLD_NUM += count grants, held at 2147483647, and one flush for them all.
void applyGrants(int64_t count) {
    if (count <= 0) return;
    gGrantsApplied += count;
    if (count > kGrantsLoggedOneByOne) engine::log("i am called. (%lld grants at once)", static_cast<long long>(count));
    else for (int64_t i = 0; i < count; ++i) engine::log("i am called.");
    const int64_t sum = static_cast<int64_t>(MyUtil::getInt(SavedKeys::GOLD_NUM, 0)) +
                        std::min<int64_t>(count, std::numeric_limits<int32_t>::max()) * kGoldGrant;
    // A grant never wraps the balance into the negative: it stops at the top.
    const int32_t gold = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    MyUtil::setInt(SavedKeys::GOLD_NUM, gold);
    engine::store().setInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, 1);
    engine::store().flush();
}

} // namespace

int64_t goldGrantsApplied() { return gGrantsApplied; }

void addGoldNow() { applyGrants(1); }

void applyPendingGoldGrants() {
    // Cleared first: a grant counted after the exchange below hands over a new task.
    gApplyHandedTo.store(0);
    applyGrants(gPendingGrants.exchange(0));
}

void requestGoldGrant() {
    gPendingGrants.fetch_add(1);
    // Before the game has its store the count waits for the start-up, which
    // installs the store first and then takes the count: a grant counted
    // before that is seen by one or the other.
    if (!engine::Platform::installed()) return;
    engine::SceneManager& scenes = engine::sceneManager();
    if (gApplyHandedTo.exchange(scenes.instance()) != scenes.instance())
        scenes.runOnMainThreadOrInBackground([] { applyPendingGoldGrants(); });
}

void applyEarlyGoldGrants() {
    // A task handed to an earlier game that ended before running it is gone
    // with that game: whatever is still counted is applied here.
    applyPendingGoldGrants();
}
