#include "platform/compat/StdCompat.h"

#include <malloc.h>

namespace ff {

// emscripten's dlmalloc keeps the older mallinfo (int fields; the wasm heap is under 4 GiB)
int64_t HeapBytesInUse() {
    const struct mallinfo info = mallinfo();
    return int64_t(unsigned(info.uordblks)) + int64_t(unsigned(info.hblkhd));
}

}  // namespace ff
