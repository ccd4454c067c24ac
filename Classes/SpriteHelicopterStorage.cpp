// Storage for helicopters. A long battle makes its crowd of enemies among
// thousands of other allocations (their bars, shields, frame lists, the
// pickups), so from the heap the helicopters lie kilobytes apart and a field
// group straddles two cache lines as often as not. Here they come from slabs
// of slots: one after another in the order they are made, each slot starting
// on a cache line, so the step of every enemy in every frame walks them in
// line with memory, one line for the fields it reads (see the header).
//
// Slots go back to a free list, never to the heap: the storage is as large as
// the most helicopters alive at once, in whole slabs. One lock guards the
// list, as a host thread may drop the last reference to a helicopter.
//
// Under AddressSanitizer every helicopter comes from the heap and goes back to
// it, so a use after release is still caught.
#include <cstddef>
#include <mutex>
#include <new>

#include "SpriteHelicopter.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROTORFALL_POOL_HELICOPTERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROTORFALL_POOL_HELICOPTERS 0
#endif
#endif
#ifndef ROTORFALL_POOL_HELICOPTERS
#define ROTORFALL_POOL_HELICOPTERS 1
#endif

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kSlot = (sizeof(SpriteHelicopter) + kLine - 1) / kLine * kLine;
constexpr std::size_t kSlotsPerSlab = 64;
static_assert(alignof(SpriteHelicopter) <= kLine);

struct FreeSlot {
    FreeSlot* next;
};

class SlotPool {
public:
    void* take() {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mFree) grow();
        FreeSlot* slot = mFree;
        mFree = slot->next;
        return slot;
    }
    void give(void* p) noexcept {
        std::lock_guard<std::mutex> lock(mLock);
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = mFree;
        mFree = slot;
    }

private:
    // Linked first to last, so the helicopters made next follow each other.
    void grow() {
        auto* slab = static_cast<unsigned char*>(::operator new(kSlot * kSlotsPerSlab, std::align_val_t{kLine}));
        for (std::size_t i = kSlotsPerSlab; i-- > 0;) {
            auto* slot = reinterpret_cast<FreeSlot*>(slab + i * kSlot);
            slot->next = mFree;
            mFree = slot;
        }
    }
    std::mutex mLock;
    FreeSlot* mFree = nullptr;
};

[[maybe_unused]] SlotPool& pool() { // unused when helicopters are not pooled
    // Never destroyed: helicopters released by static destructors still have
    // somewhere to go back to.
    static SlotPool* p = new SlotPool();
    return *p;
}

} // namespace

void* SpriteHelicopter::operator new(std::size_t size) {
    // A larger kind made from this one has no slot to fit in.
    if (!ROTORFALL_POOL_HELICOPTERS || size > kSlot) return ::operator new(size);
    return pool().take();
}

void SpriteHelicopter::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    if (!ROTORFALL_POOL_HELICOPTERS || size > kSlot) {
        ::operator delete(p);
        return;
    }
    pool().give(p);
}
