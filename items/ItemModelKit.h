#pragma once
// Small helpers the item templates build their toy-like models with: a part is a child object carrying one
// mesh in one material, placed by local position, rotation and scale.

#include "framework/SceneData.h"
#include "platform/math/Types.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace Flankfall::ItemModel {

/// The items' scene data file under assets/.
inline constexpr const char* SCENE_DATA = "Scenes/Items.json";

/// A lit, opaque material of that colour.
std::shared_ptr<ff::Material> Paint(ff::Color color, std::string name);
/// An unlit material that glows additively (sparks, shine).
std::shared_ptr<ff::Material> Glow(ff::Color color, std::string name);

/// A child of `parent` named `name` drawing `mesh` with `material` (no renderer for a null mesh).
ff::GameObject& Part(ff::World& world, ff::GameObject& parent, std::string name, std::shared_ptr<ff::Mesh> mesh,
                     std::shared_ptr<ff::Material> material, ff::Vec3 localPosition,
                     ff::Quat localRotation = ff::Quat(1, 0, 0, 0), ff::Vec3 localScale = ff::Vec3(1.0f));

/// A colour entry of the section, or `fallback` (with the reader's warning) when absent or malformed.
ff::Color ReadColor(const BaseSystem::SceneData& data, const char* key, ff::Color fallback);
float ReadFloat(const BaseSystem::SceneData& data, const char* key, float fallback, BaseSystem::Range range);

}  // namespace Flankfall::ItemModel
