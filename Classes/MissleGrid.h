// The missiles of one pool bucketed by position, so an enemy looks only at the
// missiles near it instead of the whole pool. Built once per frame from the
// pool's hot state, of the missiles that can still hit (shown, not
// exploding); a query gives the pool indexes of every indexed missile whose
// centre lies inside a box, in no particular order. It only narrows the
// search: the caller still makes the real hit test, in pool order. A missile
// that stops being able to hit (it explodes or is hidden) can be forgotten,
// so that no later query of the frame gives it again.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SpriteMissle.h"

class MissleGrid {
    struct Entry {
        float x, y;
        float width, height; // content size, unscaled, as in the hot state
        uint32_t index;
    };

public:
    // Indexes the missiles of `pool` (hot state, in pool order) that are
    // visible and not exploding, with cells at most about `cell` points
    // wide: narrower where they crowd.
    void build(const std::vector<MissleHot>& pool, float cell);
    // The same in parts, for a pass that decides on each missile as it goes:
    // start for a pool of `pool` missiles, add the ones to index to the
    // filler it gives, in pool order, then finish with it. The filler is the
    // caller's local, so that what it counts stays out of memory meanwhile.
    class Filler {
    public:
        Filler() = default; // fills nothing until given by start
        void add(uint32_t index, const MissleHot& m) {
            // Not a number: no distance to it is ever below a reach.
            if (std::isnan(m.x) || std::isnan(m.y)) return;
            mWidest = std::max(mWidest, m.width);
            mTallest = std::max(mTallest, m.height);
            if (!(std::fabs(m.x) < kBucketedRange && std::fabs(m.y) < kBucketedRange)) {
                mGrid->addStray(index, m);
                return;
            }
            // The box they span is taken in finish, in one pass over them.
            mNext[mCount++] = Entry{m.x, m.y, m.width, m.height, index};
        }

    private:
        friend class MissleGrid;
        Filler(MissleGrid* grid, Entry* next) : mGrid(grid), mNext(next) {}
        MissleGrid* mGrid = nullptr;
        Entry* mNext = nullptr; // room for one per missile of the pool
        size_t mCount = 0;
        float mWidest = 0, mTallest = 0;
    };
    Filler start(size_t pool);
    void finish(const Filler& filled, float cell);
    // The box the centres of every indexed missile lie in, far ones too, as
    // built (forgetting one does not narrow it); `any` false when none is.
    struct Span {
        bool any = false;
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    const Span& span() const { return mSpan; }
    // No later query gives pool index `index` (nothing when it is not indexed).
    void forget(uint32_t index);
    bool empty() const { return mEntries.empty() && mStrays.empty(); }

    // The largest content width and height among the indexed missiles.
    float widestMissle() const { return mWidest; }
    float tallestMissle() const { return mTallest; }

    // Appends to `out` the pool indexes of the indexed missiles with
    // left < x < right and bottom < y < top.
    void query(float left, float right, float bottom, float top, std::vector<uint32_t>& out) const {
        queryWhere(left, right, bottom, top, [](float, float, float, float) { return true; }, out);
    }
    // The same, of those only for which `accept(x, y, width, height)` of
    // the missile as indexed holds: a caller testing hits on the hot state
    // finds the few that hit without reading it for every missile nearby.
    template <class Accept>
    void queryWhere(float left, float right, float bottom, float top, Accept&& accept,
                    std::vector<uint32_t>& out) const;

    // The cells for `count` missiles spread over `width` by `height` points,
    // at most about `largest` wide; a query's cost follows how many it walks.
    struct Shape {
        float cell;
        int columns, rows;
    };
    static Shape shapeFor(size_t count, float width, float height, float largest);

private:
    // Farther out than this a missile is not bucketed but looked at by every query.
    static constexpr float kBucketedRange = 1e6f;
    void addStray(uint32_t index, const MissleHot& m) {
        mPlaceOf[index] = static_cast<uint32_t>(mStrays.size());
        mStrays.push_back(Entry{m.x, m.y, m.width, m.height, index});
    }
    // `span` widened to hold the `count` entries from `entries`.
    static void widen(Span& span, const Entry* entries, size_t count);
    // Both are monotonic in their argument, which is all a query needs to
    // find every cell a box overlaps. Below the last cell the place is
    // positive, where truncation is the floor.
    int columnOf(float x) const { return cellOf((x - mLeft) * mInverseCell, mColumns); }
    int rowOf(float y) const { return cellOf((y - mBottom) * mInverseCell, mRows); }
    static int cellOf(float place, int cells) {
        if (!(place > 0)) return 0;
        return place < static_cast<float>(cells - 1) ? static_cast<int>(place) : cells - 1;
    }

    std::vector<Entry> mEntries;  // by cell, pool order within a cell
    std::vector<Entry> mUnsorted; // reused while building: room for the pool, the first ones filled
    std::vector<Entry> mStrays;   // too far out to bucket: looked at by every query
    std::vector<uint32_t> mCellOf;    // the cell of each unsorted entry
    std::vector<uint32_t> mCellStart; // per cell, its first entry; one more at the end
    std::vector<uint32_t> mPlaceOf;   // per pool index, its place in mEntries or mStrays
    float mLeft = 0, mBottom = 0, mCell = 1, mInverseCell = 1;
    float mRight = 0, mTop = 0; // with mLeft and mBottom, the box of the bucketed missiles
    int mColumns = 0, mRows = 0;
    float mWidest = 0, mTallest = 0;
    Span mSpan;
};

template <class Accept>
void MissleGrid::queryWhere(float left, float right, float bottom, float top, Accept&& accept,
                            std::vector<uint32_t>& out) const {
    if (!(left < right) || !(bottom < top)) return;
    const auto take = [&](const Entry& e) {
        if (left < e.x && e.x < right && bottom < e.y && e.y < top && accept(e.x, e.y, e.width, e.height))
            out.push_back(e.index);
    };
    for (const Entry& e : mStrays) take(e);
    // A box beyond the bucketed missiles would be clamped to the cells at
    // their edge and walk them for nothing.
    if (mEntries.empty() || !(left < mRight && mLeft < right && bottom < mTop && mBottom < top)) return;
    const int c0 = columnOf(left), c1 = columnOf(right);
    const int r0 = rowOf(bottom), r1 = rowOf(top);
    for (int r = r0; r <= r1; ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(mColumns);
        // The cells of one row are contiguous.
        const uint32_t from = mCellStart[row + static_cast<size_t>(c0)];
        const uint32_t to = mCellStart[row + static_cast<size_t>(c1) + 1];
        for (uint32_t i = from; i < to; ++i) take(mEntries[i]);
    }
}
