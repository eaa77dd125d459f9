/*
 * Replaces the global operator new and delete and, outside AddressSanitizer builds, malloc and its
 * kin, so that requests pass a counter before the real allocator serves them. A new raises both
 * counts and a direct C call only the total; frees are not counted. Every path ends in the raw
 * allocator macros or glibc's own entry points, never in a replaced function, so one new adds
 * exactly one to the total.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

long g_count = 0;
long g_newCount = 0;
bool g_on = false;
void (*g_hook)() = nullptr;

// Runs before the memory is requested, so a request that then fails is counted too. The count
// rises before the hook is called, so a hook that reads it already sees its own allocation; a hook
// that allocated would come back here and recurse.
inline void Note() {
    if (!g_on) return;
    ++g_count;
    if (g_hook) g_hook();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define FF_COUNT_C_ALLOCATOR 0
#else
#define FF_COUNT_C_ALLOCATOR 1
#endif

#if FF_COUNT_C_ALLOCATOR
// glibc's own entry points, under the names we replace
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note();
    return __libc_calloc(count, size);
}
// One call counts once, whether the block grows, shrinks or moves.
void* realloc(void* p, size_t size) {
    Note();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
// Reports failure by its return value and leaves the caller's pointer untouched then.
int posix_memalign(void** out, size_t alignment, size_t size) {
    Note();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#define FF_RAW_MALLOC(n) __libc_malloc(n)
#define FF_RAW_ALIGNED(a, n) __libc_memalign(a, n)
#else
#define FF_RAW_MALLOC(n) std::malloc(n)
// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 65
// bytes at alignment 64 become 128.
#define FF_RAW_ALIGNED(a, n) std::aligned_alloc(a, ((n) + (a) - 1) / (a) * (a))
#endif

namespace {

void (*g_newHook)() = nullptr;

inline void NoteNew() {
    if (!g_on) return;
    ++g_newCount;
    if (g_newHook) g_newHook();
}

// Zero bytes are asked for as one, because malloc(0) may return null and that would be taken for a
// failure here.
void* Allocate(std::size_t size) {
    NoteNew();
    Note();
    if (void* p = FF_RAW_MALLOC(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    NoteNew();
    Note();
    if (void* p = FF_RAW_ALIGNED(std::size_t(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms hand a null back to the caller where the plain ones throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    NoteNew();
    Note();
    return FF_RAW_MALLOC(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    NoteNew();
    Note();
    return FF_RAW_MALLOC(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    NoteNew();
    Note();
    return FF_RAW_ALIGNED(std::size_t(a), size ? size : 1);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    NoteNew();
    Note();
    return FF_RAW_ALIGNED(std::size_t(a), size ? size : 1);
}
// Plain free suits every form, since blocks from the aligned calls are released by it as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ff::bench {

long AllocationCount() { return g_count; }
long NewCount() { return g_newCount; }
// Switching does not reset the counts, so a measurement is the difference of two readings.
void CountAllocations(bool on) { g_on = on; }
void OnEachAllocation(void (*hook)()) { g_hook = hook; }
void OnEachNew(void (*hook)()) { g_newHook = hook; }
bool CountsCAllocator() { return FF_COUNT_C_ALLOCATOR != 0; }

}  // namespace ff::bench
