// The battle's keys in a real window: 1 2 3 press the specials in their
// order on screen from the left, each unlocked button shows its key's hint
// until that key has been used once, and - = step the master volume kept in
// the player's settings.
#include "WindowSupport.h"

namespace desktoptest {
namespace {

bool labelShown(const std::vector<DumpLine>& lines, const std::string& text) {
    for (const DumpLine& l : lines)
        if (l.at("kind") == "label" && l.count("text") && l.at("text") == text) return l.at("visible") == "true";
    return false;
}

// Pixels of the hint's gold frame in the top fifth of the button
// showing `image` (a 1136x640 window shows the world one to one).
int hintPixels(const Picture& shot, const std::vector<DumpLine>& lines, const std::string& image, int nth = 0) {
    for (const DumpLine& l : lines) {
        if (l.at("kind") != "menu-item" || l.at("image") != image || nth-- > 0) continue;
        const float x = std::stof(l.at("wx")), y = std::stof(l.at("wy"));
        const float w = std::stof(l.at("w")) * std::stof(l.at("sx")), h = std::stof(l.at("h")) * std::stof(l.at("sy"));
        int n = 0;
        for (int py = static_cast<int>(640 - y - h / 2); py < static_cast<int>(640 - y - h * 0.3f); ++py)
            for (int px = static_cast<int>(x - w / 2); px < static_cast<int>(x + w / 2); ++px)
                if (colourDistance(shot.at(px, py), 0xffffd65a) <= 12) ++n;
        return n;
    }
    ADD_FAILURE() << "no " << image << " in the battle";
    return 0;
}

TEST(KeyHintsWindow, KeysPressTheRowFromTheLeftAndTheirHintsGoOnceUsed) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    // A fresh save flies the first upgrade level: from the left lock, lock, big fire 2.
    platformtest::writeFile(dir.file("keys.txt"),
                            "at 10 press btn_resume_en.png\n"
                            "at 40 screenshot " + dir.file("before.png") + "\nat 40 dump\n"
                            "at 41 key 1\nat 45 dump\n"
                            "at 46 key 2\nat 50 dump\n"
                            "at 51 key Space\nat 51 key E\nat 52 key 3\nat 53 key -\nat 54 key -\nat 55 key =\n"
                            "at 60 screenshot " + dir.file("after.png") + "\nat 60 dump\nat 61 quit\n");
    ASSERT_EQ(runGame("--fast --seed 5 --lang en --save '" + dir.file("store.txt") + "' --script '" +
                          dir.file("keys.txt") + "' --dump-file '" + dir.file("dump.json") + "'",
                      dir.file("log.txt"), true),
              0)
        << platformtest::readFile(dir.file("log.txt.err"));

    // Key 1 is the leftmost button, big fire 3's lock; key 2 the next, big fire 1's.
    const auto afterOne = dumpAt(dir.file("dump.json"), 45), afterTwo = dumpAt(dir.file("dump.json"), 50);
    EXPECT_TRUE(labelShown(afterOne, "Unlocked on level 5"));
    EXPECT_FALSE(labelShown(afterOne, "Unlocked on level 2"));
    EXPECT_TRUE(labelShown(afterTwo, "Unlocked on level 2"));
    EXPECT_FALSE(labelShown(afterTwo, "Unlocked on level 5"));
    // Key 3 is big fire 2: its piercing missile flies.
    bool pierced = false;
    for (const DumpLine& l : dumpAt(dir.file("dump.json"), 60))
        pierced |= l.at("image").rfind("bf2", 0) == 0 && l.at("visible") == "true";
    EXPECT_TRUE(pierced);

    // - - = : one step down from full, kept in the settings, not in the game's store.
    const std::string settings = platformtest::readFile(dir.file("log.txt") + ".config/rotorfall/settings.ini");
    EXPECT_NE(settings.find("\nmaster = 9\n"), std::string::npos) << settings;
    EXPECT_EQ(platformtest::readFile(dir.file("store.txt")).find("MASTER_VOLUME"), std::string::npos);
    // The keys used are remembered: their hints do not come back next time.
    EXPECT_NE(settings.find("\nhints_used = fire shield special3\n"), std::string::npos)
        << settings;

    Picture before, after;
    ASSERT_TRUE(before.load(dir.file("before.png")));
    ASSERT_TRUE(after.load(dir.file("after.png")));
    const auto buttons = dumpAt(dir.file("dump.json"), 40), later = dumpAt(dir.file("dump.json"), 60);
    const std::pair<const char*, int> hinted[] = {{"btn_fire.png", 0}, {"btn_shield.png", 0}, {"btn_bigfire2.png", 0}};
    for (auto [image, nth] : hinted) {
        EXPECT_GT(hintPixels(before, buttons, image, nth), 15) << image << " shows its key";
        EXPECT_LT(hintPixels(after, later, image, nth), 3) << image << "'s hint is gone once its key was used";
    }
    for (int nth : {0, 1})
        EXPECT_LT(hintPixels(before, buttons, "btn_lock.png", nth), 3) << "a locked special shows no key";
}

} // namespace
} // namespace desktoptest
