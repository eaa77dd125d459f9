#pragma once
// Bullet's heap blocks: every allocation Bullet makes goes through here once installed, counted, and kept on
// free lists by size class for the next one of its size, with a first batch laid in at the start, so a
// match in play does not reach for the heap when bodies move between the broadphase's trees or a crowd
// gathers. Process-wide, as Bullet's allocator hook is.

#include <cstdint>

namespace ff::BulletBlockPool {

/// Sets Bullet's allocator hook and fills the free lists, once per process; before a world's first
/// allocation (blocks Bullet made earlier are freed as they were made).
void Install();
/// Bullet's allocations so far, a block taken from a free list included.
uint64_t allocationCount();

}  // namespace ff::BulletBlockPool
