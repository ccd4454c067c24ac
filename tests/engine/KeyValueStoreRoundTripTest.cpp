// What the store writes it reads back: random keys and texts of every byte,
// of every size up to the 16 MiB a store file may hold, saved and loaded
// again compare equal; a store that would be bigger is not written at all.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;
using platformtest::TempFolder;

namespace {

constexpr size_t kCap = 16u << 20; // the largest store file read

struct Shape {
    const char* label;
    int entries;
    size_t longestText;
    std::string alphabet; // bytes drawn from; "" is every byte 0-255
};

std::string randomBytes(std::mt19937& rng, size_t n, const std::string& alphabet) {
    std::string out(n, '\0');
    for (char& c : out) {
        const uint32_t r = rng();
        c = alphabet.empty() ? static_cast<char>(r & 0xFF) : alphabet[r % alphabet.size()];
    }
    return out;
}

std::map<std::string, KeyValueStore::Entry> randomEntries(std::mt19937& rng, const Shape& shape) {
    std::map<std::string, KeyValueStore::Entry> out;
    for (int i = 0; i < shape.entries; ++i) {
        const std::string key = randomBytes(rng, rng() % 24, shape.alphabet);
        if (rng() % 4 == 0) out[key] = {true, static_cast<int32_t>(rng()), {}};
        else out[key] = {false, 0, randomBytes(rng, rng() % (shape.longestText + 1), shape.alphabet)};
    }
    return out;
}

std::string stderrOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(KeyValueStoreRoundTrip, RandomStoresOfAnyBytesReadBackEqual) {
    const std::string controls = std::string("\0\x01\t\n\r\x1b\x1f\x7f\\", 9);
    const Shape shapes[] = {
        {"every byte, short", 200, 40, ""},
        {"every byte, long texts", 40, 60000, ""},
        {"control bytes, DEL and backslashes", 100, 300, controls},
        {"UTF-8 pieces", 100, 200, "a\xc3\xa9\xe8\xaf\xad\xf0\x9f\x92\xa5\xed\xa0\x80\xc0\xaf"},
        {"one huge text of every byte", 1, 3u << 20, ""},
    };
    std::mt19937 rng(20261226);
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 3; ++round) {
            TempFolder dir;
            const std::string path = dir.file("store.txt");
            const auto entries = randomEntries(rng, shape);
            {
                KeyValueStore store(path);
                for (const auto& [key, e] : entries) {
                    if (e.isInt) store.setInt(key, e.i);
                    else store.setText(key, e.s);
                }
                ASSERT_TRUE(store.flush()) << shape.label;
            }
            std::string said;
            std::unique_ptr<KeyValueStore> again;
            said = stderrOf([&] { again = std::make_unique<KeyValueStore>(path); });
            ASSERT_EQ(said, "") << shape.label;
            size_t found = 0;
            for (const auto& [key, e] : entries) {
                ASSERT_TRUE(again->hasKey(key)) << shape.label;
                if (e.isInt) EXPECT_EQ(again->getInt(key), e.i) << shape.label;
                else EXPECT_EQ(again->getText(key), e.s) << shape.label;
                ++found;
            }
            EXPECT_EQ(found, entries.size());
            EXPECT_EQ(again->serialize(), platformtest::readFile(path)) << shape.label;
        }
    }
}

// DEL (0x7F) is plain text to the reader, so the writer keeps it as one
// byte: a store of DEL bytes just under the cap is saved and read back
// (written as \x7f it would have been four times the cap).
TEST(KeyValueStoreRoundTrip, DelBytesAreWrittenAsTheyStand) {
    KeyValueStore store;
    store.setText("d", std::string(3, '\x7f'));
    EXPECT_NE(store.serialize().find("s\td\t\x7f\x7f\x7f\n"), std::string::npos) << store.serialize();

    TempFolder dir;
    const std::string path = dir.file("store.txt");
    {
        KeyValueStore big(path);
        big.setText("padding", std::string(kCap - 1000, '\x7f'));
        ASSERT_TRUE(big.flush());
    }
    KeyValueStore again(path);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_EQ(again.getText("padding").size(), kCap - 1000);
}

// Over the cap the save is refused in one line and the last good file stays;
// once the store is small enough again it saves.
TEST(KeyValueStoreRoundTrip, AStoreOverTheCapIsNotWritten) {
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"a text one byte too long", std::string(kCap, 'x')},
        {"control bytes that escape to four times their size", std::string(5u << 20, '\x01')},
        {"invalid UTF-8 that escapes to four times its size", std::string(5u << 20, '\xff')},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        KeyValueStore store(path);
        store.setInt("GOLD_NUM", 3480);
        ASSERT_TRUE(store.flush());
        const std::string good = platformtest::readFile(path);

        store.setText("padding", c.text);
        bool saved = true;
        const std::string said = stderrOf([&] { saved = store.flush(); });
        EXPECT_FALSE(saved) << c.label;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("16 MiB"), std::string::npos) << said;
        EXPECT_TRUE(store.lastSaveFailed());
        EXPECT_EQ(platformtest::readFile(path), good) << c.label;
        EXPECT_FALSE(platformtest::fileExists(path + ".tmp")) << c.label;
        EXPECT_EQ(stderrOf([&] { store.flush(); }), "") << "told once";

        store.remove("padding");
        store.setInt("GOLD_NUM", 3500);
        stderrOf([&] { saved = store.flush(); });
        EXPECT_TRUE(saved) << c.label;
        EXPECT_FALSE(store.lastSaveFailed());
        EXPECT_EQ(KeyValueStore(path).getInt("GOLD_NUM"), 3500) << c.label;
    }
}

// Exactly at the cap is still a store.
TEST(KeyValueStoreRoundTrip, AFileOfExactlyTheCapIsSavedAndRead) {
    KeyValueStore probe;
    probe.setText("padding", "");
    const size_t overhead = probe.serialize().size();
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    {
        KeyValueStore store(path);
        store.setText("padding", std::string(kCap - overhead, 'p'));
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(platformtest::readFile(path).size(), kCap);
    KeyValueStore again(path);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_EQ(again.getText("padding").size(), kCap - overhead);
}
