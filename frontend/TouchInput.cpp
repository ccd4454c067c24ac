/*
 * Sends taps, drags and held touches to the scene manager as one finger. mDown and mAt hold its
 * state; a drag begins at once, and advanceFrame() then moves it through touchMove() and ends it
 * through touchUp().
 */
#include "TouchInput.h"

#include "ScreenButtons.h"
#include "engine/Menu.h"
#include "engine/Platform.h"

namespace frontend {

using engine::TouchPhase;
using engine::Vec2;

namespace {

void send(TouchPhase phase, Vec2 p) { engine::sceneManager().dispatchTouch(phase, p); }

} // namespace

void TouchInput::tap(Vec2 p) {
    if (mDown) touchUp();
    send(TouchPhase::Began, p);
    send(TouchPhase::Ended, p);
    mAt = p;
}

void TouchInput::drag(Vec2 from, Vec2 to, int steps) {
    if (mDown) touchUp();
    touchDown(from);
    mDragFrom = from;
    mDragTo = to;
    // Set after touchDown(), which clears mDragStepsLeft; at least 1, so advanceFrame() never
    // divides by zero.
    mDragSteps = mDragStepsLeft = steps < 1 ? 1 : steps;
}

bool TouchInput::press(const std::string& image) {
    engine::MenuItem* item = findPressable(image);
    if (!item) return false;
    tap(item->worldPosition());
    return true;
}

void TouchInput::touchDown(Vec2 p) {
    if (mDown) touchUp();
    mDown = true;
    mAt = p;
    mDragStepsLeft = 0;
    send(TouchPhase::Began, p);
}

void TouchInput::touchMove(Vec2 p) {
    if (!mDown) return;
    mAt = p;
    send(TouchPhase::Moved, p);
}

void TouchInput::touchUp() {
    if (!mDown) return;
    mDown = false;
    mDragStepsLeft = 0;
    send(TouchPhase::Ended, mAt);
}

void TouchInput::advanceFrame() {
    if (mDragStepsLeft <= 0 || !mDown) return;
    // With 4 steps the first call leaves 3, so step is 1 and k is 0.25. The last step takes
    // mDragTo itself, free of rounding.
    const int step = mDragSteps - --mDragStepsLeft;
    const float k = static_cast<float>(step) / static_cast<float>(mDragSteps);
    touchMove(step == mDragSteps ? mDragTo : mDragFrom + (mDragTo - mDragFrom) * k);
    if (mDragStepsLeft == 0) touchUp();
}

engine::MenuItem* TouchInput::findPressable(const std::string& image) {
    return frontend::buttonShowing(image, engine::sceneManager().runningScene());
}

} // namespace frontend
