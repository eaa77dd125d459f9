#pragma once
// The start-up hook: runs once at app start, before any object of the first scene wakes, and builds the
// framework (SystemManager::Create). The game's content list (scenes/GameContent.cpp) names it.

namespace ff {
class World;
}

namespace BaseSystem {

class InitializeSystem {
public:
    static void RuntimeInitializeApplication(ff::World& world);
    /// The name the hook is registered under.
    static constexpr const char* HOOK_NAME = "InitializeSystem";
};

}  // namespace BaseSystem
