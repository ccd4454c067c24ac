#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local uint64_t tAllocations = 0;

// ROTORFALL_ALLOC_TRACE=N writes the stacks of the first N counted
// allocations to stderr (symbolize with addr2line), to find where they are.
long traceBudget() {
    static const long budget = [] {
        const char* v = std::getenv("ROTORFALL_ALLOC_TRACE");
        return v ? std::atol(v) : 0L;
    }();
    return budget;
}
thread_local long tTraced = 0;

void counted() {
    ++tAllocations;
    if (tTraced < traceBudget()) {
        ++tTraced;
        tCounting = false; // backtrace() may allocate on first use
        void* frames[24];
        int n = backtrace(frames, 24);
        static const char kRule[] = "--- allocation\n";
        (void)!write(2, kRule, sizeof kRule - 1);
        backtrace_symbols_fd(frames, n, 2);
        tCounting = true;
    }
}
} // namespace

namespace alloccounter {

void startCounting() {
    tAllocations = 0;
    tCounting = true;
}

uint64_t stopCounting() {
    tCounting = false;
    return tAllocations;
}

} // namespace alloccounter

// GCC pairs the inlined malloc in new with free in delete and warns of a
// mismatch; they are the matching pair by construction.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (tCounting) counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (tCounting) counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
