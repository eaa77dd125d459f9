#include "platform/compat/StdCompat.h"

#include <cstddef>

// dlmalloc's own count of what it has taken from the wasm heap (O(1)); its mallinfo would walk every chunk
extern "C" size_t malloc_footprint(void);

namespace ff {

// In the browser: the bytes the allocator holds, free chunks inside them included. The exact count of bytes
// in use (mallinfo) walks every chunk of the heap, a cost no frame should pay.
int64_t HeapBytesInUse() { return int64_t(malloc_footprint()); }

}  // namespace ff
