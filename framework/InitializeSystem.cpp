/*
 * Starts the framework by handing the world to SystemManager::Create.
 */
#include "framework/InitializeSystem.h"

#include "framework/SystemManager.h"

namespace BaseSystem {

void InitializeSystem::RuntimeInitializeApplication(ff::World& world) { SystemManager::Create(world); }

}  // namespace BaseSystem
