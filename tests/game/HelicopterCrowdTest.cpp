// What lets a crowd of helicopters step cheaply: a hidden life bar is not moved
// by the step, yet shows where the step would have put it; and helicopters
// have storage of their own, taken again once released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "engine/Contract.h"

namespace {

using combattest::CombatTest;
using engine::DrawingNode;
using engine::Vec2;

class HelicopterCrowdTest : public CombatTest {
protected:
    // Where the battle puts a helicopter's life bar: centred over it, 10 points
    // (a boss 22) above its top, in scaled points.
    static Vec2 lifeBarOver(const SpriteHelicopter& heli, Vec2 at, float s) {
        const float top = at.y + heli.getContentSize().height * s / 2;
        return {at.x, top + (heli.mMoveType == 3 ? 22 : 10) * s};
    }
    static std::vector<DrawingNode*> lifeBar(const SpriteHelicopter& heli) {
        return {heli.mLifeBarBack.get(), heli.mLifeBarFrame.get(), heli.mLifeBarFill.get()};
    }
};

TEST_F(HelicopterCrowdTest, AHiddenLifeBarShowsWhereTheLastStepWouldHavePutIt) {
    const float s = 1.25f;
    // Each case starts with a helicopter of 10 life at (300, 320) flying at
    // -4 points a frame (a boss also 2 up), its bar placed over it once.
    struct Case {
        const char* what;
        int moveType;
        bool barShownFirst; // hit once before the hide, so the bar showed and followed the steps
        int stepsShown;     // steps while it shows
        enum Hide { FullLife, Crash, Rebuilt } hide;
        int stepsHidden;   // steps while hidden
        bool movedAfter;   // moved after its last step, as a dive's flight does
        Vec2 lastStepAt;   // where the helicopter stood after its last step
    };
    const Case cases[] = {
        {"an enemy at full life, hit after five steps", 1, false, 0, Case::FullLife, 5, false, {280, 320}},
        {"an enemy moved by its dive after its last step", 1, false, 0, Case::FullLife, 3, true, {288, 320}},
        {"a bar healed away and never stepped since", 1, true, 2, Case::FullLife, 0, true, {292, 320}},
        {"a bar healed away, then stepped", 1, true, 2, Case::FullLife, 4, false, {276, 320}},
        {"a crashed enemy taken again for a new wave", 1, true, 1, Case::Crash, 6, false, {272, 320}},
        {"an enemy hidden as a wave is built", 1, false, 0, Case::Rebuilt, 2, false, {292, 320}},
        {"a boss at full life", 3, false, 0, Case::FullLife, 5, false, {280, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto heli = makeHeli(c.moveType, s, {300, 320});
        heli->mSpeedX = -4;
        heli->mSpeedY = 2;
        heli->updateHeliOnly();
        heli->setPosition(300, 320); // every case counts its steps from here
        if (c.barShownFirst) {
            heli->onMissleHit(5, crashFrames, nullptr, false);
            ASSERT_TRUE(heli->mLifeBarBack->isVisible());
        }
        for (int i = 0; i < c.stepsShown; ++i) heli->updateHeliOnly();
        switch (c.hide) {
        case Case::FullLife:
            heli->mLife = heli->mMaxLife;
            heli->updateLifeBar();
            break;
        case Case::Crash:
            heli->crashCallBack();
            heli->setVisible(true); // the battle takes it for a new wave
            heli->mCrashed = false;
            heli->mLife = heli->mMaxLife = 10;
            break;
        case Case::Rebuilt:
            heli->hideLifeBar();
            break;
        }
        for (DrawingNode* n : lifeBar(*heli)) ASSERT_FALSE(n->isVisible());
        for (int i = 0; i < c.stepsHidden; ++i) heli->updateHeliOnly();
        ASSERT_EQ(heli->getPosition(), c.lastStepAt);
        if (c.movedAfter) heli->setPosition(150, 200);

        heli->onMissleHit(2, crashFrames, nullptr, false);
        const Vec2 expected = lifeBarOver(*heli, c.lastStepAt, s);
        for (DrawingNode* n : lifeBar(*heli)) {
            EXPECT_TRUE(n->isVisible());
            EXPECT_FLOAT_EQ(n->getPositionX(), expected.x);
            EXPECT_FLOAT_EQ(n->getPositionY(), expected.y);
        }
        // Shown again, it follows the steps.
        heli->setPosition(100, 120);
        heli->updateHeliOnly();
        const Vec2 next = lifeBarOver(*heli, heli->getPosition(), s);
        for (DrawingNode* n : lifeBar(*heli)) {
            EXPECT_FLOAT_EQ(n->getPositionX(), next.x);
            EXPECT_FLOAT_EQ(n->getPositionY(), next.y);
        }
    }
}

TEST_F(HelicopterCrowdTest, ABarShownByThePlayersSetUpIsPlacedByTheNextStep) {
    // The player's bar shows from the start, also at full life after a hide.
    auto heli = makeHeli(0, 1.0f, {200, 240});
    heli->mLife = heli->mMaxLife;
    heli->updateLifeBar();
    heli->updateHeliOnly();
    heli->setPosition(210, 250);
    heli->showLifeBar();
    const Vec2 shownAt = lifeBarOver(*heli, {200, 240}, 1.0f);
    for (DrawingNode* n : lifeBar(*heli)) {
        EXPECT_TRUE(n->isVisible());
        EXPECT_FLOAT_EQ(n->getPositionX(), shownAt.x);
        EXPECT_FLOAT_EQ(n->getPositionY(), shownAt.y);
    }
    heli->updateHeliOnly();
    const Vec2 next = lifeBarOver(*heli, {210, 250}, 1.0f);
    for (DrawingNode* n : lifeBar(*heli)) {
        EXPECT_FLOAT_EQ(n->getPositionX(), next.x);
        EXPECT_FLOAT_EQ(n->getPositionY(), next.y);
    }
}

std::vector<std::string>& reportedContracts() {
    static std::vector<std::string> seen;
    return seen;
}
void recordContract(const char* what, const char*, int) { reportedContracts().push_back(what); }

TEST_F(HelicopterCrowdTest, AValidatingBuildReportsALifeBarShownBehindItsHelicoptersBack) {
    if (!engine::framesValidated()) GTEST_SKIP() << "built without ROTORFALL_VALIDATE";
    reportedContracts().clear();
    const engine::BrokenContractHandler before = engine::setBrokenContractHandler(recordContract);
    auto heli = makeHeli(1);
    heli->updateLifeBar(); // full life: hidden, and no longer moved by the step
    heli->updateHeliOnly();
    EXPECT_TRUE(reportedContracts().empty());
    heli->mLifeBarFill->setVisible(true); // shown without showLifeBar: it would show where it was hidden
    heli->updateHeliOnly();
    engine::setBrokenContractHandler(before);
    ASSERT_EQ(reportedContracts().size(), 1u);
    EXPECT_NE(reportedContracts()[0].find("life bar"), std::string::npos) << reportedContracts()[0];
}

// Under AddressSanitizer every helicopter comes from the heap, so a use after
// release is caught; the places are the heap's then.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnStorage = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnStorage = false;
#else
constexpr bool kOwnStorage = true;
#endif
#else
constexpr bool kOwnStorage = true;
#endif

TEST_F(HelicopterCrowdTest, HelicoptersKeepTheirOwnStateThroughACrowdMadeAndReleasedTwice) {
    engine::SpriteFrame* frame = engine::frameCache().frame(heliResTable[0].frames[0]);
    std::vector<engine::RefPtr<SpriteHelicopter>> crowd;
    // More than one slab's worth, so the storage grows while they are made.
    for (int i = 0; i < 150; ++i) {
        crowd.push_back(SpriteHelicopter::createWithSpriteFrame(frame));
        ASSERT_TRUE(crowd.back());
        crowd.back()->mKillScore = i;
        crowd.back()->setPosition(static_cast<float>(i), -static_cast<float>(i));
    }
    std::set<const SpriteHelicopter*> released;
    for (size_t i = 0; i < crowd.size(); i += 2) {
        released.insert(crowd[i].get());
        crowd[i].reset();
    }
    // A second crowd into the released places.
    for (size_t i = 0; i < crowd.size(); i += 2) {
        crowd[i] = SpriteHelicopter::createWithSpriteFrame(frame);
        ASSERT_TRUE(crowd[i]);
        crowd[i]->mKillScore = 1000 + static_cast<int>(i);
        crowd[i]->setPosition(-1, -1);
    }
    std::set<const SpriteHelicopter*> places;
    std::set<const SpriteHelicopter*> secondCrowd;
    for (size_t i = 0; i < crowd.size(); ++i) {
        const SpriteHelicopter* h = crowd[i].get();
        EXPECT_TRUE(places.insert(h).second) << "two live helicopters share one place: " << i;
        if (kOwnStorage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h) % 64, 0u) << i;
        }
        if (i % 2 == 0) {
            secondCrowd.insert(h);
            EXPECT_EQ(h->mKillScore, 1000 + static_cast<int>(i));
            EXPECT_EQ(h->getPosition(), Vec2(-1, -1));
        } else {
            EXPECT_EQ(h->mKillScore, static_cast<int>(i)) << "a new helicopter overwrote a live one";
            EXPECT_EQ(h->getPosition(), Vec2(static_cast<float>(i), -static_cast<float>(i)));
        }
        EXPECT_TRUE(h->mLifeBarBack && h->mShield);
    }
    if (kOwnStorage) {
        // The lowest free places are taken first: a released place the second
        // crowd left free lies above every place it took.
        const auto lowestFree = [&](const SpriteHelicopter* r) {
            return secondCrowd.count(r) != 0 || std::less<const SpriteHelicopter*>()(*secondCrowd.rbegin(), r);
        };
        EXPECT_TRUE(std::all_of(released.begin(), released.end(), lowestFree));
    }
}

} // namespace
