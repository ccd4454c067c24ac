// `rotorfall --bot`: a program that plays the battle as a fair player would.
//
// It looks at the screen (the running scene's nodes) and answers with the
// touches a finger would make: one finger held down drags the helicopter
// towards a safe lane that lines it up with the nearest target, and the same
// finger lifts to press the HUD buttons (fire at a steady cadence while a
// target is lined up, the special attacks and the shield when they are ready
// and worth it). On any screen with a resume button (the result screen, the
// title) it presses resume after a short look, so a long run plays battle
// after battle.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "BattleView.h"
#include "Bot.h"
#include "TouchInput.h"
#include "engine/Types.h"

class GameScene;
class SpriteHelicopter;
namespace engine { class Node; }

namespace runner {

class Autopilot : public frontend::Bot {
public:
    void onFrame(uint64_t frame, frontend::TouchInput& input) override;

    // Frames between two presses of fire while a target is lined up.
    static constexpr int kFireCadence = 9;
    // Frames the autopilot looks at a menu screen before pressing resume.
    static constexpr int kMenuPause = 30;
    // Points the finger moves per frame at most.
    static constexpr float kMaxStep = 14;

private:
    // What the autopilot makes of the battle this frame.
    struct Sight {
        const SpriteHelicopter* player = nullptr;
        const SpriteHelicopter* boss = nullptr;
        engine::Size screen;
        engine::Vec2 at;          // the player
        float volleyOffset = 0;   // a volley flies this far below the player
        bool bossHere = false;
        bool outOfMissles = false;
    };

    void playBattle(const BattleView& battle, frontend::TouchInput& input);
    // The steps of one frame of battle, in order.
    Sight look(const BattleView& battle) const;
    const SpriteHelicopter* pickTarget(const BattleView& battle, const Sight& sight) const;
    float aimHeight(const BattleView& battle, const Sight& sight, const SpriteHelicopter* target) const;
    void rememberThreats(const BattleView& battle);
    bool shieldIfCornered(const BattleView& battle, const Sight& sight, float lane, bool threatened,
                          frontend::TouchInput& input);
    bool attack(const BattleView& battle, const Sight& sight, const SpriteHelicopter* target,
                frontend::TouchInput& input);
    void fly(const Sight& sight, float lane, frontend::TouchInput& input);

    // The lane (player y) to fly to: safe first, lined up with a target second.
    float chooseLane(const BattleView& battle, float aimY, bool& threatened);
    // How dangerous it is to sit at height `y` over the next second or so.
    float dangerAt(const BattleView& battle, float y, float playerX) const;
    void noteThreat(const engine::Node* node, engine::Vec2 now);
    engine::Vec2 velocityOf(const engine::Node* node, engine::Vec2 now) const;
    bool pressButton(const BattleView& battle, BattleView::Button button, frontend::TouchInput& input);

    struct Seen { engine::Vec2 at; uint64_t frame; };
    std::unordered_map<const engine::Node*, Seen> mLast;
    uint64_t mFrame = 0;
    int mMenuFrames = 0;
    int mSinceFire = 0;
    const GameScene* mBattle = nullptr;
};

} // namespace runner
