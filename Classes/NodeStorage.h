// Storage for the nodes a battle makes by the thousand: helicopters, missiles
// and pickups. From the heap they lie among thousands of other allocations,
// each on whatever 16-byte boundary the heap gives, so the few fields a pass
// reads of each straddle lines. Here each kind has slabs of slots of its own:
// every slot starts on a cache line (the node's last fields, which the
// passes read, then sit on the same lines of every one), and the slot handed
// out is always the lowest one free, so objects made one after another lie
// one after another, also in a later battle made in slots earlier ones left.
//
// Slots go back to the storage, never to the heap: a storage is as large as
// the most of its kind alive at once, in whole slabs. One lock guards it, as
// a host thread may drop the last reference to a node.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class NodeStorage {
public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kMostSlotsPerSlab = 64;

    // Slots for objects of up to `objectSize` bytes (aligned to at most a
    // line), `slotsPerSlab` (1 to kMostSlotsPerSlab) to a slab.
    NodeStorage(std::size_t objectSize, std::size_t slotsPerSlab);
    // Gives the slabs back to the heap, in use or not: only a storage that
    // nothing was left in may go (the kinds' own storages never do).
    ~NodeStorage();
    NodeStorage(const NodeStorage&) = delete;
    NodeStorage& operator=(const NodeStorage&) = delete;

    std::size_t slotSize() const { return mSlot; }
    // The lowest free slot, a new slab's first when none is free.
    void* take();
    // `p` must be a slot this storage handed out and has not had back
    // (a broken contract otherwise, and nothing changes).
    void give(void* p);
    // Whether `p` is the start of a slot handed out and not given back.
    bool inUse(const void* p) const;
    std::size_t inUseCount() const;
    // The first disagreement in its own books, "" when none: for the
    // validating walk.
    std::string fault() const;

private:
    struct Slab {
        unsigned char* start;
        uint64_t used; // bit i: slot i handed out
    };
    // The slab holding address p, or -1.
    std::ptrdiff_t slabOf(const void* p) const;
    uint64_t fullMask() const;

    const std::size_t mSlot;
    const std::size_t mSlotsPerSlab;
    mutable std::mutex mLock;
    std::vector<Slab> mSlabs; // by address
    size_t mFirstWithRoom = 0;  // no slab before it has a free slot
    size_t mInUse = 0;
};

// The storages of the battle's three kinds, and whether their operator new
// uses them: under AddressSanitizer every node comes from the heap and goes
// back to it, so a use after release is still caught.
namespace nodestorage {
bool pooled();
NodeStorage& helicopters();
NodeStorage& missles();
NodeStorage& tokens();
} // namespace nodestorage
