#include "platform/storage/StorageSync.h"

// the page's glue (platform/web/glue/library.js): FS.syncfs to IndexedDB, one at a time
extern "C" void ff_page_sync_storage();

namespace ff {

void SyncStorage() { ff_page_sync_storage(); }

}  // namespace ff
