/*
 * Puts the page's single game together and starts its loop. The settings come first because the
 * language is drawn from them, then the asset check, the platform that takes over the sound and
 * the Java bridge, the game, and last the session that refers to these. A failure returns false
 * with a message before the game is started.
 */
#include "Page.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "GameApp.h"
#include "HostBridge.h"
#include "MasterVolume.h"
#include "Startup.h"
#include "WebAudio.h"
#include "WebHost.h"
#include "WorldShape.h"
#include "engine/RegistryJavaBridge.h"

namespace web {

namespace {

// "zh" for any Chinese browser, else the first two letters of its language.
EM_JS(char*, rf_page_language, (), {
    var lang = (navigator.language || "en").toLowerCase();
    var code = lang.indexOf("zh") === 0 ? "zh" : lang.slice(0, 2);
    if (!/^[a-z][a-z]$/.test(code)) code = "en";
    var size = lengthBytesUTF8(code) + 1, out = _malloc(size);
    stringToUTF8(code, out, size);
    return out;
});

// A seed from the page's address (?seed=N) for repeatable runs, else the clock.
EM_JS(double, rf_page_seed, (), {
    var m = /[?&]seed=([0-9]+)/.exec(location.search);
    return m ? Number(m[1]) : Date.now();
});

EM_JS(double, rf_page_viewport_width, (), { return window.innerWidth || 1136; });
EM_JS(double, rf_page_viewport_height, (), { return window.innerHeight || 640; });

} // namespace

void viewportSize(double& width, double& height) {
    width = rf_page_viewport_width();
    height = rf_page_viewport_height();
}

// Built on the first call. Members are destroyed in reverse order, so the session goes before the
// game, the platform and the settings it refers to.
Page& page() {
    static Page thePage;
    return thePage;
}

bool startPage(const std::string& storePath, std::string& error) {
    engine::PlatformOptions options;
    options.storePath = storePath;
    Page& p = page();
    p.settings = std::make_unique<WebSettings>();
    char* lang = rf_page_language();
    const std::string browserLanguage = lang;
    // The script allocated this text with _malloc, so it is freed here once copied.
    std::free(lang);
    options.language = p.settings->values().languageOr(browserLanguage);
    options.visibleSize = frontend::worldForScreen(rf_page_viewport_width(), rf_page_viewport_height());
    options.seed = static_cast<uint64_t>(rf_page_seed());
    options.assetRoot = "/assets"; // where the packaged tree is mounted
    if (frontend::checkAssetTree(options.assetRoot) != 0) {
        error = "no asset tree at " + options.assetRoot;
        return false;
    }

    auto audio = std::make_unique<engine::web::WebAudio>();
    // Ownership moves into the platform below; this plain pointer is kept for warmUp.
    engine::web::WebAudio* sound = audio.get();
    auto bridge = std::make_unique<engine::RegistryJavaBridge>();
    web::attachPageHost(*bridge);
    p.platform = std::make_unique<engine::Platform>(options, std::move(audio), std::move(bridge));
    if (!p.platform->store().loadProblem().empty())
        std::fprintf(stderr, "%s\n", p.platform->store().loadProblem().c_str());
    // Earlier versions kept the volume in the game's store.
    frontend::MasterVolume::takeFromOldStore(p.platform->store(), *p.settings);
    p.app = std::make_unique<GameApp>();
    // The host's grant, as the game takes it from any thread.
    p.hooks.grantGold = [] { requestGoldGrant(); };
    p.session = std::make_unique<web::WebSession>(*p.platform, *p.app, p.hooks, *p.settings);
    // The session began with the platform's language, which may be the player's choice; the
    // browser's own is the fallback when no choice is set.
    p.session->setBrowserLanguage(browserLanguage);
    if (!p.session->open(error)) return false;
    (void)p.app->surfaceAttributes();
    p.app->startUp();
    // Only registers the frame callback and returns, so the sound is warmed up before the first
    // frame.
    p.session->run();
    sound->warmUp();
    return true;
}

} // namespace web
