/*
 * Each reading adds the elapsed seconds to a capped debt, which the caller pays off by repeating
 * takeStep until false.
 */
#include "FixedStepClock.h"

namespace frontend {

void FixedStepClock::advance(double now) {
    if (!mStarted) {
        mStarted = true;
        mLast = now;
    }
    mOwed += now - mLast;
    mLast = now;
    if (mOwed > kMostCatchUp) mOwed = kMostCatchUp;
}

bool FixedStepClock::takeStep() {
    if (mOwed < kStep) return false;
    mOwed -= kStep;
    return true;
}

} // namespace frontend
