// Everything the game says to its host activity, and the host's gold grant.
//
// The seven outgoing calls are static methods of the host class; each looks
// its method up through the engine's Java bridge and logs what happened
// ("... was not found", "... function", "... was not called", "... was called").
// A host without the method only costs the log line.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Leaderboard: best score, total score, gold and the displayed level.
void showRank(int32_t best, int32_t total, int32_t gold, int32_t level);
void showAds2();    // advertising banner on
void hideAds2();    // advertising banner off
void shareGame();
void rateGame();
void hideProduct(); // the product panel shown beside the store
void showProduct();

// Crystals per host grant, whatever the host offered.
constexpr int32_t kGoldGrant = 1000000;

// One grant, on the main thread: GOLD_NUM += kGoldGrant (held at 2147483647
// rather than wrapping), the store's refresh flag raised, flushed.
void addGoldNow();
// Thread-safe entry for the host (JNI), the runner and the desktop; it never
// waits for the game: it counts the grant (an atomic counter) and, for the
// first grant of a burst, hands applyPendingGoldGrants to the main thread
// (SceneManager::runOnMainThreadOrInBackground). While the game runs, that
// is the next frame, so its read-add-write of GOLD_NUM never interleaves
// with a purchase, an upgrade or the end of a battle; while no frame will
// come (the background, or before the first frame) the scene manager's
// worker applies it under the main thread's lock; a stop (the host's pause)
// applies what is pending before it returns. Before the game has a store at
// all, the grants are kept for applyEarlyGoldGrants.
void requestGoldGrant();
// Every grant counted so far, applied at once with one flush (main thread);
// "i am called." once per grant, or one line for a burst of more than 16.
void applyPendingGoldGrants();
// The grants kept from before the game had a store, applied (start-up).
void applyEarlyGoldGrants();
// Grants applied so far in this process (read on the main thread): a battle
// adds those that came while it ran to the gold it writes at its end, which
// would otherwise overwrite them with the gold it read at its start.
int64_t goldGrantsApplied();

// The host class and its methods (name, JNI signature), as the game calls them.
extern const char* const kHostActivityClass;
const std::vector<std::pair<std::string, std::string>>& hostActivityMethods();
