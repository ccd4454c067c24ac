// The storage the battle's helicopters, missiles and pickups come from: slots
// on whole cache lines, handed out lowest first and never twice, taken again
// once released; a wrong release is reported and changes nothing; and the
// battle finds a node of its own whose slot is counted free (the validating
// build asks after every frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "NodeStorage.h"
#include "engine/Contract.h"

namespace storagetest {

std::vector<std::string>& reports() {
    static std::vector<std::string> seen;
    return seen;
}
void record(const char* what, const char*, int) { reports().push_back(what); }

// Records broken contracts while it lives.
struct Reporting {
    engine::BrokenContractHandler before;
    Reporting() : before(engine::setBrokenContractHandler(record)) { reports().clear(); }
    ~Reporting() { engine::setBrokenContractHandler(before); }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;
};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(NodeStorageTest, SlotsAreWholeLinesHandedOutLowestFirstAndTakenAgainOnceReleased) {
    // 200-byte objects take 256-byte slots (four 64-byte lines); four to a slab.
    NodeStorage storage(200, 4);
    EXPECT_EQ(storage.slotSize(), 256u);
    std::vector<void*> slots;
    for (int i = 0; i < 10; ++i) slots.push_back(storage.take());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(address(slots[i]) % 64, 0u);
        EXPECT_TRUE(storage.inUse(slots[i]));
        // Within a slab, one after another in the order made.
        if (i % 4 != 0) {
            EXPECT_EQ(address(slots[i]), address(slots[i - 1]) + 256);
        }
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), 10u) << "a slot handed out twice";
    EXPECT_EQ(storage.inUseCount(), 10u);

    // Released in no particular order, they are taken again lowest first,
    // among the two slots of the third slab never handed out yet (the slabs
    // lie wherever the heap put them, so lowest is by address).
    std::vector<void*> free = {slots[7], slots[2], slots[5]};
    for (void* p : free) storage.give(p);
    EXPECT_FALSE(storage.inUse(slots[2]));
    EXPECT_EQ(storage.inUseCount(), 7u);
    free.push_back(static_cast<unsigned char*>(slots[9]) + 256);
    free.push_back(static_cast<unsigned char*>(slots[9]) + 512);
    std::sort(free.begin(), free.end(), [](void* a, void* b) { return address(a) < address(b); });
    for (void* expected : free) EXPECT_EQ(storage.take(), expected);
    EXPECT_EQ(storage.inUseCount(), 12u);
    EXPECT_EQ(storage.fault(), "");
}

TEST(NodeStorageTest, ASeededChurnNeverHandsOutASlotInUseAndAlwaysTheLowestFree) {
    std::mt19937 random(20261226);
    NodeStorage storage(100, 8); // 128-byte slots
    std::set<std::uintptr_t> inUse;
    std::set<std::uintptr_t> known; // every slot handed out so far
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const bool take = inUse.empty() || random() % 100 < 55;
        if (take) {
            std::set<std::uintptr_t> free;
            std::set_difference(known.begin(), known.end(), inUse.begin(), inUse.end(),
                                std::inserter(free, free.end()));
            const std::uintptr_t p = address(storage.take());
            ASSERT_EQ(inUse.count(p), 0u) << "handed out while in use";
            ASSERT_EQ(p % 64, 0u);
            // The lowest free one: the lowest known free slot, or one never
            // handed out yet that lies lower still.
            if (!free.empty()) {
                ASSERT_TRUE(p == *free.begin() || (p < *free.begin() && known.count(p) == 0))
                    << "not the lowest free slot";
            } else {
                ASSERT_EQ(known.count(p), 0u) << "no slot was free, so it must be a new one";
            }
            inUse.insert(p);
            known.insert(p);
        } else {
            auto it = inUse.begin();
            std::advance(it, static_cast<long>(random() % inUse.size()));
            storage.give(reinterpret_cast<void*>(*it));
            ASSERT_FALSE(storage.inUse(reinterpret_cast<void*>(*it)));
            inUse.erase(it);
        }
        ASSERT_EQ(storage.inUseCount(), inUse.size());
        if (step % 250 == 0) {
            ASSERT_EQ(storage.fault(), "");
        }
    }
    for (std::uintptr_t p : inUse) EXPECT_TRUE(storage.inUse(reinterpret_cast<void*>(p)));
    EXPECT_EQ(storage.fault(), "");
}

TEST(NodeStorageTest, AReleaseOfWhatItDoesNotHoldIsReportedAndChangesNothing) {
    NodeStorage other(200, 4);
    void* elsewhere = other.take();
    const auto heap = std::make_unique<unsigned char[]>(512);
    struct Case {
        const char* what;
        int slot;          // a slot of the storage, or -1
        std::ptrdiff_t at; // bytes into it (or the pointer below)
        void* pointer;
    };
    const Case cases[] = {
        {"a slot released twice", 1, 0, nullptr},
        {"inside a slot", 2, 64, nullptr},
        {"from the heap", -1, 0, heap.get()},
        {"a slot of another storage", -1, 0, elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeStorage storage(200, 4);
        std::vector<void*> slots;
        for (int i = 0; i < 3; ++i) slots.push_back(storage.take());
        storage.give(slots[1]); // slot 1 is free
        void* wrong = c.slot >= 0 ? static_cast<unsigned char*>(slots[static_cast<size_t>(c.slot)]) + c.at : c.pointer;
        {
            Reporting reporting;
            storage.give(wrong);
            ASSERT_EQ(reports().size(), 1u);
            EXPECT_NE(reports()[0].find("given back"), std::string::npos) << reports()[0];
        }
        EXPECT_EQ(storage.inUseCount(), 2u);
        EXPECT_TRUE(storage.inUse(slots[2]));
        EXPECT_EQ(storage.fault(), "");
        EXPECT_EQ(storage.take(), slots[1]) << "the free slot is still the one handed out next";
        EXPECT_NE(storage.take(), slots[2]) << "a slot in use was freed";
    }
    EXPECT_TRUE(other.inUse(elsewhere));
}

class NodeStorageBattleTest : public battletest::BattleTest {};

TEST_F(NodeStorageBattleTest, TheBattlesKindsComeFromSlotsOfTheirOwnAndGoBackToThem) {
    engine::SpriteFrame* frame = engine::frameCache().frame(heliResTable[0].frames[0]);
    ASSERT_NE(frame, nullptr);
    struct Kind {
        const char* what;
        NodeStorage& storage;
        size_t slot; // line-aligned slots: 480 bytes take 512, 248 and 240 take 256
        std::function<engine::RefPtr<engine::Node>()> make;
    };
    const Kind kinds[] = {
        {"helicopter", nodestorage::helicopters(), 512, [&] { return engine::RefPtr<engine::Node>(SpriteHelicopter::createWithSpriteFrame(frame)); }},
        {"missile", nodestorage::missles(), 256, [&] { return engine::RefPtr<engine::Node>(SpriteMissle::createWithSpriteFrame(frame)); }},
        {"pickup", nodestorage::tokens(), 256, [&] { return engine::RefPtr<engine::Node>(SpriteToken::createWithSpriteFrame(frame)); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.storage.slotSize(), k.slot);
        engine::RefPtr<engine::Node> node = k.make();
        ASSERT_TRUE(node);
        const engine::Node* place = node.get();
        if (!nodestorage::pooled()) {
            // Under AddressSanitizer they come from the heap, so a use after release is caught.
            EXPECT_FALSE(k.storage.inUse(place));
            continue;
        }
        const size_t before = k.storage.inUseCount();
        EXPECT_TRUE(k.storage.inUse(place));
        EXPECT_EQ(address(place) % 64, 0u);
        node.reset();
        EXPECT_FALSE(k.storage.inUse(place));
        EXPECT_EQ(k.storage.inUseCount(), before - 1);
        // It was the lowest free slot when made, so it is again.
        node = k.make();
        EXPECT_EQ(node.get(), place);
        EXPECT_EQ(k.storage.fault(), "");
    }
}

TEST_F(NodeStorageBattleTest, ANodeOfTheBattleInASlotCountedFreeIsFound) {
    if (!nodestorage::pooled()) GTEST_SKIP() << "nodes come from the heap under AddressSanitizer";
    startBattle();
    battle->menuFireCallback(nullptr);
    stepFrames(3);
    EXPECT_EQ(battle->storageFault(), "");
    struct Case {
        const char* what;
        NodeStorage& storage;
        engine::Node* node;
    };
    ASSERT_FALSE(rec().mPlayer->mMissleList.empty());
    const Case cases[] = {
        {"missile", nodestorage::missles(), rec().mPlayer->mMissleList.back().get()},
        {"helicopter", nodestorage::helicopters(), rec().mEnemyWave2[3]},
        {"helicopter", nodestorage::helicopters(), rec().mPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Its slot lost while it lives, as a release gone astray would.
        c.storage.give(c.node);
        const std::string fault = battle->storageFault();
        // Taken back before anything is made (the lower free slots go back again).
        std::vector<void*> lower;
        for (void* p = c.storage.take(); p != c.node; p = c.storage.take()) lower.push_back(p);
        for (void* p : lower) c.storage.give(p);
        EXPECT_NE(fault.find(std::string("a ") + c.what + " of the battle"), std::string::npos) << fault;
        EXPECT_EQ(battle->storageFault(), "");
    }
}

} // namespace storagetest
