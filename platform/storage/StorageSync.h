#pragma once
// Makes finished writes outlast the page as well as the process. Natively there is nothing to do (a write
// is synced before WriteFileAtomic returns); in the browser the files live in memory and this copies the
// data folder to IndexedDB, in the background, coalescing calls that come while a copy is running.

namespace ff {

/// Called after each completed write, rename or removal in the data folder.
void SyncStorage();

}  // namespace ff
