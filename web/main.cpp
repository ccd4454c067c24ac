// Rotorfall in the browser. The page (index.html, rotorfall.js) loads this
// program and its packaged asset tree, then main() opens the save folder in
// the browser's storage; once it is read, the game starts on the canvas.
//
// For the page's tests a few functions are exported (see rotorfall.js):
// the pressable buttons of the screen and where they are, the frame count,
// the saved entries as the game sees them, and the host's gold grant.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BattleView.h"
#include "GameApp.h"
#include "HostBridge.h"
#include "ScreenButtons.h"
#include "Startup.h"
#include "WebAudio.h"
#include "WebHost.h"
#include "WebSession.h"
#include "WebStorage.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Platform.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kSaveFile = "/save/rotorfall-save.txt";

std::unique_ptr<engine::Platform> gPlatform;
std::unique_ptr<GameApp> gApp;
frontend::Hooks gHooks;
std::unique_ptr<web::WebSession> gSession;
std::string gAnswer; // the text handed back by the last query

void collectTexts(const engine::Node* node, std::string& out) {
    if (!node->isVisible()) return;
    if (const char* text = node->shownText()) {
        out += text;
        out += '\n';
    }
    for (const auto& child : node->getChildren()) collectTexts(child.get(), out);
}

EM_JS(void, rf_page_failed, (const char* why), {
    if (Module.rfFailed) Module.rfFailed(UTF8ToString(why));
});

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

void startGame() {
    engine::PlatformOptions options;
    options.storePath = kSaveFile;
    char* lang = rf_page_language();
    options.language = lang;
    std::free(lang);
    options.seed = static_cast<uint64_t>(rf_page_seed());
    options.assetRoot = "/assets"; // where the packaged tree is mounted
    if (frontend::checkAssetTree(options.assetRoot) != 0) {
        rf_page_failed(("no asset tree at " + options.assetRoot).c_str());
        return;
    }

    auto audio = std::make_unique<engine::web::WebAudio>();
    engine::web::WebAudio* sound = audio.get();
    auto bridge = std::make_unique<engine::RegistryJavaBridge>();
    web::attachPageHost(*bridge);
    gPlatform = std::make_unique<engine::Platform>(options, std::move(audio), std::move(bridge));
    if (!gPlatform->store().loadProblem().empty())
        std::fprintf(stderr, "%s\n", gPlatform->store().loadProblem().c_str());
    gApp = std::make_unique<GameApp>();
    // The host's grant, as the game takes it from any thread.
    gHooks.grantGold = [] { requestGoldGrant(); };
    gSession = std::make_unique<web::WebSession>(*gPlatform, *gApp, gHooks);
    std::string error;
    if (!gSession->open(error)) {
        rf_page_failed(error.c_str());
        return;
    }
    (void)gApp->surfaceAttributes();
    gApp->startUp();
    gSession->run();
    sound->warmUp();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rf_grant_gold() {
    if (gSession) gSession->requestGrant();
}

// "x y" in CSS pixels of the canvas, or "" when no pressable item shows it.
EMSCRIPTEN_KEEPALIVE const char* rf_button_at(const char* image) {
    float x = 0, y = 0;
    gAnswer.clear();
    if (gSession && gSession->buttonCentre(image, x, y)) gAnswer = std::to_string(x) + " " + std::to_string(y);
    return gAnswer.c_str();
}

// The pictures of the items a touch could press now, one per line.
EMSCRIPTEN_KEEPALIVE const char* rf_buttons() {
    gAnswer.clear();
    if (gPlatform)
        for (const frontend::ScreenButton& b : frontend::pressableButtons(gPlatform->scenes().runningScene()))
            gAnswer += b.image + "\n";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE double rf_frames() { return gSession ? static_cast<double>(gSession->frames()) : 0; }

// The store's entries in its file format, as the game holds them now.
EMSCRIPTEN_KEEPALIVE const char* rf_store_text() {
    gAnswer = gPlatform ? gPlatform->store().serialize() : std::string();
    return gAnswer.c_str();
}

// The texts on screen now, one per line.
EMSCRIPTEN_KEEPALIVE const char* rf_shown_texts() {
    gAnswer.clear();
    if (gPlatform && gPlatform->scenes().runningScene()) collectTexts(gPlatform->scenes().runningScene(), gAnswer);
    return gAnswer.c_str();
}

// The battle as JSON (the world's frames stepped, the player's place in
// world points, the cool-downs, the player's missiles in flight), or "null"
// off the battle.
EMSCRIPTEN_KEEPALIVE const char* rf_battle() {
    const GameScene* battle = gPlatform ? BattleView::find(gPlatform->scenes().runningScene()) : nullptr;
    if (!battle) return "null";
    const BattleView view(*battle);
    const SpriteHelicopter& player = view.player();
    int flying = 0;
    for (const auto& m : player.getMissleList())
        if (!player.isMissleAvailable(m.get())) ++flying;
    using B = BattleView::Button;
    char json[256];
    std::snprintf(json, sizeof json,
                  "{\"world\":%llu,\"x\":%.2f,\"y\":%.2f,\"missiles\":%d,\"cooling\":{\"shield\":%s,\"bigFire1\":%s,"
                  "\"bigFire2\":%s,\"bigFire3\":%s}}",
                  static_cast<unsigned long long>(gPlatform->scenes().frameCount()),
                  static_cast<double>(player.getPositionX()), static_cast<double>(player.getPositionY()), flying,
                  view.cooling(B::Shield) ? "true" : "false", view.cooling(B::BigFire1) ? "true" : "false",
                  view.cooling(B::BigFire2) ? "true" : "false", view.cooling(B::BigFire3) ? "true" : "false");
    gAnswer = json;
    return gAnswer.c_str();
}

// The canvas as JSON: the context lost now, restores so far, what the last
// frame drew and the pictures uploaded since the last restore.
EMSCRIPTEN_KEEPALIVE const char* rf_canvas() {
    if (!gSession) return "null";
    gAnswer = "{\"lost\":" + std::string(gSession->contextIsLost() ? "true" : "false") +
              ",\"restores\":" + std::to_string(gSession->contextRestores()) +
              ",\"batches\":" + std::to_string(gSession->lastBatches()) +
              ",\"uploadsSinceRestore\":" + std::to_string(gSession->uploadsSinceRestore()) + "}";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE int rf_saves() { return engine::web::persistentSaves(); }
EMSCRIPTEN_KEEPALIVE int rf_save_running() { return engine::web::persistentSaveRunning() ? 1 : 0; }

} // extern "C"

int main() {
    engine::web::openPersistentFolder(kSaveFolder, startGame);
    return 0; // the page's event loop goes on; the game runs from its callbacks
}
