#pragma once
// This test program replaces the global operator new to count allocations (AllocationCounter.cpp).

namespace ff::animtest {

/// Allocations through operator new since the program started.
long AllocationCount();

}  // namespace ff::animtest
