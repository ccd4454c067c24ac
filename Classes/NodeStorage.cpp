/*
 * Hands out cache-line-aligned slots from slabs, one bit per slot, and routes the operator new and
 * delete of three sprite classes to them. A new goes through takeFrom to take, a delete through
 * giveTo to give, and both sides make the same size test, so a block returns to where it came
 * from. take and give share the address-ordered slab list, the index where the search for room
 * starts and the count in use, all guarded by mLock. slabOf takes no lock itself, so its callers
 * must already hold it.
 */
#include "NodeStorage.h"

#include <algorithm>
#include <bit>
#include <new>

#include "SpriteHelicopter.h"
#include "SpriteMissle.h"
#include "SpriteToken.h"
#include "engine/Contract.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer by this macro, Clang through __has_feature, so both are asked.
#define ROTORFALL_POOL_NODES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROTORFALL_POOL_NODES 0
#endif
#endif
#ifndef ROTORFALL_POOL_NODES
#define ROTORFALL_POOL_NODES 1
#endif

// Rounds up to whole lines: 200 bytes give (200 + 63) / 64 * 64 = 256. A size of 0 counts as 1, so
// mSlot is never 0 and can be divided by.
NodeStorage::NodeStorage(std::size_t objectSize, std::size_t slotsPerSlab)
    : mSlot((std::max<std::size_t>(objectSize, 1) + kLine - 1) / kLine * kLine),
      mSlotsPerSlab(std::clamp<std::size_t>(slotsPerSlab, 1, kMostSlotsPerSlab)) {}

NodeStorage::~NodeStorage() {
    for (const Slab& s : mSlabs) ::operator delete(s.start, std::align_val_t{kLine});
}

uint64_t NodeStorage::fullMask() const {
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; 3 slots give 8 - 1 = 7,
    // binary 111.
    return mSlotsPerSlab == 64 ? ~uint64_t{0} : (uint64_t{1} << mSlotsPerSlab) - 1;
}

std::ptrdiff_t NodeStorage::slabOf(const void* p) const {
    const auto* at = static_cast<const unsigned char*>(p);
    // The last slab starting at or before p.
    auto it = std::upper_bound(mSlabs.begin(), mSlabs.end(), at,
                               [](const unsigned char* a, const Slab& s) { return a < s.start; });
    if (it == mSlabs.begin()) return -1;
    --it;
    // Slabs need not touch, so an address may lie in the gap after one.
    if (at >= it->start + mSlot * mSlotsPerSlab) return -1;
    return it - mSlabs.begin();
}

void* NodeStorage::take() {
    std::lock_guard<std::mutex> lock(mLock);
    const uint64_t full = fullMask();
    while (mFirstWithRoom < mSlabs.size() && mSlabs[mFirstWithRoom].used == full) ++mFirstWithRoom;
    if (mFirstWithRoom == mSlabs.size()) {
        auto* start = static_cast<unsigned char*>(::operator new(mSlot * mSlotsPerSlab, std::align_val_t{kLine}));
        const Slab slab{start, 0};
        auto it = std::upper_bound(mSlabs.begin(), mSlabs.end(), start,
                                   [](const unsigned char* a, const Slab& s) { return a < s.start; });
        // Kept as an index because the insert invalidates the iterator.
        const auto place = static_cast<size_t>(it - mSlabs.begin());
        mSlabs.insert(it, slab);
        // Every slab before the new one is full: the scan above passed them.
        mFirstWithRoom = place;
    }
    Slab& s = mSlabs[mFirstWithRoom];
    // Counts the ones from the bottom: used 1011 gives 2, the lowest free slot. The scan above
    // rules out a full slab, so i stays within it.
    const int i = std::countr_one(s.used);
    s.used |= uint64_t{1} << i;
    ++mInUse;
    return s.start + static_cast<std::size_t>(i) * mSlot;
}

void NodeStorage::give(void* p) {
    std::lock_guard<std::mutex> lock(mLock);
    const std::ptrdiff_t slab = slabOf(p);
    if (slab < 0) {
        engine::contractBroken("a node given back to a storage that never held it", __FILE__, __LINE__);
        return;
    }
    Slab& s = mSlabs[static_cast<size_t>(slab)];
    const auto offset = static_cast<std::size_t>(static_cast<unsigned char*>(p) - s.start);
    // slabOf has bounded the offset, so the shift is at most 63.
    const uint64_t bit = uint64_t{1} << (offset / mSlot);
    // With 256-byte slots, offset 300 leaves 44 and is refused.
    if (offset % mSlot != 0 || (s.used & bit) == 0) {
        engine::contractBroken("a node given back to its storage twice, or not at a slot's start", __FILE__,
                               __LINE__);
        return;
    }
    s.used &= ~bit;
    --mInUse;
    // Moves the search back only: a slot freed in slab 1 while the index is 3 makes it 1,
    // otherwise take would pass over that slot.
    mFirstWithRoom = std::min(mFirstWithRoom, static_cast<size_t>(slab));
}

bool NodeStorage::inUse(const void* p) const {
    std::lock_guard<std::mutex> lock(mLock);
    const std::ptrdiff_t slab = slabOf(p);
    if (slab < 0) return false;
    const Slab& s = mSlabs[static_cast<size_t>(slab)];
    const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(p) - s.start);
    return offset % mSlot == 0 && (s.used >> (offset / mSlot) & 1) != 0;
}

std::size_t NodeStorage::inUseCount() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mInUse;
}

std::string NodeStorage::fault() const {
    std::lock_guard<std::mutex> lock(mLock);
    std::size_t counted = 0;
    for (size_t i = 0; i < mSlabs.size(); ++i) {
        const Slab& s = mSlabs[i];
        if ((s.used & ~fullMask()) != 0) return "a storage marks slots past the end of a slab";
        if (i > 0 && s.start < mSlabs[i - 1].start + mSlot * mSlotsPerSlab)
            return "a storage's slabs are out of order or overlap";
        // The slab at the index itself may be full, since take moves on only at its next call.
        if (i < mFirstWithRoom && s.used != fullMask())
            return "a storage passes over a free slot: it would hand out a later one first";
        counted += static_cast<std::size_t>(std::popcount(s.used));
    }
    if (counted != mInUse) return "a storage's count of slots in use disagrees with its slabs";
    return "";
}

namespace nodestorage {

bool pooled() { return ROTORFALL_POOL_NODES != 0; }

// Never destroyed: nodes released by static destructors still have somewhere
// to go back to.
NodeStorage& helicopters() {
    static NodeStorage* s = new NodeStorage(sizeof(SpriteHelicopter), 64);
    return *s;
}
NodeStorage& missles() {
    static NodeStorage* s = new NodeStorage(sizeof(SpriteMissle), 64);
    return *s;
}
NodeStorage& tokens() {
    static NodeStorage* s = new NodeStorage(sizeof(SpriteToken), 64);
    return *s;
}

} // namespace nodestorage

namespace {

// A larger kind made from one of these has no slot to fit in.
void* takeFrom(NodeStorage& storage, std::size_t size) {
    if (!ROTORFALL_POOL_NODES || size > storage.slotSize()) return ::operator new(size);
    return storage.take();
}

void giveTo(NodeStorage& storage, void* p, std::size_t size) {
    // A null pointer lies in no slab, so give would report it as a broken contract.
    if (p == nullptr) return;
    // Must mirror the test in takeFrom. The size is the complete object's only if a delete through
    // a base pointer meets a virtual destructor.
    if (!ROTORFALL_POOL_NODES || size > storage.slotSize()) {
        ::operator delete(p);
        return;
    }
    storage.give(p);
}

} // namespace

void* SpriteHelicopter::operator new(std::size_t size) { return takeFrom(nodestorage::helicopters(), size); }
void SpriteHelicopter::operator delete(void* p, std::size_t size) noexcept {
    giveTo(nodestorage::helicopters(), p, size);
}
void* SpriteMissle::operator new(std::size_t size) { return takeFrom(nodestorage::missles(), size); }
void SpriteMissle::operator delete(void* p, std::size_t size) noexcept { giveTo(nodestorage::missles(), p, size); }
void* SpriteToken::operator new(std::size_t size) { return takeFrom(nodestorage::tokens(), size); }
void SpriteToken::operator delete(void* p, std::size_t size) noexcept { giveTo(nodestorage::tokens(), p, size); }
