/*
 * Turns pointer, key, pause and focus input into the single touch the game knows, and records each
 * change under the current frame. Input arriving between steps goes into mOps; applyQueued()
 * replays it in order, and fly() then adds a frame of held movement. The pointer and flight share
 * one finger, so touchDown() lifts before it presses, and mFlying tells which of them owns the
 * touch. Both pause reasons meet in setBackground(), which acts only when their combined result
 * changes.
 */
#include "SessionInput.h"

#include "BattleExit.h"
#include "ScreenButtons.h"
#include "engine/Application.h"
#include "engine/Menu.h"
#include "engine/Platform.h"

namespace frontend {

using engine::Vec2;

// mVolume is built through settings(), which reads mHooks and may return mOwnSettings, so both
// must stay declared before mVolume.
SessionInput::SessionInput(engine::Platform& platform, engine::Application& app, Hooks hooks)
    : mPlatform(platform), mApp(app), mHooks(std::move(hooks)),
      mVolume(platform.audio(), settings()) {
    mOps.reserve(64);
}

void SessionInput::pointerDown(Vec2 p) {
    mPointerDown = true;
    queue({Op::Kind::Down, p});
}

void SessionInput::pointerMove(Vec2 p) {
    if (mPointerDown) queue({Op::Kind::Move, p});
}

void SessionInput::pointerUp() {
    if (!mPointerDown) return;
    mPointerDown = false;
    queue({Op::Kind::Up, {}});
}

// Volume commands act at once and are not recorded; pause and button presses wait for the next
// step so that they get a definite frame.
void SessionInput::command(Command c) {
    switch (c) {
    case Command::None: break;
    case Command::Pause: queue({Op::Kind::Pause, {}}); break;
    case Command::Mute: mVolume.toggleMute(); break;
    case Command::VolumeDown: mVolume.quieter(); break;
    case Command::VolumeUp: mVolume.louder(); break;
    default: queue({Op::Kind::Press, {}, c}); break;
    }
}

void SessionInput::queue(Op op) {
    // One move per step is all the game can see; keep the latest.
    if (op.kind == Op::Kind::Move && !mOps.empty() && mOps.back().kind == Op::Kind::Move) {
        // Only neighbouring moves merge: down, move A, move B, up becomes down, move B, up, and a
        // move never crosses a down or up.
        mOps.back().p = op.p;
        return;
    }
    mOps.push_back(op);
}

void SessionInput::touchUp() {
    // Without a finger down nothing is sent or recorded, so callers may lift freely and the script
    // gets no stray "up".
    if (!mInput.isDown()) return;
    mInput.touchUp();
    mRecorder.up(mFrame);
}

void SessionInput::touchDown(Vec2 p) {
    touchUp();
    mInput.touchDown(p);
    mRecorder.down(mFrame, p);
}

void SessionInput::applyQueued() {
    // Nothing called from this loop may queue input, because growing mOps would invalidate the
    // iteration.
    for (const Op& op : mOps) {
        switch (op.kind) {
        case Op::Kind::Down:
            // A press dropped here leaves no touch down, so the moves and the up that follow it
            // are ignored by the checks below.
            if (mInBackground) break;
            endFlight();
            touchDown(op.p);
            break;
        case Op::Kind::Move:
            if (!mInput.isDown() || mFlying) break;
            mInput.touchMove(op.p);
            mRecorder.move(mFrame, op.p);
            break;
        case Op::Kind::Up:
            if (!mFlying) touchUp();
            break;
        case Op::Kind::Press:
            if (!mInBackground) pressButton(op.command);
            break;
        // Each reason is changed alone: if the user paused and the window then lost focus,
        // regaining focus still leaves the game paused.
        case Op::Kind::Pause: setBackground(!mUserPaused, mFocusPaused); break;
        case Op::Kind::Focus: setBackground(mUserPaused, op.flag); break;
        case Op::Kind::Grant:
            mRecorder.event(mFrame, "grant-gold");
            if (mHooks.grant) mHooks.grant();
            break;
        }
    }
    mOps.clear();
}

void SessionInput::leaveBattle() {
    mRecorder.event(mFrame, "leave-battle");
    frontend::leaveBattle(mPlatform.scenes().runningScene());
}

void SessionInput::liftFinger() {
    endFlight();
    touchUp();
    // Forgetting the pointer makes its later moves and release count for nothing until it is put
    // down anew.
    mPointerDown = false;
    mFinger = -1;
}

void SessionInput::setBackground(bool userPause, bool focusPause) {
    mUserPaused = userPause;
    mFocusPaused = focusPause;
    const bool want = userPause || focusPause;
    if (want == mInBackground) return;
    mInBackground = want;
    if (want) {
        // The finger is lifted before the game is told, so the "up" is also recorded ahead of
        // "background".
        liftFinger();
        mApp.enterBackground();
        mRecorder.event(mFrame, "background");
    } else {
        mApp.enterForeground();
        mRecorder.event(mFrame, "foreground");
    }
    if (mHooks.backgroundChanged) mHooks.backgroundChanged(want);
}

void SessionInput::pressButton(Command c) {
    engine::MenuItem* item = buttonFor(c, mPlatform.scenes().runningScene());
    if (!item) return;
    // A finger on the screen is lifted first: the game knows one touch only.
    liftFinger();
    const Vec2 centre = item->worldPosition();
    mInput.tap(centre);
    if (!mRecorder.isOpen()) return;
    // Recorded as the press of its picture where that finds this very item.
    const char* image = item->normalLook()->shownImage();
    // Another item may show the same picture, and a replayed press would then hit that one; the
    // tap at the centre is written instead, as it is for an item with no picture.
    if (image && TouchInput::findPressable(image) == item)
        mRecorder.press(mFrame, image);
    else
        mRecorder.tap(mFrame, centre);
}

void SessionInput::fly(bool active, Vec2 direction) {
    // The pointer and drags take precedence over held keys, and letting go of the keys ends the
    // touch here too.
    if (!active || mInBackground || mPointerDown || mInput.isDragging()) {
        endFlight();
        return;
    }
    engine::Node* scene = mPlatform.scenes().runningScene();
    // The search for controls is repeated only when the scene pointer differs from the last one
    // checked; sceneMayHaveChanged() clears that memory.
    if (scene != mCheckedScene) {
        mCheckedScene = scene;
        mSceneHasControls = showsBattleControls(scene);
    }
    if (!mSceneHasControls) return;
    const engine::Size area = mPlatform.scenes().runningVisibleSize();
    const Vec2 centre{area.width / 2, area.height / 2};
    if (!mFlying) {
        touchDown(centre);
        mFlying = true;
        mFlightFinger = centre;
    }
    Vec2 next = mFlightFinger + direction * kFlightSpeed;
    // In an area 480 wide, full right moves the finger from 240 by 8 a frame and reaches 480 after
    // 30 frames, which is still allowed. The next would be 488, so the touch restarts at 240 and
    // moves to 248.
    if (next.x < 0 || next.y < 0 || next.x > area.width || next.y > area.height) {
        // The finger has reached the edge of the glass: put it down again.
        touchDown(centre);
        next = centre + direction * kFlightSpeed;
    }
    mInput.touchMove(next);
    mRecorder.move(mFrame, next);
    mFlightFinger = next;
}

void SessionInput::endFlight() {
    if (!mFlying) return;
    mFlying = false;
    touchUp();
}

} // namespace frontend
