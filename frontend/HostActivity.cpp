/*
 * Connects a bridge's static methods to a HostActivity object and removes them again, the
 * arguments passing through as a list of integers.
 */
#include "HostActivity.h"

#include <utility>
#include <vector>

#include "HostBridge.h"
#include "engine/RegistryJavaBridge.h"

namespace frontend {

void attachHostActivity(engine::RegistryJavaBridge& bridge, HostActivity& host) {
    using Args = const std::vector<int32_t>&;
    bridge.registerMethod(kHostActivityClass, "showRank", "(IIII)V", [&host](Args a) {
        if (a.size() == 4) host.showRank(a[0], a[1], a[2], a[3]);
    });
    // These six take no arguments and return nothing, so one table of member pointers and one
    // signature serve them all.
    const std::pair<const char*, void (HostActivity::*)()> plain[] = {
        {"showAds2", &HostActivity::showAds2},       {"hideAds2", &HostActivity::hideAds2},
        {"shareGame", &HostActivity::shareGame},     {"rateGame", &HostActivity::rateGame},
        {"hideProduct", &HostActivity::hideProduct}, {"showProduct", &HostActivity::showProduct},
    };
    for (const auto& [name, method] : plain)
        bridge.registerMethod(kHostActivityClass, name, "()V", [&host, method = method](Args) { (host.*method)(); });
}

void detachHostActivity(engine::RegistryJavaBridge& bridge) {
    // Removal goes by the shared method list, so its names and signatures must match those
    // registered above, or a callback with a dangling host would remain.
    for (const auto& [name, signature] : hostActivityMethods())
        bridge.unregisterMethod(kHostActivityClass, name, signature);
}

} // namespace frontend
