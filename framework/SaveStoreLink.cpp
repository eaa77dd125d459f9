// Hands the save store's Create to the system manager. The store lives in persistence/, which builds on
// this library, so the framework cannot call it directly without a library cycle. This unit is pulled into
// the game by the whole-archive link (like every registration); a test that links the framework alone
// never references it and so never needs the persistence library.

#include "framework/SystemManager.h"
#include "persistence/LocalSaveData.h"
#include "platform/scene/GameObject.h"

namespace BaseSystem {
namespace {

const bool registered = SystemManager::SetSaveStoreFactory([](ff::World& world) -> ff::GameObject* {
    KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Create(world);
    return store ? &store->gameObject() : nullptr;
});

}  // namespace
}  // namespace BaseSystem
