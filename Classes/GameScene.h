// The battle: one layer that owns everything a battle shows and every number
// it keeps. Its fields are the shared record of the battle; the per-frame loop,
// the controls, the enemy waves, the pickups and the homing missiles all read
// and write them. The work is split over several sources by topic:
//   GameScene.cpp        set-up, HUD, resources, teardown
//   GameSceneLoop.cpp    the per-frame function and the end of the battle
//   GameSceneHud.cpp     the player's helicopter, dragging, buttons, cool-downs
//   GameSceneWaves.cpp   stages, waves, bosses, escorts, enemy hit tests
//   GameScenePickups.cpp pickups and missile steering
//
// Time is whole frames at 60 per second; positions are points of the visible
// area with the origin at the bottom left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FlagRow.h"
#include "HeliInfo.h"
#include "HeliRes.h"
#include "MissleGrid.h"
#include "MyUtil.h"
#include "SpriteHelicopter.h"
#include "SpriteMissle.h"
#include "SpriteToken.h"
#include "engine/FrameCache.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/ProgressOverlay.h"
#include "engine/Sprite.h"

// The battle's record: every number the battle keeps and the nodes it
// shows, shared by the loop, the controls, the waves and the pickups. Only
// the battle writes it; everything else reads it through GameScene::record().
struct BattleRecord {
    static constexpr int kWave1Slots = 16;
    static constexpr int kWave2Slots = 20;
    static constexpr int kBossGuardSlots = 8;

    engine::TextLabel* mLevel2TipLabel = nullptr;
    engine::TextLabel* mLevel5TipLabel = nullptr;
    int32_t mLevel2TipFrames = 0;
    int32_t mLevel5TipFrames = 0;
    engine::Sprite* mBg1 = nullptr;
    engine::Sprite* mBg2 = nullptr;
    float mScale = 0;
    bool mShieldCooling = false;
    float mShieldInset = 0;
    float mShieldScale = 0;
    engine::ProgressOverlay* mShieldCDTimer = nullptr;
    bool mBigFire1Cooling = false;
    engine::ProgressOverlay* mBigFire1CDTimer = nullptr;
    bool mBigFire2Cooling = false;
    engine::ProgressOverlay* mBigFire2CDTimer = nullptr;
    bool mBigFire3Cooling = false;
    engine::ProgressOverlay* mBigFire3CDTimer = nullptr;
    int32_t mScore = 0;
    engine::TextLabel* mScoreLabel = nullptr;
    int32_t mBulletNum = 0;
    engine::TextLabel* mBulletLabel = nullptr;
    int32_t mGold = 0;
    engine::TextLabel* mGoldLabel = nullptr;
    engine::Sprite* mGoldIcon = nullptr;
    SpriteHelicopter* mPlayer = nullptr;
    int32_t mEnemyIndex = 0;
    int32_t mBossIndex = 0;
    SpriteHelicopter* mEnemyWave1[kWave1Slots] = {};
    SpriteHelicopter* mEnemyWave2[kWave2Slots] = {};
    SpriteHelicopter* mBoss = nullptr;
    SpriteHelicopter* mBossGuards[kBossGuardSlots] = {};
    int32_t mBossFireFrames = 0;
    int32_t mSpeedUnit = 0;
    int32_t mVisibleWidth = 0;
    int32_t mVisibleHeight = 0;
    engine::Size mVisibleSize;
    std::vector<engine::RefPtr<SpriteToken>> mTokenList;
    int32_t mHitInsetX = 0;
    int32_t mHitInsetY = 0;
    int32_t mEnemyDiveX = 0;
    int32_t mTokenAutoMoveMinDis = 0;
    float mTokenMoveTime = 0;
    float mTokenMinX = 0;
    float mTokenMaxX = 0;
    int32_t mManLevel = 0;
    int32_t mSelectHeli = 0;
    int32_t mBossRounds = 0;
    int32_t mBossRound = 0;
    MyUtil::FrameList mManDieFrames;
    MyUtil::FrameList mBoomFrames;
    MyUtil::FrameList mRedMissleFrames;
    MyUtil::FrameList mBlueMissleFrames;
    int32_t mHitSoundMute = 0;
    bool mPlayHitSound = false;

    // The HUD menu (fire, shield, big fire 1 or its lock, big fire 2, big fire 3
    // or its lock, in that order); the autopilot finds its buttons here.
    engine::Menu* mHudMenu = nullptr;
};

class GameScene : public engine::Layer, private BattleRecord {
public:
    static constexpr int kLayerTag = 1;
    using BattleRecord::kWave1Slots;
    using BattleRecord::kWave2Slots;
    using BattleRecord::kBossGuardSlots;
    // A parked escort waits at this height until the boss calls it.
    static constexpr float kParkedY = 100000;
    // Frames a locked button's hint stays up.
    static constexpr int kTipFrames = 180;

    // The battle's numbers and nodes, to read; the battle alone changes them.
    const BattleRecord& record() const { return *this; }
    // The first of its helicopters, missiles and pickups that lies in a slot
    // its storage counts free (NodeStorage), or a storage's own fault; ""
    // when none. The validating build checks it after every frame.
    std::string storageFault() const;

    // An empty scene holding a new battle layer under tag 1.
    static engine::RefPtr<engine::Scene> createScene();
    // A new battle layer, set up; null when the layer's own set-up fails.
    static engine::RefPtr<GameScene> create();
    ~GameScene() override;

    bool init() override;
    // The per-frame function; the time argument is not used (fixed steps).
    void update(float dt) override;

    // --- Catalogue --------------------------------------------------------
    _heliInfo getHeliInfo(int index, bool isBoss);
    _heliRes getHeliRes(int id);
    bool isRealBoss(int payload);
    bool isRealBoss(SpriteHelicopter* heli);
    void loadMissleRes();
    void loadCrashRes();
    void loadHeliRes();
    void loadTokenRes();

    void playBgMusicIfNeedBe();
    void resetGame();
    // Starts the player's crash; the hidden helicopter ends the battle.
    void gameOver();
    // Ends the battle now, as its own end does (results saved, result screen
    // opened): the player left it. Does nothing once the battle is over.
    void leaveBattle() {
        if (!mBattleOver) endBattle();
    }
    bool battleOver() const { return mBattleOver; }

    // --- The player and the controls --------------------------------------
    SpriteHelicopter* createPlayerHeli(int heliIndex, int level);
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void menuFireCallback(engine::MenuItem* sender);
    void menuBigFireCallback(engine::MenuItem* sender);
    void menuBigFire2Callback(engine::MenuItem* sender);
    void menuBigFire3Callback(engine::MenuItem* sender);
    void menuBigFire2LockedCallback(engine::MenuItem* sender);
    void menuBigFire3LockedCallback(engine::MenuItem* sender);
    void menuShieldCallback(engine::MenuItem* sender);
    void bigFire1CDTimeOut();
    void bigFire2CDTimeOut();
    void bigFire3CDTimeOut();
    void shieldCDTimeOut();
    void shieldTimeOut();

    // --- Enemies -----------------------------------------------------------
    SpriteHelicopter* createEnemyHeli(int index, bool isBoss);
    void updateEnemyHeli(SpriteHelicopter* heli, int index, bool isBoss);
    void initEnemyHeli(SpriteHelicopter* heli, _heliInfo record, _heliRes set, bool isBoss);
    void updateEnemyListAndBossAfterBossDown(bool firstTime);
    void bossDown();
    void updateEnemyList(SpriteHelicopter* const* list, int count);
    // Launches and parks escorts, then steps the ones in play.
    void updateBossGuards();

    // --- Pickups -----------------------------------------------------------
    void addToken(float x, float y, SpriteToken::TokenType type);
    void addGoldToken(float x, float y);
    void addMissleToken(float x, float y);
    void addLifeToken(float x, float y);
    // Drops made together from outside the frame function (a benchmark's
    // stand-in for enemies' drops): from beginDrops() to endDrops() each
    // drop's search for a free token goes on where the last one ended, as
    // for the drops of one frame's hit tests, since drops only take tokens.
    // Nothing but drops may happen in between. Inside the frame, no effect.
    void beginDrops();
    void endDrops();
    void addTokenAfterEnemyCrash(SpriteHelicopter* enemy);
    void addTokenAfterEnemyBossCrash();
    void updateToken();
    void hitToken(SpriteToken::TokenType type);
    // The first token the last pickups walk kept as on screen that is free
    // now ("" when none is, or when what the walk learnt does not hold now).
    std::string pickupStateFault() const;

    // The drop rules as plain numbers (the scene draws the random values).
    struct EnemyDrop {
        int missles;
        int gold;
        int life;
    };
    // What a shot-down regular enemy drops for the draw r in [0, 1).
    static EnemyDrop enemyDropFor(double r, bool playerLifeBelowMax);
    // Gold or missile pickups a destroyed boss scatters (a life pickup aside).
    static int32_t bossDropCount(int32_t killScore, bool realBoss);
    // Gold one pickup is worth at an enemy index.
    static int32_t goldPerToken(int32_t enemyIndex);

    // Steers at most one of `missles` (the shooter's pool) at `target`.
    void aimMissleToSprite(const MissleList& missles, SpriteHelicopter* shooter,
                           SpriteHelicopter* target);

protected:
    GameScene() = default;

private:
    // The tests' way to set a state no game call reaches (a chosen score,
    // gold, enemy or boss index, scale); defined in tests/support only.
    friend class BattleTestHook;

    int64_t mGrantsAtStart = 0; // host grants applied before this battle began

private:
    void buildBackground();
    void buildButtons();
    void buildCoolDownOverlays();
    void buildGoldAndMissleDisplays();
    void buildScoreDisplay();
    void loadBattleFrames();
    void setUpPickupConstants();
    const MyUtil::FrameList& tokenFrames(int look);
    void setUpMissionStart();
    void parkEscorts();
    void layOutHudLabels();

    // The end of the battle: results saved and flushed, result screen opened.
    void endBattle();
    void settleBossMisslesAgainstPlayer();
    void settleBossRamming();
    void settlePlayerMisslesAgainstBoss();
    void runBossPhase();
    void scrollBackground();
    void countDownTips();
    // The boss is down: its escorts fall with it, its score counts, it drops.
    void rewardBossKill();

    // One wave: `slots` created (first stage) or recycled, placed from a
    // formation drawn afresh; slots from `visibleCount` on are hidden.
    void buildWave(SpriteHelicopter** slots, int count, int enemyIndex, bool firstTime,
                   float startX, int visibleCount);
    void placeBoss(float y);
    void diveAtPlayer(SpriteHelicopter* e, float duration);
    // The player's missiles (their pool and its hot state) against one enemy
    // of a list.
    void hitEnemyWithMissles(SpriteHelicopter* e, const MissleList& missles,
                             const std::vector<MissleHot>& hot);
    // In one pass over the hot state: the player's missiles gone off screen
    // hidden, the ones that can still hit bucketed in the grid, and what is
    // left of them noted (mLiveMissles). Inside a frame whose step sorted
    // them already (stepPlayerAndSortMissles) and left them as they were,
    // only what it noted is hidden and the grid finished.
    void hideAndBucketMissles(const MissleList& missles, const std::vector<MissleHot>& hot);
    // The ordinary boss missiles that piercing missile `m` touches explode.
    void clearBossMissles(SpriteMissle* m);
    // Steering split in its parts: whether `shooter` may steer at `target`
    // at all, and steering one missile there.
    bool canAimAt(SpriteHelicopter* shooter, SpriteHelicopter* target);
    void steerMissle(SpriteMissle* m, SpriteHelicopter* shooter, SpriteHelicopter* target);
    // The player's missiles that can be steered now (read from the pool's
    // hot state `hot`), taken in order.
    void collectSteerable(const std::vector<MissleHot>& hot);
    SpriteMissle* nextSteerable();
    // Which of the special attacks a button press is for.
    void startBigFire(int n);

    // Score and gold saturate at the largest 32-bit value instead of wrapping.
    static int32_t addSaturating(int32_t value, int32_t amount);

    // Cell size of the missile buckets, in unscaled points.
    static constexpr float kMissleCell = 48;
    // Reused every frame, so the hit tests allocate nothing once grown.
    MissleGrid mMissleGrid;
    std::vector<uint32_t> mHitCandidates; // of one enemy: those that hit it, then in pool order
    std::vector<uint32_t> mHitsCheck;     // the validating build's own walk of the same box
    std::vector<SpriteMissle*> mSteerable;
    size_t mSteerableNext = 0;
    // The grid and the steerable list made in the battle's frame function
    // serve every enemy list of that frame's update pass while the player's
    // missiles stay where they were (same frame, same stamp, same pool). A
    // list run on its own, outside a frame, makes its own.
    struct ListsShare {
        uint64_t frame = UINT64_MAX;
        uint32_t stamp = 0;
        size_t pool = 0;
        bool inFrame = false;
        bool steerable = false, grid = false;
    };
    ListsShare mListsShare;
    // What hideAndBucketMissles left of the player's missiles that can still
    // hit (shown, not exploding, on screen): the piercing ones in pool order
    // (the box they all lie in is the grid's span). While the grid is shared
    // it stays true: until the missiles move or one is launched they can only
    // drop out.
    struct LiveMissles {
        std::vector<uint32_t> piercing;
    };
    LiveMissles mLiveMissles;
    // What the player's missiles' step sorted for this frame's grid as each
    // missile stepped: the grid filled so far, the missiles to hide and the
    // piercing ones. The first enemy list's hideAndBucketMissles finishes it
    // while the missiles stay as the step left them.
    struct SortedInStep {
        uint64_t frame = UINT64_MAX;
        uint32_t stamp = 0;
        size_t pool = 0;
        MissleGrid::Filler grid;
        std::vector<uint32_t> pastSides, piercing;
    };
    SortedInStep mSortedInStep;
    void stepPlayerAndSortMissles();
    // The player's missiles near the boss, and those with the piercing ones,
    // in pool order: what the settle against the boss visits while the
    // frame's grid stands (reused, grown with the pool).
    std::vector<uint32_t> mNearBoss, mBossVisits;
    bool mInFrameUpdate = false;
    // Inside the frame function (and between beginDrops and endDrops) tokens
    // before this index are known to be in use (see addToken); outside it
    // every search starts at the first token.
    size_t mTokenSearchFrom = 0;
    bool mTokenSearchFromValid = false;
    // What the frame's pickups walk (updateToken) learnt of each token, one
    // flag per token of mTokenList, so the drops' search for the first free
    // token reads only the tokens that may be free. Flagged in
    // mTokenMayBeFree: hidden, off screen or near an edge, or moving in the
    // actions where it may leave the screen; a token not flagged is on screen
    // and stays there until the next walk, whatever the frame's actions and
    // frame loops do (drops keep the flags of the tokens they take). It
    // holds from the walk to the end of that frame's drops, between that
    // frame and the next (for drops made together) and in the next frame up
    // to its walk: exactly one step of the actions. Outside code that hides,
    // moves or shows tokens in that time breaks it (a validating build stops
    // at the next drop then; see pickupStateFault).
    FlagRow mTokenMayBeFree;
    FlagRow mTokenMayFly; // a flight (flyTo) may still run on it
    uint64_t mTokenWalkFrame = UINT64_MAX; // the frame count at the last walk in the frame function
    bool mTokenWalkedThisFrame = false;    // inside the frame function, after its walk
    bool tokenStateHolds() const;
    void beginFrameDrops();
    void endFrameDrops();
    // The frames of each pickup look (three of gold, the missile pack, the
    // life), looked up by name on the look's first drop and again only once
    // the frame cache has changed (tokenFrames).
    static constexpr int kTokenLooks = 5;
    MyUtil::FrameList mTokenFrames[kTokenLooks];
    uint64_t mTokenFramesAt[kTokenLooks] = {}; // the cache's changes() + 1 then; 0: never
    const engine::FrameCache* mTokenFramesCache = nullptr;
    SpriteHelicopter::CrashCall mBossDownCall;
    bool mBattleOver = false;
};
