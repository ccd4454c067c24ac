// The pause menu and the settings panel as a player works them with keys.
#include <gtest/gtest.h>

#include "PauseMenu.h"
#include "SettingsFile.h"

namespace {

using frontend::PauseMenu;
using frontend::SettingsPanel;
using Item = PauseMenu::Item;
using Choice = PauseMenu::Choice;

// One menu object is opened again and again, so the test also shows that open() builds the list
// afresh for its argument and puts the selection back on the first item.
TEST(PauseMenu, OffersLeaveBattleOnlyInABattle) {
    PauseMenu menu;
    menu.open(true);
    EXPECT_EQ(menu.items(), (std::vector<Item>{Item::Resume, Item::Settings, Item::LeaveBattle, Item::Quit}));
    EXPECT_EQ(menu.selected(), 0) << "Resume is where the menu starts";
    menu.close();
    menu.open(false);
    EXPECT_EQ(menu.items(), (std::vector<Item>{Item::Resume, Item::Settings, Item::Quit}));

    // Each item does what it says; Esc is Resume.
    const std::pair<int, Choice> presses[] = {{0, Choice::Resume}, {2, Choice::LeaveBattle}, {3, Choice::Quit}};
    // The index is the number of presses of down from Resume. Index 1 is left out because Settings
    // keeps the menu open; a later test covers it.
    for (auto [index, choice] : presses) {
        // Opening must reset the selection. If it stayed at 2 after leaving the battle, three more
        // presses would start from there and not from Resume.
        menu.open(true);
        for (int i = 0; i < index; ++i) menu.down();
        EXPECT_EQ(menu.activate(), choice) << index;
        EXPECT_FALSE(menu.isOpen());
    }
    menu.open(true);
    // Nine presses on four items would land elsewhere if the selection went round.
    for (int i = 0; i < 9; ++i) menu.down();
    EXPECT_EQ(menu.items()[static_cast<size_t>(menu.selected())], Item::Quit) << "the selection stops at the end";
    EXPECT_EQ(menu.back(), Choice::Resume);
    EXPECT_FALSE(menu.isOpen());
}

// Another running game has the save: the window asks whether to play on
// without saving or to quit; Esc plays on. The next pause is the usual menu.
TEST(PauseMenu, ASaveInUseOffersToPlayWithoutSavingOrToQuit) {
    PauseMenu menu;
    // Index -1 stands for Esc: no press of down, then back() in place of activate().
    const std::pair<int, Choice> presses[] = {{0, Choice::Resume}, {1, Choice::Quit}, {-1, Choice::Resume}};
    for (auto [index, choice] : presses) {
        menu.openSaveInUse();
        EXPECT_EQ(menu.items(), (std::vector<Item>{Item::PlayWithoutSaving, Item::Quit}));
        EXPECT_EQ(menu.title(), frontend::Text::SaveInUse);
        EXPECT_STREQ(frontend::text(PauseMenu::label(Item::PlayWithoutSaving), frontend::Language::English),
                     "Play without saving");
        for (int i = 0; i < index; ++i) menu.down();
        EXPECT_EQ(index < 0 ? menu.back() : menu.activate(), choice) << index;
        EXPECT_FALSE(menu.isOpen());
    }
    // The same object must drop the question's title and items when it is next opened as a pause
    // menu.
    menu.open(false);
    EXPECT_EQ(menu.title(), frontend::Text::Paused);
    EXPECT_EQ(menu.items(), (std::vector<Item>{Item::Resume, Item::Settings, Item::Quit}));
}

// There are two levels, and back() leaves one at a time. Choice::None means that the menu stays
// open and the caller has nothing to carry out.
TEST(PauseMenu, SettingsOpenFromTheMenuAndEscGoesBackStepByStep) {
    PauseMenu menu;
    menu.open(true);
    menu.down();
    EXPECT_EQ(menu.activate(), Choice::None);
    EXPECT_TRUE(menu.inSettings());
    EXPECT_EQ(menu.back(), Choice::None) << "Esc leaves the settings for the menu";
    EXPECT_TRUE(menu.isOpen());
    EXPECT_FALSE(menu.inSettings());
    EXPECT_EQ(menu.back(), Choice::Resume);
}

// The panel holds only the selection; the settings are passed to each call. The test walks down
// the rows in their order on the panel, so a row added or moved shifts the checks after it.
TEST(SettingsPanel, RowsChangeTheirSettingsWithinBounds) {
    SettingsPanel panel;
    frontend::Settings s = frontend::defaultSettings(desktop::sdlKeyNames());
    using Change = SettingsPanel::Change;
    // Master volume: left steps down, held at 0 and 10.
    EXPECT_EQ(panel.step(s, -1), Change::Volume);
    EXPECT_EQ(s.master, 9);
    // Nine steps lead from 9 to 0, and the other six must be held there.
    for (int i = 0; i < 15; ++i) panel.step(s, -1);
    EXPECT_EQ(s.master, 0);
    for (int i = 0; i < 15; ++i) panel.step(s, +1);
    EXPECT_EQ(s.master, 10);
    panel.down(); // music
    panel.step(s, -1);
    EXPECT_EQ(s.music, 9);
    EXPECT_EQ(s.master, 10);
    panel.down(); // effects
    panel.down(); // mute
    // A mute is reported as a change of volume, so the caller treats both alike.
    EXPECT_EQ(panel.activate(s), Change::Volume);
    EXPECT_TRUE(s.muted);
    panel.down(); // fullscreen
    EXPECT_EQ(panel.activate(s), Change::Fullscreen);
    EXPECT_TRUE(s.fullscreen);
    panel.down(); // language: auto, English, Chinese, round
    // Starting from auto, four steps go once round the three languages and one further, to "en";
    // the single step back then gives "auto" again.
    for (const char* expected : {"en", "zh", "auto", "en"}) {
        EXPECT_EQ(panel.step(s, +1), Change::Language);
        EXPECT_EQ(s.language, expected);
    }
    panel.step(s, -1);
    EXPECT_EQ(s.language, "auto");
    panel.down(); // key hints: turned off, then on again with every hint back
    // Given a value other than 0 so that clearing it can be seen when the hints are turned on
    // again.
    s.hintsUsed = 7;
    panel.activate(s);
    EXPECT_FALSE(s.keyHints);
    panel.activate(s);
    EXPECT_TRUE(s.keyHints);
    EXPECT_EQ(s.hintsUsed, 0u);
    panel.down(); // hold to fire
    panel.activate(s);
    EXPECT_FALSE(s.holdToFire);
}

// Taking over a key swaps the two actions' keys, so no key serves both and neither action is left
// without one.
TEST(SettingsPanel, ANewKeyIsTakenFromTheActionThatHadIt) {
    SettingsPanel panel;
    frontend::Settings s = frontend::defaultSettings(desktop::sdlKeyNames());
    // The first key row is fire's.
    int fireRow = 0;
    while (panel.lines()[static_cast<size_t>(fireRow)].row != SettingsPanel::Row::Key) ++fireRow;
    panel.select(fireRow);
    EXPECT_EQ(panel.lines()[static_cast<size_t>(fireRow)].action, frontend::Action::Fire);
    // A key name that arrives before activate() has started the wait must change nothing.
    EXPECT_EQ(panel.capture(s, "F"), SettingsPanel::Change::None) << "not waiting for a key yet";
    panel.activate(s);
    EXPECT_TRUE(panel.capturing());
    EXPECT_EQ(panel.value(s, panel.lines()[static_cast<size_t>(fireRow)], frontend::Language::English),
              "Press a key (Esc: keep)");
    // E is the shield's key until now and Space is fire's. Fire takes E, and Space goes to the
    // shield.
    EXPECT_EQ(panel.capture(s, "E"), SettingsPanel::Change::Keys);
    EXPECT_EQ(s.keys[static_cast<size_t>(frontend::Action::Fire)], "E");
    EXPECT_EQ(s.keys[static_cast<size_t>(frontend::Action::Shield)], "Space") << "the shield takes fire's old key";
    EXPECT_FALSE(panel.capturing());
}

} // namespace
