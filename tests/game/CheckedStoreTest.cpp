// Checked values in the key-value store, the saved-key helpers and localized
// picture names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "MyUtil.h"
#include "SavedKeys.h"

namespace {

// Checks that a stored integer counts only together with its matching checksum text, kept under
// the same key plus "_checksum". setInt writes the pair, and getInt compares the two: a match
// returns the stored value silently, while a mismatch logs two lines, stores the default with a
// new checksum and flushes. Tests on this fixture reach the same entries through env.store(), so
// they can inspect or alter them without going through MyUtil. Their expected texts come from
// calChecksum, which the first test ties to literal strings. The remaining tests cover the
// spelling of saved keys, the default levels and the picture name chosen by language.
class CheckedStoreOnPlatform : public gametest::GameTest {};
using gametest::TestPlatform;

// The two log lines of a failed check, in order. An entry that was never written is logged as an
// empty text, so the first line then ends in its padding spaces.
std::vector<std::string> verifyFailedLines(const std::string& stored) {
    return {"checksum      " + stored, "checksum verify failed."};
}

// The checksum texts are part of every player's saved progress: if one of
// these changes, every stored value resets to its default on the next run.
TEST(CheckedStore, ChecksumTextsArePinned) {
    struct Case { int32_t value; const char* key; const char* text; };
    // The rows fit value * 40503 + 1013 + sum, value * 69069 + 7717 + sum and value * 1103515 +
    // 31337 + sum in 32-bit arithmetic, where sum adds up the key's bytes. For 1000 under GOLD_NUM
    // (sum 629) the first number is 40503000 + 1013 + 629 = 40504642. Each 0xe9 byte adds -23, so
    // 5 under the last key gives 202515 + 1013 - 46 = 203482.
    const Case cases[] = {
        {0, "", "rf_1013_hl_7717_kx_31337"},
        {0, "GOLD_NUM", "rf_1642_hl_8346_kx_31966"},
        {1000, "GOLD_NUM", "rf_40504642_hl_69077346_kx_1103546966"},
        {-1, "KEY_BEST", "rf_-38860_hl_-60722_kx_-1071548"},
        // 32-bit wrap-around
        {2147483647, "level_of_7", "rf_2147445152_hl_2147423290_kx_2146412464"},
        {-2147483647 - 1, "KEY_TOTAL", "rf_-2147481919_hl_-2147475215_kx_-2147451595"},
        // bytes of 0x80 and above count as negative
        {5, "\xe9\xe9", "rf_203482_hl_353016_kx_5548866"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyUtil::calChecksum(c.value, c.key), c.text) << c.value << " " << c.key;
}

TEST(CheckedStore, ChecksumDependsOnTheKeyByteSum) {
    EXPECT_NE(MyUtil::calChecksum(7, "GOLD_NUM"), MyUtil::calChecksum(7, "KEY_BEST"));
    EXPECT_NE(MyUtil::calChecksum(7, "GOLD_NUM"), MyUtil::calChecksum(8, "GOLD_NUM"));
    // Same bytes in another order: same sum, same text.
    EXPECT_EQ(MyUtil::calChecksum(7, "AB"), MyUtil::calChecksum(7, "BA"));
}

TEST_F(CheckedStoreOnPlatform, FirstReadWritesTheDefaultWithItsChecksum) {
    // Flushes are compared with this starting count, so the test does not depend on how many the
    // set-up made.
    const uint64_t flushes = env.store().flushCount();
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, 0), 0);
    EXPECT_EQ(env.logLines(), verifyFailedLines(""));
    EXPECT_TRUE(env.store().hasKey("GOLD_NUM"));
    EXPECT_EQ(env.store().getInt("GOLD_NUM"), 0);
    EXPECT_EQ(env.store().getText("GOLD_NUM_checksum"), MyUtil::calChecksum(0, "GOLD_NUM"));
    EXPECT_EQ(env.store().flushCount(), flushes + 1);

    // From then on the pair is valid: no log, no flush.
    env.clearLog();
    // The default is now 55, so the 0 that comes back can only be the stored value.
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, 55), 0);
    EXPECT_TRUE(env.logLines().empty());
    EXPECT_EQ(env.store().flushCount(), flushes + 1);
}

TEST_F(CheckedStoreOnPlatform, WrittenValuesReadBackWithoutAFlush) {
    const uint64_t flushes = env.store().flushCount();
    // 42 is not in the list, so a read that fell back to its default would show. The lowest int is
    // written as a subtraction because 2147483648 does not fit in an int.
    for (int32_t v : {0, 1, -1, 1000000, 2147483647, -2147483647 - 1}) {
        MyUtil::setInt("KEY_SCORE", v);
        EXPECT_EQ(MyUtil::getInt("KEY_SCORE", 42), v);
    }
    // 0 has a checksum of its own: "KEY_SCORE" sums to 708 (GOLD_NUM's 629
    // gives rf_1642_hl_8346_kx_31966 above).
    MyUtil::setInt("KEY_SCORE", 0);
    // 1013 + 708 = 1721, 7717 + 708 = 8425 and 31337 + 708 = 32045; a value of 0 leaves just the
    // constants and the key's sum.
    EXPECT_EQ(env.store().getText("KEY_SCORE_checksum"), "rf_1721_hl_8425_kx_32045");
    EXPECT_TRUE(env.logLines().empty());
    EXPECT_EQ(env.store().flushCount(), flushes) << "setInt leaves flushing to its caller";
}

TEST_F(CheckedStoreOnPlatform, TamperedEntriesRevertToTheDefault) {
    // One way of breaking a valid pair. The lambdas capture nothing, which is what lets them
    // convert to a plain function pointer.
    struct Tamper {
        const char* what;
        void (*apply)(engine::KeyValueStore&);
    };
    const Tamper tampers[] = {
        {"edited value", [](engine::KeyValueStore& s) { s.setInt("GOLD_NUM", 999999); }},
        {"edited checksum", [](engine::KeyValueStore& s) { s.setText("GOLD_NUM_checksum", "rf_1_hl_2_kx_3"); }},
        {"lost checksum", [](engine::KeyValueStore& s) { s.remove("GOLD_NUM_checksum"); }},
        {"lost value", [](engine::KeyValueStore& s) { s.remove("GOLD_NUM"); }},
        {"checksum with extra text",
         [](engine::KeyValueStore& s) { s.setText("GOLD_NUM_checksum", s.getText("GOLD_NUM_checksum") + " "); }},
    };
    for (const Tamper& t : tampers) {
        // Each round starts from a valid pair again, since the round before left 7 in the store.
        // 500 differs from the default 7, so the return to the default can be seen.
        MyUtil::setInt("GOLD_NUM", 500);
        t.apply(env.store());
        // Taken after the tampering and before getInt, because the log quotes the text found in
        // the store and getInt then replaces it.
        const std::string stored = env.store().getText("GOLD_NUM_checksum");
        const uint64_t flushes = env.store().flushCount();
        env.clearLog();

        EXPECT_EQ(MyUtil::getInt("GOLD_NUM", 7), 7) << t.what;
        EXPECT_EQ(env.logLines(), verifyFailedLines(stored)) << t.what;
        EXPECT_EQ(env.store().getInt("GOLD_NUM"), 7) << t.what;
        EXPECT_EQ(env.store().getText("GOLD_NUM_checksum"), MyUtil::calChecksum(7, "GOLD_NUM")) << t.what;
        EXPECT_EQ(env.store().flushCount(), flushes + 1) << t.what;
    }
}

TEST_F(CheckedStoreOnPlatform, SameValueUnderTwoKeysIsNotInterchangeable) {
    MyUtil::setInt("KEY_BEST", 900);
    MyUtil::setInt("KEY_TOTAL", 900);
    // The byte sums are 630 for KEY_BEST and 716 for KEY_TOTAL, so equal values still get
    // different texts.
    EXPECT_NE(env.store().getText("KEY_BEST_checksum"), env.store().getText("KEY_TOTAL_checksum"));
    // Copying one key's pair onto another does not verify.
    env.store().setText("GOLD_NUM_checksum", env.store().getText("KEY_BEST_checksum"));
    env.store().setInt("GOLD_NUM", 900);
    // GOLD_NUM sums to 629, one less than KEY_BEST, and that is enough to reject the copied pair.
    EXPECT_EQ(MyUtil::getInt("GOLD_NUM", 0), 0);
}

// Uses TEST and not the fixture because it needs two platforms of its own, one after the other, on
// the same store file.
TEST(CheckedStore, ValuesSurviveARestartThroughTheStoreFile) {
    auto options = TestPlatform::defaultOptions();
    options.storePath = TestPlatform::freshStorePath("checked-restart");
    {
        TestPlatform env(options);
        MyUtil::setInt(SavedKeys::GOLD_NUM, 12345);
        MyUtil::setInt(SavedKeys::levelOf(3), 17);
        // setInt does not flush, so the test writes the file itself before the first platform goes
        // away.
        ASSERT_TRUE(env.store().flush());
    }
    TestPlatform env(options);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, 0), 12345);
    // The default for kind 3 is 2, so 17 must have come from the file.
    EXPECT_EQ(MyUtil::getInt(SavedKeys::levelOf(3), SavedKeys::defaultLevelOf(3)), 17);
    EXPECT_TRUE(env.logLines().empty());
}

TEST(SavedKeys, KeysKeepTheirSavedSpelling) {
    // Renaming a key would orphan every player's saved value under the old name.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {SavedKeys::GOLD_NUM, "GOLD_NUM"},
        {SavedKeys::KEY_TOTAL, "KEY_TOTAL"},
        {SavedKeys::KEY_SCORE, "KEY_SCORE"},
        {SavedKeys::KEY_BEST, "KEY_BEST"},
        {SavedKeys::KEY_NEW_BEST, "KEY_NEW_BEST"},
        {SavedKeys::COMPLETED_MISSION_COUNT, "COMPLETED_MISSION_COUNT"},
        {SavedKeys::START_MISSION_INDEX, "START_MISSION_INDEX"},
        {SavedKeys::SELECT_HELI, "SELECT_HELI"},
        {SavedKeys::OWN_HELI, "OWN_HELI"},
        {SavedKeys::UPGRADE_HELI_INDEX, "UPGRADE_HELI_INDEX"},
        {SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, "KEY_STORE_SCENE_NEED_REFRESH"},
        {SavedKeys::CHECKSUM_SUFFIX, "_checksum"},
    };
    for (const auto& [constant, text] : keys) EXPECT_STREQ(constant, text);
    EXPECT_EQ(SavedKeys::levelOf(0), "level_of_0");
    EXPECT_EQ(SavedKeys::levelOf(15), "level_of_15");
}

TEST(SavedKeys, DefaultLevelsOfTheKinds) {
    const int32_t expected[16] = {0, 2, 2, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11, 12};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(SavedKeys::defaultLevelOf(k), expected[k]) << k;
    // Kinds outside 0 to 15 get level 0 and are not looked up in the list.
    EXPECT_EQ(SavedKeys::defaultLevelOf(-1), 0);
    EXPECT_EQ(SavedKeys::defaultLevelOf(16), 0);
}

TEST_F(CheckedStoreOnPlatform, UnwrittenLevelReadsAsTheKindsDefault) {
    // Kind 7 starts at level 6 (shown as level 7); the read stores it.
    EXPECT_EQ(MyUtil::getInt(SavedKeys::levelOf(7), SavedKeys::defaultLevelOf(7)), 6);
    EXPECT_EQ(env.store().getInt("level_of_7"), 6);
    // A default of 0 no longer matters here: the first read stored 6 with a valid checksum.
    EXPECT_EQ(MyUtil::getInt(SavedKeys::levelOf(7), 0), 6);
}

TEST_F(CheckedStoreOnPlatform, LocalizedPicturesFollowTheDeviceLanguage) {
    struct Case { const char* language; const char* name; };
    const Case cases[] = {{"zh", "btn_start_cn.png"}, {"en", "btn_start_en.png"},
                          {"fr", "btn_start_en.png"}, {"ja", "btn_start_en.png"}};
    for (const Case& c : cases) {
        // The language changes within one run, so a name remembered from an earlier call would
        // fail the next case. Only "zh" selects the _cn picture; the other languages tried get
        // _en.
        env.platform().setLanguage(c.language);
        env.clearLog();
        EXPECT_EQ(MyUtil::getLocalizedImage("btn_start"), c.name) << c.language;
        EXPECT_EQ(env.logLines(), std::vector<std::string>{std::string("ssssssss========:") + c.name});
    }
}

} // namespace
