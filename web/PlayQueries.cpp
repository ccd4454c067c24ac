// What the page's tests ask about play (see rotorfall-page.js): the texts on
// screen, the battle as the player sees it, and the canvas's WebGL context.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "BattleView.h"
#include "Page.h"
#include "engine/Node.h"

namespace {

std::string gAnswer; // the text handed back by the last query

void collectTexts(const engine::Node* node, std::string& out) {
    if (!node->isVisible()) return;
    if (const char* text = node->shownText()) {
        out += text;
        out += '\n';
    }
    for (const auto& child : node->getChildren()) collectTexts(child.get(), out);
}

} // namespace

extern "C" {

// The texts on screen now, one per line.
EMSCRIPTEN_KEEPALIVE const char* rf_shown_texts() {
    gAnswer.clear();
    if (web::page().platform && web::page().platform->scenes().runningScene())
        collectTexts(web::page().platform->scenes().runningScene(), gAnswer);
    return gAnswer.c_str();
}

// The battle as JSON (the world's frames stepped, the player's place in
// world points, the cool-downs, the player's missiles in flight and still
// to fire), or "null" off the battle.
EMSCRIPTEN_KEEPALIVE const char* rf_battle() {
    engine::Platform* platform = web::page().platform.get();
    const GameScene* battle = platform ? BattleView::find(platform->scenes().runningScene()) : nullptr;
    if (!battle) return "null";
    const BattleView view(*battle);
    const SpriteHelicopter& player = view.player();
    int flying = 0;
    for (const auto& m : player.getMissleList())
        if (!player.isMissleAvailable(m.get())) ++flying;
    using B = BattleView::Button;
    const auto flag = [&view](B b) { return view.cooling(b) ? "true" : "false"; };
    char json[320];
    std::snprintf(json, sizeof json,
                  "{\"world\":%llu,\"x\":%.2f,\"y\":%.2f,\"missiles\":%d,\"payload\":%d,\"cooling\":{\"shield\":%s,\"bigFire1\":%s,"
                  "\"bigFire2\":%s,\"bigFire3\":%s}}",
                  static_cast<unsigned long long>(platform->scenes().frameCount()),
                  static_cast<double>(player.getPositionX()), static_cast<double>(player.getPositionY()), flying, static_cast<int>(player.mMisslePayload),
                  flag(B::Shield), flag(B::BigFire1), flag(B::BigFire2), flag(B::BigFire3));
    gAnswer = json;
    return gAnswer.c_str();
}

// The canvas as JSON: the context lost now, restores so far, what the last
// frame drew and the pictures uploaded since the last restore.
EMSCRIPTEN_KEEPALIVE const char* rf_canvas() {
    const web::WebSession* s = web::page().session.get();
    if (!s) return "null";
    gAnswer = "{\"lost\":" + std::string(s->contextIsLost() ? "true" : "false") +
              ",\"restores\":" + std::to_string(s->contextRestores()) + ",\"batches\":" +
              std::to_string(s->lastBatches()) + ",\"uploadsSinceRestore\":" + std::to_string(s->uploadsSinceRestore()) +
              "}";
    return gAnswer.c_str();
}

} // extern "C"
