/*
 * Builds materials and child objects for the item templates and reads their scene data, keeping no
 * state between calls.
 */
#include "items/ItemModelKit.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace Flankfall::ItemModel {

// Each call makes a new material, so a caller may still change its blend, as the stop clock's
// glass does, without touching other parts.
std::shared_ptr<ff::Material> Paint(ff::Color color, std::string name) {
    auto material = std::make_shared<ff::Material>(color, std::move(name));
    material->SetBlend(ff::Material::Blend::Opaque);
    return material;
}

std::shared_ptr<ff::Material> Glow(ff::Color color, std::string name) {
    auto material = std::make_shared<ff::Material>(color, std::move(name));
    material->SetBlend(ff::Material::Blend::Additive);
    material->SetUnlit(true);
    return material;
}

ff::GameObject& Part(ff::World& world, ff::GameObject& parent, std::string name, std::shared_ptr<ff::Mesh> mesh,
                     std::shared_ptr<ff::Material> material, ff::Vec3 localPosition, ff::Quat localRotation,
                     ff::Vec3 localScale) {
    ff::GameObject& part = world.CreateObject(std::move(name), &parent.transform());
    // The layer is copied here, once, so the root needs its own layer before its parts are added.
    part.SetLayer(parent.layer());
    part.transform().SetLocalPosition(localPosition);
    part.transform().SetLocalRotation(localRotation);
    part.transform().SetLocalScale(localScale);
    // Without a mesh the material goes unused and the part is a bare pivot, like the bomb's legs.
    if (mesh) part.AddComponent<ff::MeshRenderer>(std::move(mesh), std::move(material));
    return part;
}

ff::Color ReadColor(const BaseSystem::SceneData& data, const char* key, ff::Color fallback) {
    // `fallback` is a by-value copy that the read overwrites in place, so the caller's default
    // stays untouched.
    data.Read(key, fallback);
    return fallback;
}

float ReadFloat(const BaseSystem::SceneData& data, const char* key, float fallback, BaseSystem::Range range) {
    data.Read(key, fallback, range);
    return fallback;
}

}  // namespace Flankfall::ItemModel
