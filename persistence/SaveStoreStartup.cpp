// The framework builds its services at start-up but cannot name the save store (the store is built on the
// framework), so the store hands the framework its factory when the game's libraries are loaded.
#include "framework/SystemManager.h"
#include "persistence/LocalSaveData.h"
#include "platform/scene/GameObject.h"

namespace {

const bool registered = BaseSystem::SystemManager::SetSaveStoreFactory([](ff::World& world) -> ff::GameObject* {
    KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Create(world);
    return store ? &store->gameObject() : nullptr;
});

}  // namespace
