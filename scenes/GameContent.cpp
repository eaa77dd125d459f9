/*
 * Hands the engine a bundle of callbacks and scene names, and fills the world's registries when
 * the install callback runs. Registering stores builder functions under names and builds nothing
 * yet. The match scene asks the world which templates exist, so they have to be registered before
 * that scene is built. Start-up then brings up the framework services.
 */
#include "scenes/GameContent.h"

#include "framework/InitializeSystem.h"
#include "framework/SceneNames.h"
#include "framework/SystemManager.h"
#include "items/ItemTemplates.h"
#include "launch/LaunchTemplates.h"
#include "match/MatchTemplates.h"
#include "persistence/LocalSaveData.h"
#include "presentation/PresentationTemplates.h"
#include "scenes/LogoScene.h"
#include "scenes/MatchScene.h"
#include "units/UnitTemplates.h"

#include <string>

namespace Flankfall {

void InstallGameContent(ff::World& world) {
    using namespace ProjectName;
    world.RegisterScene(std::string(SceneNames::LOGO), &Logo::BuildLogoScene);
    world.RegisterScene(std::string(SceneNames::MATCH), &BuildMatchScene);

    // each folder's list names the templates it builds
    RegisterMatchTemplates(world);
    RegisterUnitTemplates(world);
    RegisterLaunchTemplates(world);
    RegisterItemTemplates(world);
    RegisterPresentationTemplates(world);
}

ff::GameContent MakeGameContent() {
    ff::GameContent content;
    content.install = &InstallGameContent;
    // The factory has to be set before RuntimeInitializeApplication runs, because the services are
    // built in that call. If the store cannot be created, the factory passes on null.
    content.startup = [](ff::World& world) {
        // the framework is built before the save store's library, so it is handed the store's factory
        BaseSystem::SystemManager::SetSaveStoreFactory([](ff::World& w) -> ff::GameObject* {
            KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Create(w);
            return store ? &store->gameObject() : nullptr;
        });
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
    };
    content.firstScene = std::string(ProjectName::SceneNames::LOGO);
    content.skipLogoScene = std::string(ProjectName::SceneNames::MATCH);
    return content;
}

}  // namespace Flankfall
