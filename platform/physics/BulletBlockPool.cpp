#include "platform/physics/BulletBlockPool.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ff {

namespace {

uint64_t g_bulletAllocations = 0;

// Bullet's blocks come and go every few steps: small ones (broadphase tree nodes, algorithm and manifold
// lists) as bodies move between the broadphase's trees and pairs appear, larger ones as the island lists
// double on a busier step than any before. They are kept on free lists by size class: 16-byte steps up to
// 512 bytes, then powers of two up to 64 KB. Each block carries a 16-byte header: a mark and its size class
// (0: a plain block). A block without the mark was made before the hook was set and goes back to free() as
// it is. Sanitizer builds use the plain heap for all of them, so a block used after its free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOL_BLOCKS = false;
#else
constexpr bool POOL_BLOCKS = true;
#endif
constexpr size_t BLOCK_HEADER = 16;
constexpr size_t BLOCK_STEP = 16;
constexpr size_t SMALL_CLASSES = 33;  // 1..32: up to 512 bytes
constexpr size_t LARGE_CLASSES = 7;   // 1 KB .. 64 KB
constexpr size_t BLOCK_CLASSES = SMALL_CLASSES + LARGE_CLASSES;
constexpr size_t SMALL_BLOCKS_KEPT = 1024;
constexpr size_t LARGE_BYTES_KEPT = 512 * 1024;  // per large class: 512 blocks of 1 KB .. 8 of 64 KB
constexpr uint64_t BLOCK_MARK = 0x46464250484b424bull;

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeBlocks[BLOCK_CLASSES] = {};
size_t g_freeCounts[BLOCK_CLASSES] = {};

size_t ClassBytes(size_t c) {
    return c < SMALL_CLASSES ? c * BLOCK_STEP : size_t(1024) << (c - SMALL_CLASSES);
}

// 0 for a block too big to keep
size_t ClassOf(size_t size) {
    if (size <= (SMALL_CLASSES - 1) * BLOCK_STEP) return (size + BLOCK_STEP - 1) / BLOCK_STEP;
    for (size_t c = SMALL_CLASSES; c < BLOCK_CLASSES; ++c) {
        if (size <= ClassBytes(c)) return c;
    }
    return 0;
}

void* CountedAlloc(size_t size) {
    ++g_bulletAllocations;
    if (!POOL_BLOCKS) return std::malloc(size);
    const size_t c = ClassOf(size);
    unsigned char* base;
    if (c != 0 && g_freeBlocks[c]) {
        base = reinterpret_cast<unsigned char*>(g_freeBlocks[c]);
        g_freeBlocks[c] = g_freeBlocks[c]->next;
        --g_freeCounts[c];
    } else {
        base = static_cast<unsigned char*>(std::malloc(BLOCK_HEADER + (c != 0 ? ClassBytes(c) : size)));
        if (!base) return nullptr;
    }
    reinterpret_cast<uint64_t*>(base)[0] = BLOCK_MARK;
    reinterpret_cast<uint64_t*>(base)[1] = c;
    return base + BLOCK_HEADER;
}

void CountedFree(void* p) {
    if (!POOL_BLOCKS || !p) {
        std::free(p);
        return;
    }
    unsigned char* base = static_cast<unsigned char*>(p) - BLOCK_HEADER;
    if (reinterpret_cast<const uint64_t*>(base)[0] != BLOCK_MARK) {
        std::free(p);
        return;
    }
    const size_t c = size_t(reinterpret_cast<const uint64_t*>(base)[1]);
    reinterpret_cast<uint64_t*>(base)[0] = 0;  // a second free of it is not taken for one of ours
    if (c == 0 || g_freeCounts[c] >= (c < SMALL_CLASSES ? SMALL_BLOCKS_KEPT : LARGE_BYTES_KEPT / ClassBytes(c))) {
        std::free(base);
        return;
    }
    auto* f = reinterpret_cast<FreeBlock*>(base);
    f->next = g_freeBlocks[c];
    g_freeBlocks[c] = f;
    ++g_freeCounts[c];
}

constexpr int PRESIZED_TREE_NODES = 1024;  // broadphase tree nodes kept on the free list from the start
// A settled corpse is one body of several colliders: each pair it is in keeps Bullet's compound pair state
// (its child list, a tree stack of 1 KB that may grow to 2 KB), and a board of them holds hundreds at once.
constexpr int PRESIZED_SMALL_BLOCKS = 128;  // per class up to 512 bytes, beside the tree nodes: about 1 MB
constexpr int PRESIZED_KB_BLOCKS = 256;     // of 1 KB (and a quarter as many of 2 KB): 384 KB
constexpr int PRESIZED_LARGE_BLOCKS = 8;    // per class from 4 KB to 64 KB: a megabyte in all

// The broadphase trees' nodes come and go as bodies move between them, and the island lists double as a
// crowd gathers; a first batch of both on the free lists means a crowd gathering in the middle of a match
// does not reach for the heap.
void PrefillBlocks() {
    if (!POOL_BLOCKS) return;
    std::vector<void*> blocks(PRESIZED_TREE_NODES);
    for (void*& n : blocks) n = btAlignedAlloc(sizeof(btDbvtNode), 16);
    for (void* n : blocks) btAlignedFree(n);
    blocks.clear();
    for (size_t c = 1; c < BLOCK_CLASSES; ++c) {
        const int count = c < SMALL_CLASSES          ? PRESIZED_SMALL_BLOCKS
                          : c == SMALL_CLASSES     ? PRESIZED_KB_BLOCKS
                          : c == SMALL_CLASSES + 1 ? PRESIZED_KB_BLOCKS / 4
                                                   : PRESIZED_LARGE_BLOCKS;
        for (int i = 0; i < count; ++i) blocks.push_back(CountedAlloc(ClassBytes(c)));
    }
    for (void* b : blocks) CountedFree(b);
}

}  // namespace

void BulletBlockPool::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
        PrefillBlocks();
        return true;
    }();
    (void)installed;
}

uint64_t BulletBlockPool::allocationCount() { return g_bulletAllocations; }

}  // namespace ff
