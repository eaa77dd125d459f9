#pragma once
// A test program that links AllocationCounter.cpp has its global operator new replaced by one that counts.

namespace ff::testalloc {

/// Allocations through operator new since the program started.
long NewCount();

}  // namespace ff::testalloc
