// The clock of a live program (the window, the page): the world steps
// exactly 60 times a second of the clock, however often the screen is drawn.
// Time that has passed is owed to the world and paid in whole steps.
#pragma once

namespace frontend {

class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0; // seconds
    // After a stall (a dragged window, a busy tab, a debugger) the world
    // catches up at most this much; beyond that it rather slows down than races.
    static constexpr double kMostCatchUp = 0.25;

    // The clock reads `now` (seconds, any origin); the first reading only starts it.
    void advance(double now);
    // True (and the step paid) while a whole step is owed.
    bool takeStep();
    // Seconds until the next step is owed (0 or less: one is owed now).
    double untilNextStep() const { return kStep - mOwed; }
    // Forgets the time since the last reading (a hidden page catches nothing up).
    void restart() { mStarted = false; }

private:
    double mLast = 0, mOwed = 0;
    bool mStarted = false;
};

} // namespace frontend
