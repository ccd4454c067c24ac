// Counts the heap allocations of the benchmark program. The global operator
// new is replaced in AllocationCounter.cpp; it counts only on the thread that
// asked and only between start and stop, so the benchmark library's own
// bookkeeping between runs is left out.
#pragma once
#include <cstdint>

namespace benchsupport {

void startCountingAllocations();
// Allocations seen since the matching start.
uint64_t stopCountingAllocations();

} // namespace benchsupport
