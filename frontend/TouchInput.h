// Touch input as a script or a bot gives it: taps, drags spread over frames,
// and presses of menu items found by the image they show. The runner, the
// window and the page all touch the game through it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Types.h"

namespace engine { class MenuItem; }

namespace frontend {

class TouchInput {
public:
    // Touch began and ended at `p` now.
    void tap(engine::Vec2 p);
    // Began at `from` now; then one moved event per frame for `steps` frames
    // (evenly spaced, the last at `to`), ended right after the last move.
    // A drag still down is ended where it stands first.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps);
    // Taps the centre of the visible, enabled menu item of the running scene
    // whose normal look shows `image`. False (and nothing sent) if none.
    bool press(const std::string& image);

    // A finger held down for as long as the caller likes (bots flying).
    void touchDown(engine::Vec2 p);
    void touchMove(engine::Vec2 p);
    void touchUp();
    bool isDown() const { return mDown; }
    bool isDragging() const { return mDragStepsLeft > 0; }
    engine::Vec2 fingerAt() const { return mAt; }

    // The runner calls this once per frame, before the frame's commands:
    // the next step of a drag in progress.
    void advanceFrame();

    // The item press() would tap, or null.
    static engine::MenuItem* findPressable(const std::string& image);

private:
    bool mDown = false;
    engine::Vec2 mAt;
    engine::Vec2 mDragFrom, mDragTo;
    int mDragSteps = 0, mDragStepsLeft = 0;
};

} // namespace frontend
