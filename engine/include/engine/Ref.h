// Intrusive reference counting. Every node, action, texture and frame derives
// from RefCounted and is held through RefPtr; nothing outside the engine ever
// calls delete on one. Factories (`create`) return a RefPtr, null on failure.
#pragma once
#include <cstdint>
#include <utility>

#include "engine/Contract.h"

namespace engine {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void addRef() const { ++mRefs; }
    void dropRef() const {
        ENGINE_ASSERT(mRefs > 0, "a reference dropped that was never taken");
        if (--mRefs == 0) delete this;
    }
    int32_t refCount() const { return mRefs; }

private:
    mutable int32_t mRefs = 0;
};

// A handle that is made and dropped unused is a mistake (a factory called
// for nothing, a copy lost), so one returned by value must be used.
template <class T>
class [[nodiscard]] RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : mPtr(p) { if (mPtr) mPtr->addRef(); }
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (mPtr) mPtr->dropRef(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(mPtr, o.mPtr); return *this; }

    // No raw pointer comes quietly from a temporary handle: from
    // `Node* n = Node::create();` it would point at an object freed at the
    // end of the statement, so that does not compile. Calls that keep what
    // they are given take the handle itself; get() says out loud that the
    // caller knows something else keeps the object.
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    operator T*() const& { return mPtr; }
    operator T*() const&& = delete;
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(mPtr, o.mPtr); }

private:
    T* mPtr = nullptr;
};

} // namespace engine
