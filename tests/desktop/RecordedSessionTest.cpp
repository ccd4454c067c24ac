// A session played in the window with the mouse and keys and recorded with
// --record (tests/data/desktop_session.txt, made by record-session.sh) replays
// headless to the entries of the saved file the live session left, and playing the same
// script in the window and headless gives the same log and saved file.
#include <map>

#include "WindowSupport.h"
#include "engine/KeyValueStore.h"

namespace desktoptest {
namespace {

const std::string kSession = std::string(ROTORFALL_TEST_DATA) + "/desktop_session.txt";
const std::string kLiveSave = std::string(ROTORFALL_TEST_DATA) + "/desktop_session.save";

std::string replayArgs(const std::string& save) {
    return "--seed 2024 --lang en --save '" + save + "' --script '" + kSession + "'";
}

TEST(RecordedSession, ReplaysHeadlessToTheSavedFileOfTheLiveSession) {
    platformtest::TempFolder dir;
    ASSERT_EQ(runGame("--headless " + replayArgs(dir.file("store.txt")), dir.file("log.txt"), false), 0)
        << platformtest::readFile(dir.file("log.txt.err"));
    const std::string replayed = platformtest::readFile(dir.file("store.txt"));
    // The live session's file was written in the first version of the format
    // (no closing line); it must still read, and hold the replay's entries.
    std::map<std::string, engine::KeyValueStore::Entry> live, replay;
    int badLine = 0;
    std::string why;
    ASSERT_TRUE(engine::KeyValueStore::parse(platformtest::readFile(kLiveSave), live, badLine, why))
        << "the recorded save no longer reads: line " << badLine << ": " << why;
    ASSERT_TRUE(engine::KeyValueStore::parse(replayed, replay, badLine, why)) << why;
    const auto text = [](const std::map<std::string, engine::KeyValueStore::Entry>& entries) {
        std::string out;
        for (const auto& [key, e] : entries)
            out += key + "=" + (e.isInt ? std::to_string(e.i) : "'" + e.s + "'") + "\n";
        return out;
    };
    EXPECT_EQ(text(replay), text(live))
        << "the replay no longer ends where the recorded session did; if the game's rules changed "
           "on purpose, record the session again with tests/desktop/record-session.sh";
    // What the session did shows in the file: a lost battle and the host's gold grant.
    EXPECT_NE(replayed.find("i\tKEY_TOTAL\t"), std::string::npos);
    EXPECT_NE(replayed.find("i\tGOLD_NUM\t100"), std::string::npos) << replayed;
}

TEST(RecordedSession, WindowAndHeadlessPlayTheSameScriptAlike) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    ASSERT_EQ(runGame("--headless " + replayArgs(dir.file("headless.txt")), dir.file("headless.log"), false), 0);
    // The window records what it plays, too: the recording of a replay is the replay.
    // --log: the window's log lines are on standard output only when asked for.
    ASSERT_EQ(runGame("--fast --log " + replayArgs(dir.file("window.txt")) + " --record '" + dir.file("again.txt") + "'",
                      dir.file("window.log"), true),
              0)
        << platformtest::readFile(dir.file("window.log.err"));
    EXPECT_EQ(platformtest::readFile(dir.file("window.txt")), platformtest::readFile(dir.file("headless.txt")));
    EXPECT_EQ(platformtest::readFile(dir.file("window.log")), platformtest::readFile(dir.file("headless.log")));
    const auto commands = [](const std::string& text) {
        std::string out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("at ", 0) == 0) out += l + "\n";
        return out;
    };
    EXPECT_EQ(commands(platformtest::readFile(dir.file("again.txt"))), commands(platformtest::readFile(kSession)));
}

} // namespace
} // namespace desktoptest
