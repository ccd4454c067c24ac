#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "MyUtil.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace runner {

using frontend::TouchInput;
using Button = BattleView::Button;

namespace {

// Where the finger goes down to drag: far from the HUD buttons, which sit
// along the bottom right and would take the touch.
engine::Vec2 dragAnchor(engine::Size screen) { return {screen.width * 0.35f, screen.height * 0.5f}; }

bool flying(const SpriteHelicopter* h) { return h->isVisible() && !h->mCrashed; }

float scaledHeight(const engine::Node* n) { return n->getContentSize().height * n->getScaleY(); }
float scaledWidth(const engine::Node* n) { return n->getContentSize().width * n->getScaleX(); }

} // namespace

void Autopilot::onFrame(uint64_t frame, TouchInput& input) {
    mFrame = frame;
    auto& scenes = engine::sceneManager();
    engine::Scene* scene = scenes.runningScene();
    if (!scene || scenes.pendingScene()) return;

    if (const GameScene* battle = BattleView::find(scene)) {
        mMenuFrames = 0;
        if (battle != mBattle) {
            // Nodes of an earlier battle are gone; their addresses mean nothing now.
            mLast.clear();
            mBattle = battle;
            mSinceFire = 0;
        }
        playBattle(BattleView(*battle), input);
        return;
    }

    mBattle = nullptr;
    if (input.isDown()) input.touchUp();
    if (++mMenuFrames < kMenuPause) return;
    if (input.press(MyUtil::getLocalizedImage("btn_resume"))) mMenuFrames = 0;
}

void Autopilot::noteThreat(const engine::Node* node, engine::Vec2 now) {
    mLast[node] = Seen{now, mFrame};
}

engine::Vec2 Autopilot::velocityOf(const engine::Node* node, engine::Vec2 now) const {
    auto it = mLast.find(node);
    if (it == mLast.end() || it->second.frame + 1 != mFrame) return {};
    return now - it->second.at;
}

float Autopilot::dangerAt(const BattleView& battle, float y, float playerX) const {
    const SpriteHelicopter& player = battle.player();
    const float pw = scaledWidth(&player);
    const float ph = scaledHeight(&player);
    float danger = 0;

    auto weigh = [&](const engine::Node* n, float horizon) {
        engine::Vec2 o = n->getPosition();
        engine::Vec2 v = velocityOf(n, o);
        float reachX = (scaledWidth(n) + pw) / 2 + 6;
        float reachY = (scaledHeight(n) + ph) / 2 + 10;
        float dx = o.x - playerX;
        if (std::fabs(dx) < reachX) {
            if (std::fabs(o.y - y) < reachY) danger += 100;
            return;
        }
        // Only what comes towards the player's column matters.
        float closing = dx > 0 ? -v.x : v.x;
        if (closing < 0.5f) return;
        float tIn = (std::fabs(dx) - reachX) / closing;
        float tOut = (std::fabs(dx) + reachX) / closing;
        if (tIn > horizon) return;
        float y1 = o.y + v.y * tIn;
        float y2 = o.y + v.y * tOut;
        float lo = std::min(y1, y2) - reachY;
        float hi = std::max(y1, y2) + reachY;
        if (y > lo && y < hi) danger += 50 / (1 + tIn / 10);
    };

    for (const auto& m : battle.boss().mMissleList) {
        if (m->isVisible() && !m->mBoomed) weigh(m.get(), 150);
    }
    auto enemies = [&](BattleView::Group group) {
        for (const SpriteHelicopter* e : group)
            if (flying(e)) weigh(e, 40);
    };
    enemies(battle.wave1());
    enemies(battle.wave2());
    enemies(battle.bossGuards());
    if (flying(&battle.boss())) weigh(&battle.boss(), 60);
    return danger;
}

float Autopilot::chooseLane(const BattleView& battle, float aimY, bool& threatened) {
    const engine::Size screen = battle.visibleSize();
    const SpriteHelicopter& player = battle.player();
    const float py = player.getPositionY();
    const float px = player.getPositionX();
    const float ph = scaledHeight(&player);
    const float low = ph / 2 + 4;
    const float high = screen.height - ph / 2 - 4;

    constexpr int kLanes = 33;
    float dangers[kLanes];
    float lanes[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        lanes[i] = low + (high - low) * static_cast<float>(i) / (kLanes - 1);
        dangers[i] = dangerAt(battle, lanes[i], px);
    }
    float here = dangerAt(battle, py, px);
    threatened = here >= 25;

    float best = py;
    float bestCost = 1e30f;
    for (int i = 0; i < kLanes; ++i) {
        // Getting there means crossing the lanes in between.
        float crossing = 0;
        for (int j = 0; j < kLanes; ++j) {
            bool between = (lanes[j] - py) * (lanes[j] - lanes[i]) <= 0;
            if (between) crossing = std::max(crossing, dangers[j]);
        }
        float cost = dangers[i] + 0.3f * crossing + 0.004f * std::fabs(lanes[i] - aimY) +
                     0.001f * std::fabs(lanes[i] - py);
        if (cost < bestCost) {
            bestCost = cost;
            best = lanes[i];
        }
    }
    return best;
}

bool Autopilot::pressButton(const BattleView& battle, Button button, TouchInput& input) {
    engine::Vec2 centre;
    if (!battle.buttonCentre(button, centre)) return false;
    input.tap(centre);
    return true;
}

Autopilot::Sight Autopilot::look(const BattleView& battle) const {
    Sight sight;
    sight.player = &battle.player();
    sight.boss = &battle.boss();
    sight.screen = battle.visibleSize();
    sight.at = sight.player->getPosition();
    // A volley is centred a quarter of the helicopter's height below it.
    sight.volleyOffset = scaledHeight(sight.player) / 4;
    sight.bossHere = flying(sight.boss) && MyUtil::inScreen(sight.boss, sight.screen);
    sight.outOfMissles = sight.player->mMisslePayload < sight.player->mMissleNumber;
    return sight;
}

// What to shoot at: the boss (or an escort) while it is here, otherwise the
// nearest enemy ahead.
const SpriteHelicopter* Autopilot::pickTarget(const BattleView& battle, const Sight& sight) const {
    const SpriteHelicopter* target = nullptr;
    auto consider = [&](const SpriteHelicopter* e) {
        if (!flying(e) || e->getPositionX() < sight.at.x + 30 || e->getPositionX() > sight.screen.width) return;
        if (!target || e->getPositionX() < target->getPositionX()) target = e;
    };
    if (sight.bossHere) {
        // Without missiles only the piercing special attack is left: aim it at
        // the boss, through whatever escorts fly in the way.
        if (!sight.outOfMissles)
            for (const SpriteHelicopter* e : battle.bossGuards()) consider(e);
        if (!target || target->getPositionX() > sight.boss->getPositionX()) target = sight.boss;
    } else {
        for (const SpriteHelicopter* e : battle.wave1()) consider(e);
        for (const SpriteHelicopter* e : battle.wave2()) consider(e);
    }
    return target;
}

// The height to line up with: the target's volley line, or a pickup drifting
// nearby when low on missiles or life.
float Autopilot::aimHeight(const BattleView& battle, const Sight& sight, const SpriteHelicopter* target) const {
    float aimY = sight.screen.height / 2;
    if (target) aimY = target->getPositionY() + sight.volleyOffset;
    const SpriteHelicopter& player = *sight.player;
    bool needMissles = player.mMisslePayload < 4 * player.mMissleNumber + 20;
    bool needLife = player.mLife < player.mMaxLife;
    if (!needMissles && !needLife) return aimY;
    for (const auto& t : battle.tokens()) {
        if (!t->isVisible() || t->getPositionX() < sight.at.x - 40 || t->getPositionX() > sight.screen.width)
            continue;
        bool wanted = (t->mType == SpriteToken::TOKEN_MISSLE && needMissles) ||
                      (t->mType == SpriteToken::TOKEN_LIFE && needLife);
        if (wanted && (!target || !sight.bossHere)) return t->getPositionY();
    }
    return aimY;
}

// Where every moving thing stands, to see its speed next frame.
void Autopilot::rememberThreats(const BattleView& battle) {
    const SpriteHelicopter& boss = battle.boss();
    for (const auto& m : boss.mMissleList) noteThreat(m.get(), m->getPosition());
    auto note = [&](BattleView::Group group) {
        for (const SpriteHelicopter* e : group) noteThreat(e, e->getPosition());
    };
    note(battle.wave1());
    note(battle.wave2());
    note(battle.bossGuards());
    noteThreat(&boss, boss.getPosition());
}

bool Autopilot::shieldIfCornered(const BattleView& battle, const Sight& sight, float lane, bool threatened,
                                 TouchInput& input) {
    const bool lanePerilous = dangerAt(battle, lane, sight.at.x) >= 25;
    if (!threatened || !lanePerilous || battle.cooling(Button::Shield)) return false;
    pressButton(battle, Button::Shield, input);
    return true;
}

// With the target lined up: the special attacks that are ready and worth
// it, else fire at a steady cadence. True when a button was pressed.
bool Autopilot::attack(const BattleView& battle, const Sight& sight, const SpriteHelicopter* target,
                       TouchInput& input) {
    const float tolerance = std::max(scaledHeight(target) / 2, 12 * battle.scale());
    const bool lined = std::fabs(target->getPositionY() + sight.volleyOffset - sight.at.y) < tolerance;
    if (!lined) return false;
    const auto press = [&](Button b) {
        pressButton(battle, b, input);
        return true;
    };
    if ((sight.bossHere || sight.outOfMissles) && !battle.cooling(Button::BigFire2)) return press(Button::BigFire2);
    if (battle.manLevel() >= 1 && !battle.cooling(Button::BigFire1)) return press(Button::BigFire1);
    if (battle.manLevel() >= 4 && !battle.cooling(Button::BigFire3) && target == sight.boss)
        return press(Button::BigFire3);
    if (mSinceFire >= kFireCadence && sight.player->mMisslePayload >= sight.player->mMissleNumber) {
        mSinceFire = 0;
        return press(Button::Fire);
    }
    return false;
}

// One finger dragging by at most kMaxStep a frame, towards the lane.
void Autopilot::fly(const Sight& sight, float lane, TouchInput& input) {
    if (!input.isDown()) {
        input.touchDown(dragAnchor(sight.screen));
        return;
    }
    const float homeX = sight.screen.width * 0.2f;
    engine::Vec2 step(std::clamp(homeX - sight.at.x, -kMaxStep, kMaxStep),
                      std::clamp(lane - sight.at.y, -kMaxStep, kMaxStep));
    engine::Vec2 finger = input.fingerAt() + step;
    const engine::Size screen = sight.screen;
    if (finger.x < 4 || finger.y < 4 || finger.x > screen.width - 4 || finger.y > screen.height - 4) {
        // Out of room for the finger: lift it and put it down again.
        input.touchUp();
        return;
    }
    input.touchMove(finger);
}

void Autopilot::playBattle(const BattleView& battle, TouchInput& input) {
    if (!flying(&battle.player())) {
        if (input.isDown()) input.touchUp();
        return;
    }
    const Sight sight = look(battle);
    const SpriteHelicopter* target = pickTarget(battle, sight);
    bool threatened = false;
    const float lane = chooseLane(battle, aimHeight(battle, sight, target), threatened);
    rememberThreats(battle);

    ++mSinceFire;
    if (shieldIfCornered(battle, sight, lane, threatened, input)) return;
    if (!threatened && target && attack(battle, sight, target, input)) return;
    fly(sight, lane, input);
}

} // namespace runner
