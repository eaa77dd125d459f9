#pragma once
// The catalogue of visual effects: every particle effect of the match is made through VfxBank::Create by
// its Type, at a position, optionally under a parent and optionally removed after a lifetime.

#include "framework/SceneSingleton.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <string>

namespace ff {
class GameObject;
class Transform;
class World;
}  // namespace ff

namespace Flankfall {

class VfxBank : public ff::Component, public BaseSystem::SceneSingleton<VfxBank> {
public:
    static constexpr const char* TEMPLATE_NAME = "VfxBank";

    /// The effects, with who makes them (parent; lifetime).
    enum class Type : int32_t {
        FlipTileBlue = 0,      ///< a thrown Blue soldier turns its landing tile (none; 0)
        FlipTileRed = 1,       ///< the same for Red
        GuardTileBlue = 2,     ///< a Blue soldier starts guarding (attached; 0)
        GuardTileRed = 3,      ///< the same for Red
        DeadSoul = 4,          ///< a soldier dies (none; 1.5 s)
        AttackEffect = 5,      ///< a blow lands (none; 1 s)
        BomberExplosion = 6,   ///< a bomb character explodes (none; 3 s)
        BomberExplosion2 = 7,  ///< the second effect of the same explosion (none; 3 s)
        ElectricShock = 8,     ///< a catapult frozen by a stop clock (the catapult; 30 s, removed early)
        Heart = 9,             ///< a soldier changes sides (its head; 1 s)
        BuffBlue = 10,         ///< a soldier changes to Blue (attached; 1 s)
        BuffRed = 11,          ///< a soldier changes to Red
        WaterSplash = 12,      ///< something falls into the water (none; 1 s)
        COUNT = 13,
    };
    /// Which effect collection a template comes from; information only.
    enum class FxSystem : int32_t { FxSetA = 0, FxSetB = 1 };

    struct VfxData {
        FxSystem m_system = FxSystem::FxSetA;
        std::string m_prefab;  ///< the effect's template name
    };

    /// One entry per Type (scene data; the bank's template fills in the game's own effects).
    std::array<VfxData, size_t(Type::COUNT)> m_vfxData;

    // --- a bomb's size (Scenes/Effects.json, "blast") ---------------------------------------------------
    float m_blastGrow = 0.6f;  ///< how much larger the effects of a full blast are (eight soldiers, 13 tiles)
    float m_shake = 0.16f;     ///< world units the camera jolts for a blast that takes nothing
    float m_shakeGrow = 1.5f;  ///< how much more for a full one
    float m_shakeTime = 0.4f;  ///< seconds the jolt fades over (half as long again for a full blast)

    static VfxBank* Instance() { return SceneSingleton::Instance(); }

    /// A copy of the type's template under `parent` (the scene root when null) at the local `position` and
    /// `rotation` (world values without a parent); destroyed `lifeTime` seconds of game time later when
    /// above 0, kept otherwise. Null, with a warning, for a type out of range or a template that is missing.
    /// A bomb's effects with a lifetime and no parent come from the copies kept since the scene's start (a new
    /// one only when every kept copy is showing); they hide again when their lifetime is over.
    ff::GameObject* Create(Type _type, ff::Vec3 position, ff::Quat rotation, ff::Transform* parent, float lifeTime);

    /// The template name of each type's game effect ("Vfx_FlipTileBlue" ...).
    static std::string DefaultPrefabName(Type type);
    static const char* TypeName(Type type);

    /// Copies of a bomb's two effects kept ready (hidden) from the scene's start, so a blast makes none.
    static constexpr size_t POOL_ROOM = 3;
    /// Hidden copies of `type` ready to show now (0 for a type that is not kept).
    size_t Ready(Type type) const;

    void Awake() override;
    /// Reads the blast's sizes and makes the kept copies.
    void Start() override;
    /// Hides the kept copies whose lifetime has run out.
    void Update() override;

private:
    struct Kept {
        ff::Ref<ff::GameObject> object;
        float left = 0.0f;
    };
    // the kept copies of BomberExplosion and BomberExplosion2, or null for another type
    std::array<Kept, POOL_ROOM>* kept(Type type);
    std::array<std::array<Kept, POOL_ROOM>, 2> m_kept{};
};

/// Registers "VfxBank" and the 13 effect templates.
void RegisterVfxTemplates(ff::World& world);

}  // namespace Flankfall
