#include "WebHost.h"

#include <emscripten.h>

#include "engine/JavaBridge.h"

namespace web {

namespace {

constexpr const char* kHostClass = "org/lumora/cpp/AppActivity";

EM_JS(void, rf_host_call, (const char* method, int a, int b, int c, int d), {
    var host = Module.rfHost;
    var name = UTF8ToString(method);
    if (host && host[name]) host[name](a, b, c, d);
});

} // namespace

void attachPageHost(engine::RegistryJavaBridge& bridge) {
    using Args = const std::vector<int32_t>&;
    bridge.registerMethod(kHostClass, "showRank", "(IIII)V", [](Args a) {
        if (a.size() == 4) rf_host_call("showRank", a[0], a[1], a[2], a[3]);
    });
    for (const char* name : {"showAds2", "hideAds2", "shareGame", "rateGame", "hideProduct", "showProduct"})
        bridge.registerMethod(kHostClass, name, "()V", [name](Args) { rf_host_call(name, 0, 0, 0, 0); });
}

} // namespace web
