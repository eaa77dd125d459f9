#include "presentation/effects/VfxBank.h"

#include "framework/SceneData.h"
#include "platform/scene/GameObject.h"
#include "presentation/effects/MatchEffects.h"
#include "platform/scene/World.h"

#include <string>

namespace Flankfall {

namespace {

constexpr const char* TYPE_NAMES[] = {
    "FlipTileBlue", "FlipTileRed",      "GuardTileBlue",  "GuardTileRed", "DeadSoul", "AttackEffect", "BomberExplosion",
    "BomberExplosion2", "ElectricShock", "Heart", "BuffBlue", "BuffRed", "WaterSplash",
};
static_assert(std::size(TYPE_NAMES) == size_t(VfxBank::Type::COUNT));

}  // namespace

const char* VfxBank::TypeName(Type type) {
    const auto i = size_t(type);
    return i < std::size(TYPE_NAMES) ? TYPE_NAMES[i] : "?";
}

std::string VfxBank::DefaultPrefabName(Type type) { return std::string("Vfx_") + TypeName(type); }

void VfxBank::Awake() {
    RegisterInstance(this);
    Flankfall::MatchEffects::Listen();
}

void VfxBank::Start() {
    const BaseSystem::SceneData blast = BaseSystem::SceneData::Load(world(), "Scenes/Effects.json").Section("blast");
    blast.ReadOptional("grow", m_blastGrow, {0, 3});
    blast.ReadOptional("shake", m_shake, {0, 2});
    blast.ReadOptional("shakeGrow", m_shakeGrow, {0, 5});
    blast.ReadOptional("shakeTime", m_shakeTime, {0, 3});
}

ff::GameObject* VfxBank::Create(Type _type, ff::Vec3 position, ff::Quat rotation, ff::Transform* parent,
                                float lifeTime) {
    const auto index = size_t(int32_t(_type));
    if (int32_t(_type) < 0 || index >= m_vfxData.size()) {
        ff::LogWarning("VfxBank: no effect type " + std::to_string(int32_t(_type)));
        return nullptr;
    }
    // built at its world pose, so a burst on enable starts where the effect stands
    const ff::Vec3 worldPosition = parent ? parent->TransformPoint(position) : position;
    const ff::Quat worldRotation = parent ? parent->rotation() * rotation : rotation;
    // a parent on its way out would take the effect with it at once: such an effect plays at the root,
    // where the parent stood
    if (parent && parent->gameObject().destroyed()) parent = nullptr;
    ff::GameObject* effect = world().Instantiate(m_vfxData[index].m_prefab, worldPosition, worldRotation, parent);
    if (!effect) return nullptr;
    if (parent) {
        effect->transform().SetLocalPosition(position);
        effect->transform().SetLocalRotation(rotation);
    }
    if (lifeTime > 0.0f) world().Destroy(effect, lifeTime);
    return effect;
}

}  // namespace Flankfall
