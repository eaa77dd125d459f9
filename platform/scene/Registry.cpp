/*
 * Collects scene builders, template builders and start-up hooks in process-wide lists, then
 * registers the builders with a given world and calls the hooks on request. Installing leaves the
 * lists as they are, so it can be repeated for another world.
 */
#include "platform/scene/Registry.h"

#include <utility>
#include <vector>

namespace ff {

namespace {
// function-local statics: registration runs from other libraries' static initialisers in any order
struct Entries {
    std::vector<std::pair<std::string, SceneBuilder>> scenes;
    std::vector<std::pair<std::string, TemplateBuilder>> templates;
    std::vector<std::pair<std::string, Registry::StartupHook>> hooks;
};
Entries& entries() {
    static Entries e;
    return e;
}
}  // namespace

bool Registry::AddScene(std::string name, SceneBuilder builder) {
    entries().scenes.emplace_back(std::move(name), std::move(builder));
    // Always true: the value exists so that a namespace-scope constant can be initialised by the
    // call.
    return true;
}

bool Registry::AddTemplate(std::string name, TemplateBuilder builder) {
    entries().templates.emplace_back(std::move(name), std::move(builder));
    return true;
}

bool Registry::AddStartupHook(std::string name, StartupHook hook) {
    entries().hooks.emplace_back(std::move(name), std::move(hook));
    return true;
}

void Registry::Install(World& world) {
    // Duplicate names are not caught here; the world keeps the builder registered last.
    for (const auto& [name, builder] : entries().scenes) world.RegisterScene(name, builder);
    for (const auto& [name, builder] : entries().templates) world.RegisterTemplate(name, builder);
}

void Registry::RunStartupHooks(World& world) {
    for (const auto& [name, hook] : entries().hooks) hook(world);
}

}  // namespace ff
