#include "MissleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far more cells than missiles only costs empty cells to walk.
constexpr size_t kCellsPerMissle = 4;
constexpr size_t kFewestCells = 64;
constexpr double kMisslesPerCell = 2;
constexpr float kNarrowestShare = 1 / 16.0f;

} // namespace

MissleGrid::Shape MissleGrid::shapeFor(size_t count, float width, float height, float largest) {
    // Where the missiles crowd, cells as wide as an enemy's reach hold dozens
    // that a query walks past: cells narrow to hold about kMisslesPerCell
    // each on average, down to kNarrowestShare of the asked width.
    const float widest = std::max(largest, 1.0f);
    float cell = widest;
    const double area = static_cast<double>(width) * static_cast<double>(height);
    if (count > 0 && area > 0) {
        const auto even = static_cast<float>(std::sqrt(area * kMisslesPerCell / static_cast<double>(count)));
        cell = std::clamp(even, widest * kNarrowestShare, widest);
    }
    // Made larger while there would be too many.
    const size_t most = std::max(kFewestCells, kCellsPerMissle * count);
    for (;;) {
        const double columns = std::floor(width / cell) + 1;
        const double rows = std::floor(height / cell) + 1;
        if (columns * rows <= static_cast<double>(most))
            return Shape{cell, static_cast<int>(columns), static_cast<int>(rows)};
        cell *= 2;
    }
}

void MissleGrid::build(const std::vector<MissleHot>& pool, float cell) {
    Filler filler = start(pool.size());
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].visible && !pool[i].boomed) filler.add(static_cast<uint32_t>(i), pool[i]);
    finish(filler, cell);
}

MissleGrid::Filler MissleGrid::start(size_t pool) {
    if (mUnsorted.size() < pool) mUnsorted.resize(pool);
    mStrays.clear();
    mPlaceOf.resize(pool);
    return Filler(this, mUnsorted.data());
}

void MissleGrid::widen(Span& span, const Entry* entries, size_t count) {
    if (count == 0) return;
    float left = span.any ? span.left : entries[0].x, right = span.any ? span.right : left;
    float bottom = span.any ? span.bottom : entries[0].y, top = span.any ? span.top : bottom;
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        left = std::min(left, e.x);
        right = std::max(right, e.x);
        bottom = std::min(bottom, e.y);
        top = std::max(top, e.y);
    }
    span = Span{true, left, right, bottom, top};
}

void MissleGrid::finish(const Filler& filled, float cell) {
    const size_t n = filled.mCount;
    const Entry* unsorted = mUnsorted.data();
    mWidest = filled.mWidest;
    mTallest = filled.mTallest;
    mCellStart.clear();
    mColumns = mRows = 0;
    // Taken in one pass here: widened on every add, the boxes would wait on
    // memory the vectors' writes may alias.
    mSpan = Span{};
    widen(mSpan, unsorted, n);
    mLeft = mSpan.left;
    mRight = mSpan.right;
    mBottom = mSpan.bottom;
    mTop = mSpan.top;
    widen(mSpan, mStrays.data(), mStrays.size());
    if (n == 0) {
        mEntries.clear();
        return;
    }
    const Shape shape = shapeFor(n, mRight - mLeft, mTop - mBottom, cell);
    mCell = shape.cell;
    mColumns = shape.columns;
    mRows = shape.rows;
    mInverseCell = 1 / mCell;

    // A counting sort by cell keeps pool order within each cell.
    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    mCellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = unsorted[i];
        const uint32_t c = static_cast<uint32_t>(rowOf(e.y) * mColumns + columnOf(e.x));
        mCellOf[i] = c;
        ++mCellStart[c];
    }
    // mCellStart[c] becomes the end of cell c...
    for (size_t c = 1; c < cells; ++c) mCellStart[c] += mCellStart[c - 1];
    mCellStart[cells] = static_cast<uint32_t>(n);
    // ...and, filled from the end down, the start of it (every place is
    // written, so the entries are only sized, not cleared).
    mEntries.resize(n);
    for (size_t i = n; i-- > 0;) {
        const uint32_t place = --mCellStart[mCellOf[i]];
        mEntries[place] = unsorted[i];
        mPlaceOf[unsorted[i].index] = place;
    }
}

void MissleGrid::forget(uint32_t index) {
    if (index >= mPlaceOf.size()) return;
    // A place left over from an earlier build is told by the index it holds.
    const uint32_t place = mPlaceOf[index];
    for (std::vector<Entry>* list : {&mEntries, &mStrays}) {
        if (place < list->size() && (*list)[place].index == index) {
            // Inside no box: every comparison with it is false.
            (*list)[place].x = std::numeric_limits<float>::quiet_NaN();
            return;
        }
    }
}
