// Counts heap allocations. The global operator new is replaced in
// AllocationCounter.cpp, which a program compiles exactly once (the engine
// and game test binaries, the benchmarks). It counts only on the thread that
// asked and only between start and stop, so a test framework's or benchmark
// library's own bookkeeping between runs is left out.
#pragma once
#include <cstdint>

namespace alloccounter {

void startCounting();
// Allocations seen on this thread since the matching start.
uint64_t stopCounting();

} // namespace alloccounter
