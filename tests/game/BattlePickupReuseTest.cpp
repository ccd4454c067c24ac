// Drops in a running battle take the first token that is hidden or off screen
// at the moment of the drop, in list order, whatever happened to the tokens
// since the last frame: collected, pulled by the magnet on or off the screen,
// still flying after the player moved away, drifted off the left edge,
// bounced back from the right, reused, dropped off screen. The frame's
// pickups walk keeps what it learnt for the drops' search; every drop here is
// held to the plain rule, and what the walk kept to the tokens.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BattleTestSupport.h"
#include "engine/Contract.h"

namespace {

class BattlePickupReuseTest : public battletest::BattleTest {
protected:
    void SetUp() override { freshBattle(); }

    // A battle of its own, one frame in, with no enemy in play to shoot at
    // the player or be shot down.
    void freshBattle() {
        startBattle();
        makePlayerTough();
        engine::seedRandom(5);
        stepFrames(1);
        quietEnemies();
        W = rec().mVisibleSize.width;
        H = rec().mVisibleSize.height;
        D = static_cast<float>(rec().mTokenAutoMoveMinDis);
    }
    void quietEnemies() {
        for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
        for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
    }

    const std::vector<engine::RefPtr<SpriteToken>>& tokens() const { return rec().mTokenList; }
    float goldWidth() const {
        return engine::frameCache().frame("gold_token11.png")->rect().size.width * rec().mScale;
    }
    bool isFree(const SpriteToken* t) const { return !t->isVisible() || !MyUtil::inScreen(t, rec().mVisibleSize); }

    // The plain rule: the first token hidden or off screen, else a new one.
    size_t firstFree() const {
        for (size_t i = 0; i < tokens().size(); ++i)
            if (isFree(tokens()[i].get())) return i;
        return tokens().size();
    }

    // One drop, checked against the plain rule; the token it took.
    SpriteToken* drop(engine::Vec2 at) {
        const size_t want = firstFree();
        const size_t before = tokens().size();
        battle->addGoldToken(at.x, at.y);
        EXPECT_EQ(tokens().size(), want < before ? before : before + 1) << "a new token while one was free";
        if (want >= tokens().size()) return nullptr;
        SpriteToken* t = tokens()[want].get();
        EXPECT_EQ(t->getPosition(), at) << "the drop did not take token " << want;
        return t;
    }

    // A token of its own at `at`, standing still or drifting by `speed`.
    SpriteToken* place(engine::Vec2 at, engine::Vec2 speed = {0, 0}) {
        battle->beginDrops();
        SpriteToken* t = drop(at);
        battle->endDrops();
        if (t) {
            t->mSpeedX = speed.x;
            t->mSpeedY = speed.y;
            t->mSpeedScaled = true;
        }
        return t;
    }

    // A frame, then drops made together, as a benchmark's stand-ins for
    // enemies' drops are, each against the plain rule; what the walk kept
    // agrees with the tokens before each drop.
    void frameThenDrops(const std::vector<engine::Vec2>& drops) {
        stepFrames(1);
        quietEnemies();
        battle->beginDrops();
        EXPECT_EQ(battle->pickupStateFault(), "");
        for (const engine::Vec2& at : drops) {
            drop(at);
            EXPECT_EQ(battle->pickupStateFault(), "");
        }
        battle->endDrops();
    }

    float W = 0, H = 0, D = 0;
};

// Each history prepares some tokens and the player, then plays frames with
// the drops `drops` gives between them; `during` may move the player before
// a frame.
struct PickupHistory {
    const char* name;
    std::function<void()> prepare;
    std::function<std::vector<engine::Vec2>(int frame)> drops;
    std::function<void(int frame)> during;
    int frames;
    // Gold tokens cut to one point square, so one step of a flight (about a
    // thirtieth of the way to the player) carries one from inside the
    // screen to beyond its edge and the margin of its own size.
    bool tiny = false;
};

// Gives every gold frame a one-point rectangle while it lives, then the
// frames back.
class TinyGoldFrames {
public:
    TinyGoldFrames() {
        auto& cache = engine::frameCache();
        for (int look = 1; look <= 3; ++look) {
            for (int d = 1; d <= 8; ++d) {
                const std::string name = "gold_token" + std::to_string(look) + std::to_string(d) + ".png";
                engine::RefPtr<engine::SpriteFrame> old(cache.frame(name));
                mKept.emplace_back(name, old);
                cache.addFrame(name, engine::SpriteFrame::create(old->texture(), engine::Rect(0, 0, 1, 1), name));
            }
        }
    }
    ~TinyGoldFrames() {
        for (const auto& [name, frame] : mKept) engine::frameCache().addFrame(name, frame);
    }
    TinyGoldFrames(const TinyGoldFrames&) = delete;
    TinyGoldFrames& operator=(const TinyGoldFrames&) = delete;

private:
    std::vector<std::pair<std::string, engine::RefPtr<engine::SpriteFrame>>> mKept;
};

TEST_F(BattlePickupReuseTest, EveryDropTakesTheFirstFreeTokenWhateverHappenedSinceTheLastFrame) {
    const auto player = [this] { return rec().mPlayer; };
    // One drop in the middle, far from the player, every frame; every third
    // frame one off screen (it stays free) and one more after it.
    const auto usual = [this](int f) {
        std::vector<engine::Vec2> d = {{0.55f * W + 3.0f * static_cast<float>(f), 0.15f * H}};
        if (f % 3 == 1) {
            d.push_back({-4 * goldWidth(), 0.5f * H});
            d.push_back({0.6f * W, 0.85f * H});
        }
        return d;
    };
    const std::vector<PickupHistory> histories = {
        {"collected by the player",
         [&] {
             player()->setPosition(0.3f * W, 0.5f * H);
             for (int i = 0; i < 6; ++i)
                 place(i % 2 == 0 ? player()->getPosition()
                                    : engine::Vec2(0.6f * W + 30.0f * static_cast<float>(i), 0.8f * H));
         },
         usual, nullptr, 6},
        {"pulled towards a player beyond the left edge, off the screen",
         [&] {
             player()->setPosition(-0.5f * D, 0.5f * H);
             for (int i = 0; i < 4; ++i)
                 place({0.2f * D + 8.0f * static_cast<float>(i), 0.5f * H + 20.0f * static_cast<float>(i)});
             for (int i = 0; i < 3; ++i) place({0.7f * W, 0.2f * H + 40.0f * static_cast<float>(i)});
         },
         usual, nullptr, 45},
        {"still flying off the screen after the player moved away",
         [&] {
             player()->setPosition(-0.5f * D, 0.5f * H);
             for (int i = 0; i < 4; ++i)
                 place({0.2f * D + 8.0f * static_cast<float>(i), 0.45f * H + 15.0f * static_cast<float>(i)});
             place({0.7f * W, 0.3f * H});
         },
         usual,
         [&](int f) {
             if (f == 3) player()->setPosition(0.5f * W, 0.95f * H);
         },
         40},
        {"pulled in from beyond the left edge",
         [&] {
             // Near enough to be pulled, far enough to come on screen before
             // it is collected; no drop takes it while it is still off.
             player()->setPosition(0.9f * D - 1.5f * goldWidth(), 0.5f * H);
             place({0.7f * W, 0.3f * H});
             place({-1.5f * goldWidth(), 0.5f * H}, {-0.5f, 0});
         },
         [&](int f) { return f < 10 ? std::vector<engine::Vec2>{} : usual(f); }, nullptr, 30},
        {"drifting off the left edge",
         [&] {
             player()->setPosition(0.5f * W, 0.95f * H);
             for (int i = 0; i < 4; ++i)
                 place({3.0f + 2.0f * static_cast<float>(i), 0.2f * H + 50.0f * static_cast<float>(i)}, {-2.5f, 0});
             place({0.7f * W, 0.3f * H});
         },
         usual, nullptr, 30},
        {"bounced back from beyond the right edge",
         [&] {
             player()->setPosition(0.1f * W, 0.5f * H);
             place({0.7f * W, 0.3f * H});
         },
         [&](int f) {
             std::vector<engine::Vec2> d = usual(f);
             d.push_back({W + 1.5f * goldWidth(), 0.3f * H + 10.0f * static_cast<float>(f)}); // free until the walk
             return d;
         },
         nullptr, 8},
        {"tiny, pulled off the screen within one frame",
         [&] {
             player()->setPosition(-0.9f * D, 0.5f * H);
             for (int i = 0; i < 6; ++i) place({2.0f + 1.5f * static_cast<float>(i), 0.5f * H + 4.0f * static_cast<float>(i)});
             place({0.7f * W, 0.3f * H});
         },
         usual, nullptr, 6, true},
        {"tiny, flying on off the screen after the player moved away",
         [&] {
             player()->setPosition(-0.8f * D, 0.5f * H);
             for (int i = 0; i < 6; ++i) place({0.08f * D + 3.0f * static_cast<float>(i), 0.5f * H + 4.0f * static_cast<float>(i)});
             place({0.7f * W, 0.3f * H});
         },
         usual,
         [&](int f) {
             if (f == 2) player()->setPosition(0.5f * W, 0.95f * H);
         },
         14, true},
    };
    for (const PickupHistory& h : histories) {
        SCOPED_TRACE(h.name);
        freshBattle();
        std::unique_ptr<TinyGoldFrames> tiny(h.tiny ? new TinyGoldFrames() : nullptr);
        h.prepare();
        const bool failedBefore = HasFailure();
        int reused = 0;
        for (int f = 0; f < h.frames && (failedBefore || !HasFailure()); ++f) {
            if (h.during) h.during(f);
            const size_t pool = tokens().size();
            const std::vector<engine::Vec2> drops = h.drops(f);
            frameThenDrops(drops);
            reused += static_cast<int>(drops.size()) - static_cast<int>(tokens().size() - pool);
        }
        // Tokens were freed and taken again, so the drops had a choice.
        EXPECT_GT(reused, 2);
    }
}

// Drops of enemies shot down inside a frame, before that frame's walk, take
// the tokens the frame before freed (collected there) in list order, and new
// tokens only once none is free.
TEST_F(BattlePickupReuseTest, DropsOfAFramesHitsTakeTheTokensTheFrameBeforeFreed) {
    rec().mPlayer->setPosition(40, 40);
    for (int i = 0; i < 12; ++i) {
        const bool collected = i == 1 || i == 4 || i == 5 || i == 9;
        place(collected ? rec().mPlayer->getPosition() : engine::Vec2(200 + 60 * static_cast<float>(i), 560));
    }
    stepFrames(1);
    quietEnemies();
    std::vector<size_t> free;
    for (size_t i = 0; i < tokens().size(); ++i)
        if (isFree(tokens()[i].get())) free.push_back(i);
    ASSERT_EQ(free, (std::vector<size_t>{1, 4, 5, 9}));

    for (int i = 0; i < 8; ++i) {
        SpriteHelicopter* e = rec().mEnemyWave1[i];
        e->setPosition(300 + 40 * static_cast<float>(i), 300);
        e->setVisible(true);
        e->mCrashed = false;
        e->mDive = false;
        e->mSpeedX = 0;
        e->mLife = e->mMaxLife = 1;
        SpriteMissle* m = rec().mPlayer->addMissle(nullptr, rec().mRedMissleFrames, e->getPositionX(), 300, 1, false, false);
        m->mSpeedX = 0;
    }
    const size_t pool = tokens().size();
    const int32_t score = rec().mScore;
    stepFrames(1);
    ASSERT_GT(rec().mScore, score) << "no enemy was shot down";
    std::vector<size_t> taken;
    for (size_t i : free)
        if (!isFree(tokens()[i].get())) taken.push_back(i);
    const size_t made = tokens().size() - pool;
    EXPECT_EQ(taken, std::vector<size_t>(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(taken.size())));
    if (made > 0) {
        EXPECT_EQ(taken, free) << "a new token while one was free";
    }
    EXPECT_GE(taken.size() + made, 5u) << "too few drops to take every free token";
}

std::vector<std::string>& pickupContracts() {
    static std::vector<std::string> seen;
    return seen;
}
void recordPickupContract(const char* what, const char*, int) { pickupContracts().push_back(what); }

// What the walk kept holds only while the battle alone changes its tokens: a
// token hidden behind its back is named, and a validating build stops at
// the next drop that would rely on it. A single drop from outside the frame
// never relies on it.
TEST_F(BattlePickupReuseTest, ATokenHiddenBehindTheWalksBackIsNamed) {
    for (int i = 0; i < 3; ++i) place({0.5f * W + 40 * static_cast<float>(i), 0.5f * H});
    stepFrames(1);
    battle->beginDrops();
    EXPECT_EQ(battle->pickupStateFault(), "");
    tokens()[1]->setVisible(false);
    const std::string fault = battle->pickupStateFault();
    EXPECT_NE(fault.find("pickup 1 hidden at"), std::string::npos) << fault;
    if (engine::framesValidated()) {
        pickupContracts().clear();
        const engine::BrokenContractHandler before = engine::setBrokenContractHandler(recordPickupContract);
        battle->addGoldToken(0.5f * W, 0.2f * H);
        engine::setBrokenContractHandler(before);
        ASSERT_EQ(pickupContracts().size(), 1u);
        EXPECT_EQ(pickupContracts()[0], fault);
    }
    battle->endDrops();
    EXPECT_EQ(battle->pickupStateFault(), "") << "outside a frame's or a batch's drops nothing is relied on";
    tokens()[0]->setVisible(false);
    const engine::Vec2 at(0.3f * W, 0.7f * H);
    battle->addGoldToken(at.x, at.y);
    EXPECT_EQ(tokens()[0]->getPosition(), at);
}

}  // namespace
