// Recycled storage for actions and frame animations (and the lists in them). A battle starts actions
// in nearly every frame (a pickup within reach of the player starts a move
// each frame, every hit an explosion, every shot its animation) and drops them
// a moment later; their blocks go back to a free list per size instead of the
// heap, so the heap sees them only while the pool is still growing.
//
// One lock guards the lists: actions live on the main thread, but a test or a
// host thread may drop the last reference to one. Blocks are never handed
// back to the heap; the pool is as large as the most actions alive at once,
// rounded up to whole slabs.
//
// Under AddressSanitizer every block comes from the heap and goes back to it,
// so a use after release is still caught.
#include <cstdint>
#include <mutex>
#include <new>

#include "engine/Actions.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROTORFALL_POOL_ACTIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROTORFALL_POOL_ACTIONS 0
#endif
#endif
#ifndef ROTORFALL_POOL_ACTIONS
#define ROTORFALL_POOL_ACTIONS 1
#endif

namespace engine {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16; // blocks up to 256 bytes are recycled
constexpr std::size_t kBlocksPerSlab = 64;

struct FreeBlock { FreeBlock* next; };

class BlockPool {
public:
    void* take(std::size_t size) {
        const std::size_t c = sizeClass(size);
        if (c >= kClasses) return ::operator new(size);
        std::lock_guard<std::mutex> lock(mLock);
        if (!mFree[c]) grow(c);
        FreeBlock* b = mFree[c];
        mFree[c] = b->next;
        return b;
    }
    void give(void* p, std::size_t size) noexcept {
        if (!p) return;
        const std::size_t c = sizeClass(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        std::lock_guard<std::mutex> lock(mLock);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = mFree[c];
        mFree[c] = b;
    }

private:
    static std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    // A class runs dry: a slab of blocks at once, so a pool that still grows
    // now and then (a longer battle, a new peak of explosions) reaches the
    // heap once per slab rather than once per action.
    void grow(std::size_t c) {
        const std::size_t block = (c + 1) * kGrain;
        auto* slab = static_cast<unsigned char*>(::operator new(block * kBlocksPerSlab));
        for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
            b->next = mFree[c];
            mFree[c] = b;
        }
    }
    std::mutex mLock;
    FreeBlock* mFree[kClasses] = {};
};

[[maybe_unused]] BlockPool& pool() { // unused when actions are not pooled
    // Never destroyed: actions released by static destructors still have a
    // pool to go back to.
    static BlockPool* p = new BlockPool();
    return *p;
}

void* allocate(std::size_t size) {
    if constexpr (ROTORFALL_POOL_ACTIONS) return pool().take(size);
    return ::operator new(size);
}

void release(void* p, std::size_t size) noexcept {
    if constexpr (ROTORFALL_POOL_ACTIONS) {
        pool().give(p, size);
        return;
    }
    (void)size;
    ::operator delete(p);
}

} // namespace

void* ActionStoragePool::take(std::size_t bytes) { return allocate(bytes); }
void ActionStoragePool::give(void* p, std::size_t bytes) noexcept { release(p, bytes); }
void* Action::operator new(std::size_t size) { return allocate(size); }
void Action::operator delete(void* p, std::size_t size) noexcept { release(p, size); }
void* FrameAnimation::operator new(std::size_t size) { return allocate(size); }
void FrameAnimation::operator delete(void* p, std::size_t size) noexcept { release(p, size); }

} // namespace engine
