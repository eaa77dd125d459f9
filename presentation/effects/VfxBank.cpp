/*
 * Turns an effect type into a live particle object. Start hides a few copies of the two explosion
 * effects in m_kept; Create shows one of those when the request suits it, and otherwise
 * instantiates the template named in m_vfxData. Whether a kept copy is active is the only record
 * of its being in use: Create takes inactive ones, and Update counts the active ones down and
 * hides them again.
 */
#include "presentation/effects/VfxBank.h"

#include "framework/SceneData.h"
#include "platform/scene/GameObject.h"
#include "presentation/effects/MatchEffects.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

#include <string>

namespace Flankfall {

namespace {

// Indexed by the value of Type, so the order must follow the enum. The assert below catches a
// missing or extra name, but not two that are swapped. The names also become template names
// through DefaultPrefabName.
constexpr const char* TYPE_NAMES[] = {
    "FlipTileBlue", "FlipTileRed",      "GuardTileBlue",  "GuardTileRed", "DeadSoul", "AttackEffect", "BomberExplosion",
    "BomberExplosion2", "ElectricShock", "Heart", "BuffBlue", "BuffRed", "WaterSplash",
};
static_assert(std::size(TYPE_NAMES) == size_t(VfxBank::Type::COUNT));

}  // namespace

const char* VfxBank::TypeName(Type type) {
    // A negative value becomes a huge size_t here, so the one comparison below covers both ends of
    // the range.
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
    for (Type type : {Type::BomberExplosion, Type::BomberExplosion2}) {
        for (Kept& k : *kept(type)) {
            ff::GameObject* copy = world().Instantiate(m_vfxData[size_t(type)].m_prefab, ff::Vec3(0.0f), ff::Quat(1, 0, 0, 0));
            // The remaining slots of this type stay empty. Create skips empty slots and
            // instantiates instead, so a missing template costs only the pool.
            if (!copy) break;
            copy->SetActive(false);
            k.object = copy;
        }
    }
}

std::array<VfxBank::Kept, VfxBank::POOL_ROOM>* VfxBank::kept(Type type) {
    if (type == Type::BomberExplosion) return &m_kept[0];
    if (type == Type::BomberExplosion2) return &m_kept[1];
    return nullptr;
}

size_t VfxBank::Ready(Type type) const {
    // The cast only lets this const method share the lookup in kept(); nothing is written through
    // it.
    const auto* list = const_cast<VfxBank*>(this)->kept(type);
    if (!list) return 0;
    size_t n = 0;
    for (const Kept& k : *list) {
        const ff::GameObject* o = k.object.get();
        if (o && !o->activeSelf()) ++n;
    }
    return n;
}

void VfxBank::Update() {
    const float dt = time().deltaTime();
    for (auto& list : m_kept) {
        for (Kept& k : list) {
            ff::GameObject* o = k.object.get();
            if (!o || !o->activeSelf()) continue;
            // Only showing copies count down. Create sets the time afresh, so whatever is left
            // over in a hidden copy does not matter.
            k.left -= dt;
            if (k.left <= 0.0f) o->SetActive(false);
        }
    }
}

ff::GameObject* VfxBank::Create(Type _type, ff::Vec3 position, ff::Quat rotation, ff::Transform* parent,
                                float lifeTime) {
    const auto index = size_t(int32_t(_type));
    if (int32_t(_type) < 0 || index >= m_vfxData.size()) {
        ff::LogWarning("VfxBank: no effect type " + std::to_string(int32_t(_type)));
        return nullptr;
    }
    // A kept copy stands at the root and is given back only by its countdown. A request with a
    // parent, or one to be kept without a time limit, therefore has to get an object of its own.
    if (auto* list = parent || lifeTime <= 0.0f ? nullptr : kept(_type)) {
        for (Kept& k : *list) {
            ff::GameObject* o = k.object.get();
            if (!o || o->activeSelf()) continue;
            o->transform().SetPositionAndRotation(position, rotation);
            // The last user may have scaled this copy, so it starts from 1 again, as a new one
            // would be sized by its maker.
            o->transform().SetLocalScale(ff::Vec3(1.0f));
            k.left = lifeTime;
            o->SetActive(true);  // plays afresh on its next frame, once its maker has sized it
            return o;
        }
    }
    // built at its world pose, so a burst on enable starts where the effect stands
    const ff::Vec3 worldPosition = parent ? parent->TransformPoint(position) : position;
    // Both world values are worked out before a dying parent is dropped below, as they still need
    // its transform.
    const ff::Quat worldRotation = parent ? parent->rotation() * rotation : rotation;
    // a parent on its way out would take the effect with it at once: such an effect plays at the root,
    // where the parent stood
    if (parent && parent->gameObject().destroyed()) parent = nullptr;
    ff::GameObject* effect = world().Instantiate(m_vfxData[index].m_prefab, worldPosition, worldRotation, parent);
    if (!effect) return nullptr;
    if (parent) {
        // The caller's values are local to the parent. When the parent was dropped this is
        // skipped, and the effect keeps the world pose it was built at.
        effect->transform().SetLocalPosition(position);
        effect->transform().SetLocalRotation(rotation);
    }
    if (lifeTime > 0.0f) world().Destroy(effect, lifeTime);
    return effect;
}

}  // namespace Flankfall
