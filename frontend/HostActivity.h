// A front-end's stand-in for the game's Android host activity
// (kHostActivityClass, "org/lumora/cpp/AppActivity"): the seven static methods
// the game calls (HostBridge.h), answered by whatever the front-end shows.
// The desktop draws its panels over the window; the browser hands each call
// to the page. Registering them on the engine's Java bridge is the same for
// every front-end, so it is done here once.
#pragma once
#include <cstdint>

namespace engine { class RegistryJavaBridge; }

namespace frontend {

class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void showRank(int best, int total, int gold, int level) = 0;
    virtual void showAds2() = 0;
    virtual void hideAds2() = 0;
    virtual void shareGame() = 0;
    virtual void rateGame() = 0;
    virtual void hideProduct() = 0;
    virtual void showProduct() = 0;
};

// Registers all seven methods with their signatures; `host` must outlive the
// registration (or be detached first). A showRank with other than four
// figures is answered and ignored.
void attachHostActivity(engine::RegistryJavaBridge& bridge, HostActivity& host);
void detachHostActivity(engine::RegistryJavaBridge& bridge);

} // namespace frontend
