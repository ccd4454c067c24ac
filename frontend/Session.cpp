/*
 * Runs the game one frame at a time, merging script lines, live input, held movement and the bot
 * into a fixed order within each step. pass() is the live loop's way in and calls step() as often
 * as the clock allows, while a caller in a hurry can call step() itself. Both work through mInput,
 * which owns the touch, the recorder and the frame number, so whatever a step does is recorded
 * under one frame until nextFrame() ends it. mOver is the single stop flag: once it is set, later
 * steps do nothing and mStatus holds the exit code.
 */
#include "Session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#endif

#include "BattleExit.h"
#include "engine/Application.h"
#include "engine/Platform.h"
#include "engine/TreeDump.h"

namespace frontend {

// mSetup is declared before mInput in the class, so the settings pointer is read from the setup
// already moved in. The hooks are kept by reference and must outlive the session.
Session::Session(engine::Platform& platform, engine::Application& app, const Hooks& hooks, Setup setup,
                 Driver& driver)
    : mPlatform(platform), mHooks(hooks), mSetup(std::move(setup)), mDriver(driver),
      mInput(platform, app, {[this] { runGrant(); },
                             [this](bool background) { mDriver.backgroundChanged(background); }, mSetup.settings}) {
    if (mSetup.bot && mHooks.makeBot) mBot = mHooks.makeBot();
    if (mSetup.bot && !mHooks.makeBot)
        std::fprintf(stderr, "rotorfall: this build has no bot; --bot does nothing\n");
}

Session::~Session() { mInput.recorder().close(); }

void Session::runGrant() {
    // With no hook the grant is a no-op and the run goes on; the warning is printed for the first
    // request only.
    if (!mHooks.grantGold) {
        if (!mWarnedGrant) std::fprintf(stderr, "rotorfall: this build has no gold grant\n");
        mWarnedGrant = true;
        return;
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // As a host delivers it: from a thread of its own, handed to the main
    // thread by the game; joined at once, so the hand-over is queued before
    // this frame steps and runs stay repeatable.
    std::thread grant(mHooks.grantGold);
    grant.join();
#else
    mHooks.grantGold(); // a page without threads: the game's hand-over works all the same
#endif
}

void Session::quit() {
    // The first ending wins: a quit after a close, or the reverse, neither records a second line
    // nor touches the battle.
    if (mOver) return;
    mInput.recorder().event(mInput.frame(), "quit");
    mOver = true;
}

void Session::close() {
    if (mOver) return;
    leaveBattle(mPlatform.scenes().runningScene());
    mInput.recorder().event(mInput.frame(), "close");
    mOver = true;
}

void Session::step() {
    if (mOver) return;
    // With lastFrame 10, frames 0 to 9 run; the call at frame 10 records "quit" and skips that
    // frame's script lines.
    if (mSetup.lastFrame && mInput.frame() >= *mSetup.lastFrame) {
        quit();
        return;
    }
    // Must precede the script lines: a drag started by a line of this frame then gets its first
    // advance in the next step.
    mInput.touches().advanceFrame();
    runScriptLines();
    // A script line may have ended the run, in which case the world is not stepped for this frame.
    if (mOver) return;
    mDriver.beforeStep(mInput.frame());
    mInput.applyQueued();
    engine::Vec2 direction;
    const bool moving = mDriver.movement(direction);
    mInput.fly(moving, direction);
    if (mBot) mBot->onFrame(mInput.frame(), mInput.touches());
    mDriver.stepWorld();
    // Comes last because the recorder calls above stamp their lines with the current frame.
    mInput.nextFrame();
}

void Session::pass(double now) {
    mDriver.pollInput();
    // Polling can itself close or quit the session, so nothing is stepped or drawn after that.
    if (mOver) return;
    if (mSetup.fast) {
        step();
    } else {
        // One pass may owe several steps or none; it draws once either way, and a step that ends
        // the run drops those still owed.
        mClock.advance(now);
        while (!mOver && mClock.takeStep()) step();
    }
    if (mOver) return;
    mDriver.draw();
    mDriver.present();
}

void Session::runScriptLines() {
    TouchInput& touch = mInput.touches();
    SessionRecorder& recorder = mInput.recorder();
    const uint64_t frame = mInput.frame();
    const std::vector<ScriptCommand>& script = mSetup.script;
    // The equality test relies on frames that never go backwards and on step() visiting each
    // number in turn: a line with an earlier frame would hold up all lines after it.
    for (; mNextLine < script.size() && script[mNextLine].frame == frame; ++mNextLine) {
        const ScriptCommand& c = script[mNextLine];
        switch (c.kind) {
        case ScriptCommand::Kind::Tap:
            mInput.endFlight();
            touch.tap({c.x1, c.y1});
            recorder.tap(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Drag:
            mInput.endFlight();
            touch.drag({c.x1, c.y1}, {c.x2, c.y2}, c.steps);
            recorder.drag(frame, {c.x1, c.y1}, {c.x2, c.y2}, c.steps);
            break;
        case ScriptCommand::Kind::Press:
            mInput.endFlight();
            // Recorded only after it succeeds. A miss stops the run with status 3, since later
            // lines would act on a different screen.
            if (!touch.press(c.image)) {
                std::fprintf(stderr,
                             "script line %d: press %s: no visible, enabled menu item shows it at "
                             "frame %llu\n",
                             c.line, printable(c.image).c_str(), static_cast<unsigned long long>(frame));
                mStatus = 3;
                mOver = true;
                return;
            }
            recorder.press(frame, c.image);
            break;
        case ScriptCommand::Kind::Down:
            mInput.endFlight();
            touch.touchDown({c.x1, c.y1});
            recorder.down(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Move:
            touch.touchMove({c.x1, c.y1});
            recorder.move(frame, {c.x1, c.y1});
            break;
        case ScriptCommand::Kind::Up:
            touch.touchUp();
            recorder.up(frame);
            break;
        // Script lines change the user's pause only. If focus is also lost, a foreground line
        // leaves the game in the background, as either pause is enough to hold it there.
        case ScriptCommand::Kind::Background: mInput.setBackground(true, mInput.focusPaused()); break;
        case ScriptCommand::Kind::Foreground: mInput.setBackground(false, mInput.focusPaused()); break;
        case ScriptCommand::Kind::Quit: quit(); return;
        case ScriptCommand::Kind::Dump:
            if (mSetup.dump) {
                std::string lines;
                if (engine::Node* scene = mPlatform.scenes().runningScene()) engine::dumpTree(scene, frame, lines);
                *mSetup.dump << lines;
                // Flushing here makes a write error show in the stream state at once, so the test
                // below catches it on the frame it happens.
                mSetup.dump->flush();
                if (!*mSetup.dump) {
                    // A full disk or a failing device: the run would go on without its record.
                    std::fprintf(stderr, "rotorfall: cannot write the dump file: %s\n", std::strerror(errno));
                    mStatus = 1;
                    mOver = true;
                    return;
                }
            }
            break;
        // Only queued here; applyQueued() later in this same step records and runs it.
        case ScriptCommand::Kind::GrantGold: mInput.requestGrant(); break;
        case ScriptCommand::Kind::LeaveBattle: mInput.leaveBattle(); break;
        case ScriptCommand::Kind::Close: close(); return;
        }
    }
}

} // namespace frontend
