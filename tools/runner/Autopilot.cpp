#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameScene.h"
#include "MyUtil.h"
#include "TouchInput.h"
#include "engine/Engine.h"

namespace runner {

using frontend::TouchInput;

namespace {

// HUD buttons in the menu's order.
constexpr int kFire = 0;
constexpr int kShield = 1;
constexpr int kBigFire1 = 2;
constexpr int kBigFire2 = 3;
constexpr int kBigFire3 = 4;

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

    auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    if (battle) {
        mMenuFrames = 0;
        if (battle != mBattle) {
            // Nodes of an earlier battle are gone; their addresses mean nothing now.
            mLast.clear();
            mBattle = battle;
            mSinceFire = 0;
        }
        playBattle(battle, input);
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

float Autopilot::dangerAt(GameScene* battle, float y, float playerX) const {
    const SpriteHelicopter* player = battle->mPlayer;
    const float pw = scaledWidth(player);
    const float ph = scaledHeight(player);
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

    for (const auto& m : battle->mBoss->mMissleList) {
        if (m->isVisible() && !m->mBoomed) weigh(m.get(), 150);
    }
    auto enemies = [&](SpriteHelicopter* const* list, int count) {
        for (int i = 0; i < count; ++i)
            if (flying(list[i])) weigh(list[i], 40);
    };
    enemies(battle->mEnemyWave1, GameScene::kWave1Slots);
    enemies(battle->mEnemyWave2, GameScene::kWave2Slots);
    enemies(battle->mBossGuards, GameScene::kBossGuardSlots);
    if (flying(battle->mBoss)) weigh(battle->mBoss, 60);
    return danger;
}

float Autopilot::chooseLane(GameScene* battle, float aimY, bool& threatened) {
    const engine::Size screen = battle->mVisibleSize;
    const SpriteHelicopter* player = battle->mPlayer;
    const float py = player->getPositionY();
    const float px = player->getPositionX();
    const float ph = scaledHeight(player);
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

bool Autopilot::pressButton(GameScene* battle, int index, TouchInput& input) {
    const auto& items = battle->mHudMenu->getChildren();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
    input.tap(items[static_cast<size_t>(index)]->worldPosition());
    return true;
}

void Autopilot::playBattle(GameScene* battle, TouchInput& input) {
    SpriteHelicopter* player = battle->mPlayer;
    if (!flying(player)) {
        if (input.isDown()) input.touchUp();
        return;
    }
    const engine::Size screen = battle->mVisibleSize;
    const float s = battle->mScale;
    const engine::Vec2 p = player->getPosition();
    const float ph = scaledHeight(player);
    // A volley is centred a quarter of the helicopter's height below it.
    const float volleyOffset = ph / 4;
    SpriteHelicopter* boss = battle->mBoss;
    const bool bossHere = flying(boss) && MyUtil::inScreen(boss, screen);

    // What to shoot at: the boss (or an escort) while it is here, otherwise the
    // nearest enemy ahead.
    SpriteHelicopter* target = nullptr;
    auto consider = [&](SpriteHelicopter* e) {
        if (!flying(e) || e->getPositionX() < p.x + 30 || e->getPositionX() > screen.width) return;
        if (!target || e->getPositionX() < target->getPositionX()) target = e;
    };
    const bool outOfMissles = player->mMisslePayload < player->mMissleNumber;
    if (bossHere) {
        // Without missiles only the piercing special attack is left: aim it at
        // the boss, through whatever escorts fly in the way.
        if (!outOfMissles)
            for (int i = 0; i < GameScene::kBossGuardSlots; ++i) consider(battle->mBossGuards[i]);
        if (!target || target->getPositionX() > boss->getPositionX()) target = boss;
    } else {
        for (int i = 0; i < GameScene::kWave1Slots; ++i) consider(battle->mEnemyWave1[i]);
        for (int i = 0; i < GameScene::kWave2Slots; ++i) consider(battle->mEnemyWave2[i]);
    }

    float aimY = screen.height / 2;
    if (target) aimY = target->getPositionY() + volleyOffset;
    // Low on missiles or life: go for the pickups drifting nearby.
    bool needMissles = player->mMisslePayload < 4 * player->mMissleNumber + 20;
    bool needLife = player->mLife < player->mMaxLife;
    if (needMissles || needLife) {
        for (const auto& t : battle->mTokenList) {
            if (!t->isVisible() || t->getPositionX() < p.x - 40 || t->getPositionX() > screen.width)
                continue;
            bool wanted = (t->mType == SpriteToken::TOKEN_MISSLE && needMissles) ||
                          (t->mType == SpriteToken::TOKEN_LIFE && needLife);
            if (wanted && (!target || !bossHere)) {
                aimY = t->getPositionY();
                break;
            }
        }
    }

    bool threatened = false;
    float lane = chooseLane(battle, aimY, threatened);

    // Remember where every moving thing stands, to see its speed next frame.
    for (const auto& m : boss->mMissleList) noteThreat(m.get(), m->getPosition());
    auto note = [&](SpriteHelicopter* const* list, int count) {
        for (int i = 0; i < count; ++i) noteThreat(list[i], list[i]->getPosition());
    };
    note(battle->mEnemyWave1, GameScene::kWave1Slots);
    note(battle->mEnemyWave2, GameScene::kWave2Slots);
    note(battle->mBossGuards, GameScene::kBossGuardSlots);
    noteThreat(boss, boss->getPosition());

    ++mSinceFire;
    const bool lanePerilous = dangerAt(battle, lane, p.x) >= 25;
    if (threatened && lanePerilous && !battle->mShieldCooling) {
        pressButton(battle, kShield, input);
        return;
    }

    if (!threatened && target) {
        float tolerance = std::max(scaledHeight(target) / 2, 12 * s);
        bool lined = std::fabs(target->getPositionY() + volleyOffset - p.y) < tolerance;
        if (lined) {
            if ((bossHere || outOfMissles) && !battle->mBigFire2Cooling) {
                pressButton(battle, kBigFire2, input);
                return;
            }
            if (battle->mManLevel >= 1 && !battle->mBigFire1Cooling) {
                pressButton(battle, kBigFire1, input);
                return;
            }
            if (battle->mManLevel >= 4 && !battle->mBigFire3Cooling && target == boss) {
                pressButton(battle, kBigFire3, input);
                return;
            }
            if (mSinceFire >= kFireCadence && player->mMisslePayload >= player->mMissleNumber) {
                mSinceFire = 0;
                pressButton(battle, kFire, input);
                return;
            }
        }
    }

    // Fly: one finger dragging by at most kMaxStep a frame.
    if (!input.isDown()) {
        input.touchDown(dragAnchor(screen));
        return;
    }
    const float homeX = screen.width * 0.2f;
    engine::Vec2 step(std::clamp(homeX - p.x, -kMaxStep, kMaxStep),
                      std::clamp(lane - p.y, -kMaxStep, kMaxStep));
    engine::Vec2 finger = input.fingerAt() + step;
    if (finger.x < 4 || finger.y < 4 || finger.x > screen.width - 4 || finger.y > screen.height - 4) {
        // Out of room for the finger: lift it and put it down again.
        input.touchUp();
        return;
    }
    input.touchMove(finger);
}

} // namespace runner
