#pragma once
// Counts every heap allocation of this program while counting is on: operator new in all its forms (plain,
// array, aligned, nothrow) and the C allocator (malloc, calloc, realloc, aligned_alloc, posix_memalign,
// memalign), which Bullet and the standard library use underneath. Under AddressSanitizer the C allocator
// belongs to the sanitizer, so only operator new is counted there.

namespace ff::bench {

/// Allocations counted so far.
long AllocationCount();
/// Of those, the ones made by operator new (our code and the standard library; not C libraries such as
/// the GL driver).
long NewCount();
/// Counting on or off (off at start).
void CountAllocations(bool on);
/// Called on every counted allocation (null: none); it must not allocate while counting is on.
void OnEachAllocation(void (*hook)());
/// The same for operator new alone.
void OnEachNew(void (*hook)());
/// Whether malloc and its kin are counted too (false under AddressSanitizer).
bool CountsCAllocator();

}  // namespace ff::bench
