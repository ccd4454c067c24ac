#include "WebHost.h"

#include <emscripten.h>

#include "HostActivity.h"

namespace web {

namespace {

EM_JS(void, rf_host_call, (const char* method, int a, int b, int c, int d), {
    var host = Module.rfHost;
    var name = UTF8ToString(method);
    if (host && host[name]) host[name](a, b, c, d);
});

// Every call goes to the page's host of the same name.
class PageHost final : public frontend::HostActivity {
public:
    void showRank(int best, int total, int gold, int level) override {
        rf_host_call("showRank", best, total, gold, level);
    }
    void showAds2() override { rf_host_call("showAds2", 0, 0, 0, 0); }
    void hideAds2() override { rf_host_call("hideAds2", 0, 0, 0, 0); }
    void shareGame() override { rf_host_call("shareGame", 0, 0, 0, 0); }
    void rateGame() override { rf_host_call("rateGame", 0, 0, 0, 0); }
    void hideProduct() override { rf_host_call("hideProduct", 0, 0, 0, 0); }
    void showProduct() override { rf_host_call("showProduct", 0, 0, 0, 0); }
};

} // namespace

void attachPageHost(engine::RegistryJavaBridge& bridge) {
    static PageHost host; // the page lives as long as the program
    frontend::attachHostActivity(bridge, host);
}

} // namespace web
