#include "platform/storage/StorageSync.h"

namespace ff {

void SyncStorage() {}

}  // namespace ff
