// The one loop of every program: a run of the game, frame by frame.
//
// Each frame F (counted from 0): the next step of a drag in progress, the
// script lines of frame F in file order, what the program does before a step
// (Driver::beforeStep), the inputs that arrived since the last step, one step
// of key or stick flight, the bot, then the world's step. A live program
// (window, page) runs passes on the fixed-step clock; the headless runner
// steps as fast as it can. Every touch the game gets is written to the
// recorder when one is open, so a session replays headless unchanged.
//
// Exit status: 0, or 3 when a `press` found no menu item (the run stops).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "Bot.h"
#include "Driver.h"
#include "FixedStepClock.h"
#include "Hooks.h"
#include "Script.h"
#include "SessionInput.h"

namespace engine {
class Application;
class Platform;
}

namespace frontend {

class Session {
public:
    struct Setup {
        std::vector<ScriptCommand> script;
        std::ostream* dump = nullptr;       // where `dump` lines write
        std::optional<uint64_t> lastFrame;  // frames 0 to N-1 run; none: until quit
        bool bot = false;                   // the hooks' bot plays
        bool fast = false;                  // a live pass steps once, not on the clock
        SettingsKeeper* settings = nullptr; // the player's; none: defaults in memory
    };
    Session(engine::Platform& platform, engine::Application& app, const Hooks& hooks, Setup setup,
            Driver& driver);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame, as described above.
    void step();
    // One pass of a live loop at `now` (seconds): the driver's input, the
    // steps the clock owes (one when fast), then draw and present.
    void pass(double now);
    // Ends the run (written to the recorder).
    void quit();
    // The program is closed (a window's close button, Quit game): a battle
    // running ends as its own end would, so what it earned is saved, then
    // the run ends. Written to the recorder as "close".
    void close();

    bool over() const { return mOver; }
    int status() const { return mStatus; }
    uint64_t frame() const { return mInput.frame(); }
    bool scripted() const { return !mSetup.script.empty(); }
    SessionInput& input() { return mInput; }
    const SessionInput& input() const { return mInput; }
    FixedStepClock& clock() { return mClock; }

private:
    void runScriptLines();
    void runGrant();

    engine::Platform& mPlatform;
    const Hooks& mHooks;
    Setup mSetup;
    Driver& mDriver;
    SessionInput mInput;
    FixedStepClock mClock;
    std::unique_ptr<Bot> mBot;
    size_t mNextLine = 0;
    bool mOver = false, mWarnedGrant = false;
    int mStatus = 0;
};

} // namespace frontend
