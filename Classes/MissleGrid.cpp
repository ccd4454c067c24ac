#include "MissleGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Far more cells than missiles only costs empty cells to walk.
constexpr size_t kCellsPerMissle = 4;
constexpr size_t kFewestCells = 64;
// Farther out than this a missile is not bucketed but looked at by every query.
constexpr float kBucketedRange = 1e6f;

} // namespace

void MissleGrid::build(const MissleList& pool, float cell) {
    mUnsorted.clear();
    mStrays.clear();
    mWidest = mTallest = 0;
    float left = 0, right = 0, bottom = 0, top = 0;
    for (size_t i = 0; i < pool.size(); ++i) {
        const SpriteMissle* m = pool[i].get();
        if (!m->isVisible() || m->mBoomed) continue;
        const engine::Vec2 p = m->getPosition();
        // Not a number: no distance to it is ever below a reach.
        if (std::isnan(p.x) || std::isnan(p.y)) continue;
        const engine::Size size = m->getContentSize();
        mWidest = std::max(mWidest, size.width);
        mTallest = std::max(mTallest, size.height);
        if (!(std::fabs(p.x) < kBucketedRange && std::fabs(p.y) < kBucketedRange)) {
            mStrays.push_back(Entry{p.x, p.y, static_cast<uint32_t>(i)});
            continue;
        }
        if (mUnsorted.empty()) {
            left = right = p.x;
            bottom = top = p.y;
        } else {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        mUnsorted.push_back(Entry{p.x, p.y, static_cast<uint32_t>(i)});
    }
    mEntries.clear();
    mCellStart.clear();
    mColumns = mRows = 0;
    if (mUnsorted.empty()) return;

    // Cells of the asked size, made larger while there would be too many.
    const size_t most = std::max(kFewestCells, kCellsPerMissle * mUnsorted.size());
    mCell = std::max(cell, 1.0f);
    for (;;) {
        const double columns = std::floor((right - left) / mCell) + 1;
        const double rows = std::floor((top - bottom) / mCell) + 1;
        if (columns * rows <= static_cast<double>(most)) {
            mColumns = static_cast<int>(columns);
            mRows = static_cast<int>(rows);
            break;
        }
        mCell *= 2;
    }
    mLeft = left;
    mBottom = bottom;
    mRight = right;
    mTop = top;
    mInverseCell = 1 / mCell;

    // A counting sort by cell keeps pool order within each cell.
    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    mCellOf.resize(mUnsorted.size());
    for (size_t i = 0; i < mUnsorted.size(); ++i) {
        const Entry& e = mUnsorted[i];
        const uint32_t c = static_cast<uint32_t>(rowOf(e.y) * mColumns + columnOf(e.x));
        mCellOf[i] = c;
        ++mCellStart[c + 1];
    }
    for (size_t c = 1; c <= cells; ++c) mCellStart[c] += mCellStart[c - 1];
    mEntries.resize(mUnsorted.size());
    for (size_t i = 0; i < mUnsorted.size(); ++i) {
        // mCellStart[c] is the next free place of cell c while filling...
        mEntries[mCellStart[mCellOf[i]]++] = mUnsorted[i];
    }
    // ...and afterwards the start of cell c + 1: shift back by one cell.
    for (size_t c = cells; c > 0; --c) mCellStart[c] = mCellStart[c - 1];
    mCellStart[0] = 0;
}

void MissleGrid::query(float left, float right, float bottom, float top,
                       std::vector<uint32_t>& out) const {
    if (!(left < right) || !(bottom < top)) return;
    for (const Entry& e : mStrays)
        if (left < e.x && e.x < right && bottom < e.y && e.y < top) out.push_back(e.index);
    // A box beyond the bucketed missiles would be clamped to the cells at
    // their edge and walk them for nothing.
    if (mEntries.empty() || !(left < mRight && mLeft < right && bottom < mTop && mBottom < top)) return;
    const int c0 = columnOf(left), c1 = columnOf(right);
    const int r0 = rowOf(bottom), r1 = rowOf(top);
    for (int r = r0; r <= r1; ++r) {
        const size_t row = static_cast<size_t>(r) * mColumns;
        const uint32_t from = mCellStart[row + c0], to = mCellStart[row + c1 + 1];
        // The cells of one row are contiguous.
        for (uint32_t i = from; i < to; ++i) {
            const Entry& e = mEntries[i];
            if (left < e.x && e.x < right && bottom < e.y && e.y < top) out.push_back(e.index);
        }
    }
}
