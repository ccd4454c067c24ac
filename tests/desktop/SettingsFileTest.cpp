// The player's settings file: what is saved reads back the same, a damaged
// or unknown entry reads as its default with one line said, and saving
// replaces the file whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "PlatformTestSupport.h"
#include "SettingsFile.h"

namespace {

using desktop::SettingsFile;

// Whatever the test writes on stderr while `f` runs.
template <class F>
std::string stderrOf(F&& f) {
    // The capture redirects the process's stderr and GoogleTest allows one at a time, so calls to
    // this helper must not nest. `f` also has to return normally, since the capture ends only in
    // the last line.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// Counts line ends, not pieces of text: "a\nb" gives 1, and a message without a final newline
// gives 0.
int lines(const std::string& s) {
    int n = 0;
    for (const char c : s) n += c == '\n';
    return n;
}

TEST(SettingsFile, WhatIsSavedReadsBackInTheNextRun) {
    platformtest::TempFolder dir;
    const std::string path = dir.file("config/rotorfall/settings.ini");
    {
        // The block ends this object before `again` is built, so the values checked later can only
        // have come from the file.
        SettingsFile fresh(path);
        EXPECT_FALSE(fresh.existed());
        const frontend::Settings& d = fresh.values();
        EXPECT_EQ(d.master, 10);
        EXPECT_EQ(d.music, 10);
        EXPECT_TRUE(d.keyHints && d.holdToFire && !d.muted && !d.fullscreen);
        EXPECT_EQ(d.keys[static_cast<size_t>(frontend::Action::Fire)], "Space");
        EXPECT_EQ(d.keys[static_cast<size_t>(frontend::Action::Left)], "Left");
        EXPECT_FALSE(platformtest::fileExists(path)) << "nothing is written until something changes";

        // A reference into the object itself: `save()` takes no arguments and writes whatever was
        // changed through it.
        frontend::Settings& s = fresh.values();
        // A field that `save()` or the reader dropped would come back as its default, so the
        // values here move away from the defaults checked above. The 0 for music must also survive
        // as a real value, not read as unset.
        s.master = 3;
        s.music = 0;
        s.effects = 7;
        s.muted = true;
        s.fullscreen = true;
        s.windowWidth = 1280;
        s.windowHeight = 960;
        s.language = "zh";
        s.keyHints = false;
        s.holdToFire = false;
        // One bit for each action, at the position of its enum value. Two bits are set so that a
        // reader keeping just one of them fails.
        s.hintsUsed = (1u << static_cast<int>(frontend::Action::Fire)) | (1u << static_cast<int>(frontend::Action::Up));
        s.keys[static_cast<size_t>(frontend::Action::Fire)] = "Left Ctrl";
        s.lastChest = 1767182400;
        fresh.save();
    }
    EXPECT_FALSE(platformtest::fileExists(path + ".new")) << "the temporary file is renamed over the old one";
    SettingsFile again(path);
    EXPECT_TRUE(again.existed());
    EXPECT_EQ(again.problem(), "");
    const frontend::Settings& s = again.values();
    EXPECT_EQ(s.master, 3);
    EXPECT_EQ(s.music, 0);
    EXPECT_EQ(s.effects, 7);
    EXPECT_TRUE(s.muted && s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 960);
    EXPECT_EQ(s.language, "zh");
    EXPECT_FALSE(s.keyHints || s.holdToFire);
    EXPECT_EQ(s.hintsUsed, (1u << static_cast<int>(frontend::Action::Fire)) | (1u << static_cast<int>(frontend::Action::Up)));
    EXPECT_EQ(s.keys[static_cast<size_t>(frontend::Action::Fire)], "Left Ctrl");
    // Shield was never changed, so rebinding Fire must leave the other keys at their defaults.
    EXPECT_EQ(s.keys[static_cast<size_t>(frontend::Action::Shield)], "E");
    EXPECT_EQ(s.lastChest, 1767182400);
}

TEST(SettingsFile, DamagedEntriesGiveDefaultsWithOneLine) {
    struct Case {
        const char* text;
        int master;        // as read
        const char* fire;  // the fire key as read
        // Null means the text reads without complaint, and then no ".damaged" copy may appear
        // either.
        const char* said;  // in the one line
    };
    const Case cases[] = {
        {"[sound]\nmaster = 4\n", 4, "Space", nullptr},
        {"[sound]\nmaster = 11\n", 10, "Space", "line 2"},
        {"[sound]\nmaster = -1\n", 10, "Space", "line 2"},
        {"[sound]\nmaster = four\n", 10, "Space", "line 2"},
        {"[sound]\nmaster 4\n", 10, "Space", "not 'name = value'"},
        {"[sound]\nloudness = 4\nmaster = 6\n", 6, "Space", "loudness"},
        {"[keys]\nfire = Escape\n", 10, "Space", "line 2"},
        {"[keys]\nfire = NoSuchKey\n[sound]\nmaster = 2\n", 2, "Space", "line 2"},
        {"[keys]\nfire = Left Ctrl\n", 10, "Left Ctrl", nullptr},
        {"\x01\x02\xff\xfe garbage\n[sound]\nmaster = 5\n[play\n", 5, "Space", "(and 1 more)"},
        {"", 10, "Space", nullptr},
    };
    for (const Case& c : cases) {
        platformtest::TempFolder dir;
        const std::string path = dir.file("settings.ini");
        platformtest::writeFile(path, c.text);
        // Reading and complaining happen in the constructor, so the object is built inside the
        // capture. Failed expectations print to stdout and do not add to `said`.
        const std::string said = stderrOf([&] {
            SettingsFile f(path);
            EXPECT_EQ(f.values().master, c.master) << c.text;
            EXPECT_EQ(f.values().keys[static_cast<size_t>(frontend::Action::Fire)], c.fire) << c.text;
        });
        if (!c.said) {
            EXPECT_EQ(said, "") << c.text;
            EXPECT_FALSE(platformtest::fileExists(path + ".damaged"));
            continue;
        }
        EXPECT_EQ(lines(said), 1) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_EQ(platformtest::readFile(path + ".damaged"), c.text) << "the file as it was is kept aside";
    }
}

TEST(SettingsFile, ItsPlaceFollowsTheXdgConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/home/p", "/tmp/cfg/rotorfall/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/rotorfall/settings.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/rotorfall/settings.ini"}, // not absolute: ignored
        {nullptr, nullptr, ""},
    };
    // Copied into strings before the loop, because `setenv` may invalidate the pointers `getenv`
    // returned.
    const std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        // The final 1 makes `setenv` replace an existing value; with 0 the earlier case's folder
        // would stay in force.
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.home) setenv("HOME", c.home, 1);
        else unsetenv("HOME");
        EXPECT_EQ(desktop::defaultSettingsPath(), c.path);
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values. The loop uses EXPECT, which carries on after a failure, so this point is
    // still reached.
    if (xdg.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

TEST(SettingsFile, ASaveThatCannotBeWrittenIsSaidOnceAndLosesNothing) {
    platformtest::TempFolder dir;
    // A plain file in a folder's place stops the path from being created whatever the user's
    // rights, even for root.
    platformtest::writeFile(dir.file("blocked"), "a file where the folder would be");
    SettingsFile f(dir.file("blocked/rotorfall/settings.ini"));
    f.values().master = 2;
    // Both saves fail on the same object; the second must stay silent for the count below to be 1.
    const std::string said = stderrOf([&] {
        f.save();
        f.save();
    });
    EXPECT_EQ(lines(said), 1) << said;
    EXPECT_EQ(f.values().master, 2) << "the run goes on with the player's choice";
}

} // namespace
