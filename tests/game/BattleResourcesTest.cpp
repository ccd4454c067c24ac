// The battle's frame registration: exactly the listed names, each cut to the
// rectangle measured from its group's first picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BattleResources.h"
#include "GameTestSupport.h"
#include "HeliRes.h"

namespace {

// Cases that can run on the fixture's stock platform use this class. The shared-rectangle test at
// the end is a plain TEST instead, because it builds its own platforms, one of them on a different
// asset folder.
class BattleFrames : public gametest::GameTest {};
using gametest::TestPlatform;

// These four lists are compared with the frame cache as an exact set, so a frame added to or
// dropped from a loader must be changed here too. Helicopter frames are not listed; they come from
// heliResTable.
const char* const kMissleFrames[] = {
    "bullet_gray_1.png", "bullet_gray_2.png", "bullet_pink_1.png", "bullet_pink_2.png",
    "red_missle111.png", "red_missle112.png", "red_missle113.png", "red_missle114.png",
    "blue_missle1.png", "blue_missle2.png", "blue_missle3.png", "blue_missle4.png",
};
const char* const kCrashFrames[] = {
    "man_die1.png", "man_die2.png", "man_die3.png", "man_die4.png", "man_die5.png",
    "man_die6.png", "man_die7.png", "man_die8.png", "man_die9.png", "man_die10.png",
    "man_die11.png", "bullet_boom_01.png", "bullet_boom_02.png", "bullet_boom_03.png",
    "bullet_boom_04.png", "bullet_boom_05.png", "bullet_boom_06.png",
};
const char* const kEffectFrames[] = {
    "shield1.png", "shield2.png", "shield3.png", "shield4.png", "shield5.png", "shield6.png",
    "shield7.png", "shield8.png", "bf21.png", "bf22.png", "bf23.png", "bf24.png", "bf31.png",
    "bf32.png", "bf33.png", "bbf91.png", "bbf92.png", "bbf93.png", "bbf94.png", "bbf101.png",
    "bbf102.png", "bbf103.png", "bbf104.png", "bbf111.png", "bbf112.png", "bbf113.png",
    "bbf114.png", "bbbf11.png", "bbbf12.png", "bbbf13.png", "bbbf14.png", "bbbf31.png",
    "bbbf32.png", "bbbf21.png", "bbbf22.png", "bbbf23.png", "bbbf71.png", "bbbf72.png",
    "bbbf73.png", "bbf51.png", "bbf52.png", "bbf53.png", "bbf54.png",
};
// In the gold names the first digit is the kind (1 to 3) and the second the picture (1 to 8), so
// gold_token38.png is the last and gold_token19.png must not exist.
const char* const kTokenFrames[] = {
    "bullet_missle1.png", "bullet_missle2.png", "bullet_missle3.png", "bullet_missle4.png",
    "bullet_missle5.png", "bullet_missle6.png", "bullet_missle7.png", "bullet_missle8.png",
    "gold_token11.png", "gold_token12.png", "gold_token13.png", "gold_token14.png",
    "gold_token15.png", "gold_token16.png", "gold_token17.png", "gold_token18.png",
    "gold_token21.png", "gold_token22.png", "gold_token23.png", "gold_token24.png",
    "gold_token25.png", "gold_token26.png", "gold_token27.png", "gold_token28.png",
    "gold_token31.png", "gold_token32.png", "gold_token33.png", "gold_token34.png",
    "gold_token35.png", "gold_token36.png", "gold_token37.png", "gold_token38.png",
    "life_token1.png", "life_token2.png", "life_token3.png", "life_token4.png", "life_token5.png",
    "life_token6.png", "life_token7.png", "life_token8.png",
};

void loadAll() {
    BattleResources::loadMissleRes();
    BattleResources::loadCrashRes();
    BattleResources::loadHeliRes();
    BattleResources::loadTokenRes();
}

// Being a set, it folds a name that occurs twice, in the lists or in several helicopter rows, into
// one entry, which matches a cache that keeps one frame per name.
std::set<std::string> expectedNames() {
    std::set<std::string> names;
    names.insert(std::begin(kMissleFrames), std::end(kMissleFrames));
    names.insert(std::begin(kCrashFrames), std::end(kCrashFrames));
    names.insert(std::begin(kEffectFrames), std::end(kEffectFrames));
    names.insert(std::begin(kTokenFrames), std::end(kTokenFrames));
    // A row's frames end at the first empty name, so every row of the table needs that terminator
    // or the loop runs on past its frames.
    for (const _heliRes& set : heliResTable)
        for (int i = 0; set.frames[i][0] != '\0'; ++i) names.insert(set.frames[i]);
    return names;
}

// A missing picture is recorded as a failure and yields an empty rectangle. EXPECT is used with an
// early return because gtest's ASSERT macros cannot be used in a function that returns a value.
engine::Rect wholeImage(const std::string& file) {
    engine::Texture* t = engine::textureCache().texture(file);
    EXPECT_NE(t, nullptr) << "generated picture missing: " << file;
    if (!t) return {};
    return {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
}

TEST_F(BattleFrames, LoadersRegisterExactlyTheBattleFrames) {
    // The exact comparison below only means something from an empty cache: a frame left by earlier
    // work would show up as an unexpected name.
    ASSERT_EQ(engine::frameCache().size(), 0u);
    loadAll();
    const std::vector<std::string> names = engine::frameCache().names();
    const std::set<std::string> expected = expectedNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // The set comparison cannot see repeats: a cache listing one name twice would still give an
    // equal set, but its list would be one longer than expected.
    EXPECT_EQ(names.size(), expected.size()) << "one frame per name";

    // Literal checks at the ends of the numbering, independent of how expectedNames builds its
    // set: 11 is the last man_die picture, 8 the last of a gold kind.
    EXPECT_TRUE(engine::frameCache().has("man_die11.png"));
    EXPECT_TRUE(engine::frameCache().has("gold_token38.png"));
    EXPECT_FALSE(engine::frameCache().has("man_die12.png"));
    EXPECT_FALSE(engine::frameCache().has("gold_token19.png"));
    EXPECT_TRUE(engine::frameCache().has("heli_smart_black2.png"));
}

TEST_F(BattleFrames, LoadingAgainKeepsOneFramePerName) {
    loadAll();
    const size_t once = engine::frameCache().size();
    loadAll();
    EXPECT_EQ(engine::frameCache().size(), once);
    engine::SpriteFrame* frame = engine::frameCache().frame("heli_smart_black2.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name(), "heli_smart_black2.png");
}

// The whole picture of measure gives the rectangle that each member's frame must have. The measure
// need not be a member itself, as in the bullet_gray row.
struct Group {
    const char* measure;
    std::vector<std::string> members;
};

// Counts from 1 to last inclusive without padding, so a leading zero belongs in the prefix:
// "bullet_boom_0" with 6 gives bullet_boom_01.png to bullet_boom_06.png. That trick stops working
// at 10, which would become 010.
std::vector<std::string> numbered(const std::string& prefix, int last) {
    std::vector<std::string> out;
    for (int i = 1; i <= last; ++i) out.push_back(prefix + std::to_string(i) + ".png");
    return out;
}

TEST_F(BattleFrames, EveryFrameIsCutToItsGroupsMeasure) {
    loadAll();
    std::vector<Group> groups = {
        {"bullet_gray_1.png", {"bullet_gray_2.png"}},
        {"bullet_pink_1.png", {"bullet_pink_2.png"}},
        {"red_missle111.png", {"red_missle112.png", "red_missle113.png", "red_missle114.png"}},
        {"blue_missle1.png", numbered("blue_missle", 4)},
        {"man_die1.png", numbered("man_die", 11)},
        {"bullet_boom_01.png", numbered("bullet_boom_0", 6)},
        {"shield1.png", numbered("shield", 8)},
        {"bf21.png", numbered("bf2", 4)},
        {"bbf101.png", numbered("bbf10", 4)},
        {"bbbf21.png", {"bbbf22.png", "bbbf23.png"}},
        {"bullet_missle1.png", numbered("bullet_missle", 8)},
        {"life_token1.png", numbered("life_token", 8)},
        // The three gold kinds share the first kind's rectangle.
        {"gold_token11.png", numbered("gold_token1", 8)},
        {"gold_token11.png", numbered("gold_token2", 8)},
        {"gold_token11.png", numbered("gold_token3", 8)},
    };
    // Each helicopter row is its own group, measured by its first frame.
    for (const _heliRes& set : heliResTable) {
        Group g{set.frames[0], {}};
        for (int i = 0; set.frames[i][0] != '\0'; ++i) g.members.push_back(set.frames[i]);
        groups.push_back(g);
    }
    for (const Group& g : groups) {
        const engine::Rect rect = wholeImage(g.measure);
        for (const std::string& name : g.members) {
            engine::SpriteFrame* frame = engine::frameCache().frame(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->rect(), rect) << name << " measured by " << g.measure;
            // Only the rectangle is shared: the frame must still show the picture of its own name,
            // not the measure's.
            EXPECT_EQ(frame->texture(), engine::textureCache().texture(name)) << name;
        }
    }
    // The point of sharing: a second-kind gold picture keeps the first kind's cut.
    EXPECT_EQ(engine::frameCache().frame("gold_token21.png")->rect(),
              engine::frameCache().frame("gold_token11.png")->rect());
}

// The shared gold rectangle must hold even when a second-kind picture is
// larger than the first kind's: run the loaders on a copy of the asset tree
// whose gold_token21.png is a bigger picture.
TEST(BattleFramesSharedRect, GoldKindsKeepTheFirstKindsCutWhenLarger) {
    namespace fs = std::filesystem;
    // Both results are declared outside the block so that they outlive the first platform, which
    // is gone before the second one starts on the other asset folder.
    engine::Rect gold;
    std::string bigger;
    {
        TestPlatform env;
        gold = wholeImage("gold_token11.png");
        for (const std::string& name : expectedNames()) {
            const engine::Rect r = wholeImage(name);
            // Larger in both directions, so that a frame cut to its own picture could not equal
            // the gold rectangle. The set is sorted, so the same assets always give the same pick.
            if (r.size.width > gold.size.width && r.size.height > gold.size.height) {
                bigger = name;
                break;
            }
        }
    }
    ASSERT_FALSE(bigger.empty()) << "no battle picture larger than gold_token11.png";

    // A folder of this process's own: the test programs of the ARM builds
    // run this test side by side.
    const platformtest::TempFolder folder;
    const fs::path root = folder.path();
    for (const fs::directory_entry& e : fs::directory_iterator(ROTORFALL_ASSET_DIR)) {
        // A hand-made tree: no manifest to say what gold_token21.png should be.
        if (e.path().filename() == "gold_token21.png" || e.path().filename() == "manifest.txt") continue;
        // The target is made absolute because a relative symlink is resolved from the folder
        // holding the link, here the temporary one. Subfolders are linked whole, so one level of
        // iteration is enough.
        fs::create_symlink(fs::absolute(e.path()), root / e.path().filename());
    }
    // This name was skipped in the loop above; creating a link where one already exists would
    // throw.
    fs::create_symlink(fs::absolute(fs::path(ROTORFALL_ASSET_DIR) / bigger), root / "gold_token21.png");

    auto options = TestPlatform::defaultOptions();
    options.assetRoot = root.string();
    TestPlatform env(options);
    // Proves the swap took effect. With the usual picture in place, the checks below could pass
    // without testing anything.
    ASSERT_GT(wholeImage("gold_token21.png").size.width, gold.size.width);
    BattleResources::loadTokenRes();
    ASSERT_NE(engine::frameCache().frame("gold_token21.png"), nullptr);
    EXPECT_EQ(engine::frameCache().frame("gold_token21.png")->rect(), gold);
    EXPECT_EQ(engine::frameCache().frame("gold_token38.png")->rect(), gold);
}

} // namespace
