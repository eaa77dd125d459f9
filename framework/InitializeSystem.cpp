#include "framework/InitializeSystem.h"

#include "framework/SystemManager.h"
#include "platform/scene/Registry.h"

namespace BaseSystem {

void InitializeSystem::RuntimeInitializeApplication(ff::World& world) { SystemManager::Create(world); }

namespace {
const bool registered =
    ff::Registry::AddStartupHook(InitializeSystem::HOOK_NAME, &InitializeSystem::RuntimeInitializeApplication);
}  // namespace

}  // namespace BaseSystem
