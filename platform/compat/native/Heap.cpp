/*
 * Sums malloc's in-use arena bytes and its separately mmapped blocks.
 */
#include "platform/compat/StdCompat.h"

#include <malloc.h>

namespace ff {

int64_t HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

}  // namespace ff
