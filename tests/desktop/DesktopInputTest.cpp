// Keys, sticks and on-screen buttons: what a desktop player's input becomes
// in the game, and the text a recorded session is written in.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "Controls.h"
#include "Desktop.h"
#include "DesktopScript.h"
#include "DesktopTestSupport.h"
#include "KeyHints.h"
#include "ScreenButtons.h"
#include "SessionRecorder.h"

namespace desktoptest {
namespace {

using desktop::Command;

// Both tables also hold inputs that must give Command::None. W and the d-pad steer through
// MoveInput, checked in the next test, so a command for them would make steering set off an action
// as well.
TEST(DesktopControls, KeysAndPadButtonsGiveTheirCommands) {
    const std::pair<SDL_Scancode, Command> keys[] = {
        {SDL_SCANCODE_SPACE, Command::Fire},    {SDL_SCANCODE_1, Command::Special1},
        {SDL_SCANCODE_2, Command::Special2},    {SDL_SCANCODE_3, Command::Special3},
        {SDL_SCANCODE_E, Command::Shield},      {SDL_SCANCODE_ESCAPE, Command::Back},
        {SDL_SCANCODE_P, Command::Pause},       {SDL_SCANCODE_M, Command::Mute},
        {SDL_SCANCODE_F11, Command::Fullscreen}, {SDL_SCANCODE_W, Command::None},
        {SDL_SCANCODE_MINUS, Command::VolumeDown}, {SDL_SCANCODE_EQUALS, Command::VolumeUp},
        {SDL_SCANCODE_KP_MINUS, Command::VolumeDown}, {SDL_SCANCODE_KP_PLUS, Command::VolumeUp},
        {SDL_SCANCODE_LEFT, Command::None},
    };
    // A failed EXPECT does not stop the loop, so one run reports each wrong row, and the key's
    // name tells which one it was.
    for (auto [key, command] : keys)
        EXPECT_EQ(desktop::commandForKey(key), command) << SDL_GetScancodeName(key);
    const std::pair<SDL_GameControllerButton, Command> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, Command::Fire},         {SDL_CONTROLLER_BUTTON_X, Command::Special1},
        {SDL_CONTROLLER_BUTTON_Y, Command::Special2},     {SDL_CONTROLLER_BUTTON_B, Command::Special3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Command::Shield},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Command::Shield},
        {SDL_CONTROLLER_BUTTON_START, Command::Pause},    {SDL_CONTROLLER_BUTTON_BACK, Command::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Command::None},
    };
    for (auto [button, command] : buttons) EXPECT_EQ(desktop::commandForButton(button), command) << button;
}

// One MoveInput keeps the state of keys, stick and d-pad from call to call, so each check depends
// on what the steps before it left held.
TEST(DesktopControls, HeldMovementCombinesKeysPadAndStick) {
    desktop::MoveInput m;
    EXPECT_FALSE(m.active());
    m.key(SDL_SCANCODE_RIGHT, true);
    EXPECT_EQ(m.direction(), engine::Vec2(1, 0));
    m.key(SDL_SCANCODE_W, true); // up, diagonal: no faster than straight
    EXPECT_NEAR(m.direction().x, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(m.direction().y, std::sqrt(0.5f), 1e-6);
    // Right and W are still held, so x comes to 1 - 1 = 0 and up is left alone at full length, not
    // at the 0.707 it had in the diagonal.
    m.key(SDL_SCANCODE_A, true); // left cancels right
    EXPECT_EQ(m.direction(), engine::Vec2(0, 1));
    // Three keys are down here. Dropping them together lets the stick be checked without any key
    // adding to the direction.
    m.releaseAll();
    EXPECT_FALSE(m.active());

    m.axis(SDL_CONTROLLER_AXIS_LEFTX, 5000); // inside the dead zone
    EXPECT_FALSE(m.active());
    // The x axis still reads 5000 from the step above. If that leaked past the dead zone and the
    // result were then scaled to length 1, y would be about -0.989 and miss the 1e-6 tolerance.
    m.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767); // stick pushed down: y up is negative
    EXPECT_NEAR(m.direction().y, -1, 1e-6);
    // The axis range is lopsided: -32768 / 32767 is about 1.00003, so dividing alone would miss 1
    // by more than the tolerance. A full push has to count as exactly full both ways.
    m.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_NEAR(m.direction().y, 1, 1e-6);
    // The stick goes back to the centre first, or its full push up would mix into the d-pad's
    // direction.
    m.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    m.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(m.direction(), engine::Vec2(-1, 0));
}

class ScreenButtonsTest : public CanvasFixture {
protected:
    // The returned pointer does not own the item: the local owner ends with this call and the menu
    // keeps the item from then on. A test should not use the pointer again after
    // removeFromParent().
    engine::MenuItem* add(engine::Menu* menu, const std::string& image, float x) {
        // The picture goes into the platform's asset folder before the item is created from its
        // name. Images used twice, such as btn_lock.png, are written once.
        if (!platformtest::fileExists(dir.file(image))) png(image, 20, 20, {200, 200, 200, 255});
        // The callback outlives this call, so it captures the name by value and not the reference
        // parameter.
        auto item = engine::MenuItem::createWithImages(image, image, [this, image](engine::MenuItem*) {
            pressed.push_back(image);
        });
        // All items share one height, so x alone gives their order in the row.
        item->setPosition(x, 50);
        menu->addItem(item.get());
        return item.get();
    }
    std::vector<std::string> pressed;
};

// The two locks have the same picture, so the checks compare item pointers: only the position can
// tell which lock a key should press.
TEST_F(ScreenButtonsTest, CommandsFindTheirButtonAndTellTheLocksApart) {
    engine::Scene* scene = runScene();
    auto menu = engine::Menu::create();
    scene->addChild(menu.get());
    // The battle row at level 0, right to left: fire, shield, big fire 2, lock 1, lock 3.
    auto* fire = add(menu.get(), "btn_fire.png", 1100);
    auto* shield = add(menu.get(), "btn_shield.png", 1000);
    // Added before big2 although it stands further left. A lookup that followed the order of
    // adding would give this lock to key 1, where lock3 is expected.
    auto* lock1 = add(menu.get(), "btn_lock.png", 800);
    auto* big2 = add(menu.get(), "btn_bigfire2.png", 900);
    auto* lock3 = add(menu.get(), "btn_lock.png", 700);
    EXPECT_EQ(frontend::buttonFor(Command::Fire, scene), fire);
    EXPECT_EQ(frontend::buttonFor(Command::Shield, scene), shield);
    // Keys 1 2 3 take the specials as the row shows them, from the left.
    EXPECT_EQ(frontend::buttonFor(Command::Special1, scene), lock3);
    // Sorted by x the specials are lock3 at 700, lock1 at 800 and big2 at 900, so key 2 is the
    // middle one.
    EXPECT_EQ(frontend::buttonFor(Command::Special2, scene), lock1);
    EXPECT_EQ(frontend::buttonFor(Command::Special3, scene), big2);
    EXPECT_EQ(frontend::buttonFor(Command::Back, scene), nullptr) << "the battle has no back button";
    EXPECT_TRUE(frontend::showsBattleControls(scene));

    // Level 1 to 3: big fire 1 is open in the middle; level 4 on: big fire 3 on the left.
    lock1->removeFromParent();
    // Takes lock1's old place at 800 but is the last item added, so it becomes key 2 only if the
    // row is sorted by position.
    auto* big1 = add(menu.get(), "btn_bigfire1.png", 800);
    EXPECT_EQ(frontend::buttonFor(Command::Special1, scene), lock3);
    EXPECT_EQ(frontend::buttonFor(Command::Special2, scene), big1);
    lock3->removeFromParent();
    // This name has an underscore after "big" that btn_bigfire1.png and btn_bigfire2.png lack, so
    // the lookup must know both spellings.
    auto* big3 = add(menu.get(), "btn_big_fire3.png", 700);
    EXPECT_EQ(frontend::buttonFor(Command::Special1, scene), big3);
    EXPECT_EQ(frontend::buttonFor(Command::Special2, scene), big1);
    EXPECT_EQ(frontend::buttonFor(Command::Special3, scene), big2);

    // Disabled items and hidden or disabled menus press nothing.
    fire->setEnabled(false);
    EXPECT_EQ(frontend::buttonFor(Command::Fire, scene), nullptr);
    menu->setVisible(false);
    EXPECT_EQ(frontend::buttonFor(Command::Shield, scene), nullptr);
    EXPECT_FALSE(frontend::showsBattleControls(scene));
    // Shown again before it is disabled, so that the next null can come only from the disabled
    // menu and not from the hidden one.
    menu->setVisible(true);
    menu->setEnabled(false);
    EXPECT_EQ(frontend::buttonFor(Command::Shield, scene), nullptr);
}

// A key counts as used only when the scene has an enabled, unlocked button for it. The same
// KeyHints object goes from a plain menu to a battle row to show that a key pressed too early
// leaves its hint in place.
TEST_F(ScreenButtonsTest, KeyHintsSitOnTheirButtonsUntilTheKeyPressedOne) {
    engine::Scene* menuScene = runScene();
    auto entry = engine::Menu::create();
    menuScene->addChild(entry.get());
    add(entry.get(), "btn_start_en.png", 300);
    frontend::KeyHints hints;
    EXPECT_TRUE(hints.shown(menuScene).empty()) << "hints belong to the battle's buttons";
    // The scene has no fire button, so this must not be recorded; otherwise "Space" would be
    // missing from the first battle row below.
    hints.used(Command::Fire, menuScene);
    EXPECT_FALSE(hints.isUsed(Command::Fire)) << "Space on a menu pressed nothing";

    engine::Scene* scene = runScene();
    auto menu = engine::Menu::create();
    scene->addChild(menu.get());
    add(menu.get(), "btn_fire.png", 1100);
    add(menu.get(), "btn_shield.png", 1000);
    add(menu.get(), "btn_bigfire2.png", 900);
    add(menu.get(), "btn_lock.png", 800);
    add(menu.get(), "btn_lock.png", 700);
    // Keying by x sorts the labels from left to right, whatever order shown() returns them in.
    // Each label is followed by a space, so a full row reads "3 E Space " and an empty one "".
    const auto labelsAt = [&] {
        std::map<float, std::string> byX;
        for (const frontend::KeyHint& h : hints.shown(scene)) {
            if (h.command == Command::None) continue; // the flight hint, below
            byX[h.at.x] = h.label;
            // The buttons are 20 high and centred on y 50, so they end at 60, and a hint in the
            // upper half lies between 50 and 60.
            EXPECT_GT(h.at.y, 50) << h.label << " sits in the button's upper half";
            EXPECT_LT(h.at.y, 60) << h.label << " and inside it";
        }
        std::string row;
        for (const auto& [x, label] : byX) row += label + std::string(" ");
        return row;
    };
    // The flight hint belongs to no button and is told apart by Command::None. An empty string
    // means it is not shown.
    const auto flightHint = [&] {
        for (const frontend::KeyHint& h : hints.shown(scene))
            if (h.command == Command::None) return h.label;
        return std::string();
    };
    EXPECT_EQ(labelsAt(), "3 E Space ") << "a locked special's key does nothing yet: no hint on it";
    EXPECT_EQ(flightHint(), "Arrows / WASD / drag");
    hints.used(Command::Special2, scene);
    EXPECT_FALSE(hints.isUsed(Command::Special2)) << "its button is locked: the key taught nothing";
    hints.used(Command::Fire, scene);
    EXPECT_EQ(labelsAt(), "3 E ");
    // Special1 falls on the lock at 700, so it is not recorded either; only the hints for 3 and E
    // go away.
    for (Command c : {Command::Special1, Command::Special3, Command::Shield}) hints.used(c, scene);
    EXPECT_EQ(labelsAt(), "");
    EXPECT_EQ(flightHint(), "Arrows / WASD / drag") << "flying is still to be shown";
    hints.flew(scene);
    EXPECT_TRUE(hints.shown(scene).empty());

    // Kept in the settings, the used hints stay gone in the next run.
    frontend::KeyHints next;
    // The saved value has to carry the flight as well as the keys, or the flight hint would still
    // be shown here.
    next.restore(hints.usedActions());
    EXPECT_TRUE(next.shown(scene).empty());
    frontend::KeyHints fresh;
    fresh.restore(0);
    EXPECT_EQ(fresh.shown(scene).size(), 4u) << "three buttons' hints and the flight hint";
}

// The back button's picture has a language ending, so it cannot be found by one fixed file name.
// The start button has such an ending too and must not be taken for it.
TEST_F(ScreenButtonsTest, EscFindsTheLocalizedBackButton) {
    engine::Scene* scene = runScene();
    auto menu = engine::Menu::create();
    scene->addChild(menu.get());
    add(menu.get(), "btn_start_en.png", 300);
    EXPECT_EQ(frontend::buttonFor(Command::Back, scene), nullptr);
    auto* back = add(menu.get(), "btn_back_cn.png", 100);
    EXPECT_EQ(frontend::buttonFor(Command::Back, scene), back);
    EXPECT_FALSE(frontend::showsBattleControls(scene));
}

// One text is split into two lists: tap and quit go to the runner's commands, while screenshot,
// key and resize go to shots. Both keep the line numbers of the whole text, so that errors point
// at the right place.
TEST(DesktopScript, ScreenshotLinesAreTakenOutAndOtherLinesKeepTheirNumbers) {
    std::vector<frontend::ScriptCommand> commands;
    std::vector<desktop::ScreenshotCommand> shots;
    frontend::ScriptError error;
    ASSERT_TRUE(desktop::parseDesktopScript(
        "# tour\nat 5 tap 10 20\nat 30 screenshot /tmp/b.png\nat 10 screenshot a.png\nat 40 quit\nat 20 key Space\n"
        "at 25 resize 1024 768\n",
        commands, shots, error))
        << error.text();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].line, 5);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].frame, 10u);
    EXPECT_EQ(shots[0].file, "a.png");
    EXPECT_EQ(shots[1].key, "Space");
    EXPECT_EQ(shots[1].frame, 20u);
    EXPECT_EQ(shots[2].frame, 25u);
    EXPECT_EQ(shots[2].width, 1024);
    EXPECT_EQ(shots[2].height, 768);
    // One struct serves all three kinds of line, so the fields a resize does not use have to stay
    // empty.
    EXPECT_TRUE(shots[2].file.empty() && shots[2].key.empty());
    EXPECT_EQ(shots[3].line, 3);

    // Each text is paired with the line its error must name, counted from 1. Where a good line
    // comes first, the expected 2 shows that the parser does not simply report the first line.
    const std::pair<const char*, int> bad[] = {
        {"at 1 tap 1 1\nat x screenshot a.png\n", 2},
        {"at 1 screenshot\n", 1},
        {"at 1 screenshot a.png b.png\n", 1},
        {"at 1 screenshot a.png\nat 2 jump\n", 2}, // the runner's own errors keep their line
        {"at 1 key\n", 1},
        {"at 1 key Space\nat 2 key NoSuchKey\n", 2},
        {"at 1 resize 1024\n", 1},
        {"at 1 resize 800x600\n", 1},
        {"at 1 resize 1024 768 2\n", 1},
        {"at 1 tap 1 1\nat 2 resize 0 768\n", 2},
        {"at 1 resize 1024 99999\n", 1},
        {"at y resize 1024 768\n", 1},
    };
    // The lists are reused from call to call and not checked here; after a failure only the error
    // counts.
    for (auto [text, line] : bad) {
        EXPECT_FALSE(desktop::parseDesktopScript(text, commands, shots, error)) << text;
        EXPECT_EQ(error.line, line) << text << ": " << error.text();
    }
}

// Writes a session, parses the file with the script runner's own parser and compares floats
// exactly, since a rounded coordinate could make a replay drift from the recorded game.
TEST(SessionRecorder, WritesLinesTheRunnerReadsBackToTheSameFloats) {
    platformtest::TempFolder dir;
    frontend::SessionRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(dir.file("s.txt"), "rotorfall --headless --seed 7 --script s.txt", error));
    // Values that short decimal output would spoil: a float can need nine significant digits to
    // survive being written and read. The list also has a very small number and a negative one.
    const float awkward[] = {0.1f, 1.0f / 3.0f, 567.890137f, 1e-7f, 1135.99988f, -3.25f};
    uint64_t frame = 0;
    // Each value takes three lines on three frames, so value i starts at commands[3 * i].
    for (float v : awkward) {
        rec.down(frame, {v, 640 - v});
        rec.move(frame + 1, {v * 2, v});
        rec.up(frame + 2);
        frame += 3;
    }
    rec.tap(frame, {12.5f, 7});
    rec.press(frame + 1, "btn_fire.png");
    rec.event(frame + 2, "grant-gold");
    rec.event(frame + 3, "leave-battle");
    rec.event(frame + 4, "close");
    rec.event(frame + 5, "quit");
    // Closed before the file is read, so that no line is still waiting in a buffer.
    rec.close();

    const std::string text = platformtest::readFile(dir.file("s.txt"));
    EXPECT_EQ(text.rfind("# ", 0), 0u) << "starts with the replay comment";
    std::vector<frontend::ScriptCommand> commands;
    frontend::ScriptError bad;
    ASSERT_TRUE(frontend::parseScript(text, commands, bad)) << bad.text() << "\n" << text;
    // Six values with three lines each, and six single lines after them, make 24. The opening
    // comment must not count as a command.
    ASSERT_EQ(commands.size(), 3 * std::size(awkward) + 6);
    for (size_t i = 0; i < std::size(awkward); ++i) {
        const float v = awkward[i];
        EXPECT_EQ(commands[3 * i].kind, frontend::ScriptCommand::Kind::Down);
        EXPECT_EQ(commands[3 * i].x1, v);
        EXPECT_EQ(commands[3 * i].y1, 640 - v);
        EXPECT_EQ(commands[3 * i + 1].x1, v * 2);
        EXPECT_EQ(commands[3 * i + 2].kind, frontend::ScriptCommand::Kind::Up);
    }
    EXPECT_EQ(commands.back().kind, frontend::ScriptCommand::Kind::Quit);
    EXPECT_EQ(commands[commands.size() - 2].kind, frontend::ScriptCommand::Kind::Close);
    EXPECT_EQ(commands[commands.size() - 3].kind, frontend::ScriptCommand::Kind::LeaveBattle);
    // Counted from the end of 24 commands this is index 19, the press, which follows the tap at
    // 18.
    EXPECT_EQ(commands[commands.size() - 5].image, "btn_fire.png");
}

} // namespace
} // namespace desktoptest
