#pragma once
// The soldier's look and its scene data: a chunky toy figure of rigid parts (sphere head, box torso,
// capsule limbs) in the team colour, with a skin-coloured face and hands, dark eyes and a belt. Built in
// code by the "Soldier" template; the numbers come from assets/Scenes/Soldier.json.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <vector>

namespace ff {
class GameObject;
class Material;
class SkinnedMeshRenderer;
class World;
}  // namespace ff

namespace Flankfall {

class Soldier;

/// The template's tunables, with the values used when the scene data leaves them out.
struct SoldierModelData {
    ff::Color blue, red;  ///< the team colours (the palette's)
    /// Dark slate: a corpse stays apart from the warm grey of a neutral tile while it fades.
    ff::Color dead = ff::Color::FromHex(0x4F5566);
    ff::Color skin = ff::Color::FromHex(0xFFD7B0);
    ff::Color eyes = ff::Color::FromHex(0x1E1E28);
    ff::Color belt = ff::Color::FromHex(0x4A3A2C);
    /// A turning tile shoves what stands on it with an impulse of 2 a frame while it touches, which is most of
    /// the shove's window for a soldier riding the rising face: at 2 that is a hop off the tile (at 1 it was a
    /// throw across the board).
    float mass = 2.0f;
    float capsuleRadius = 0.28f;
    float capsuleHeight = 1.45f;
    /// Ground sensor: a sphere at the soles reaching a little below them.
    float groundSensorRadius = 0.14f;
    float groundSensorHeight = 0.06f;
    /// Battle sensor: a sphere around the body.
    float battleSensorRadius = 1.3f;
    /// The walk: one cycle of this many seconds carries the body this far forward at full speed.
    float walkCycle = 0.7f;
    float walkStride = 1.75f;

    /// The values of assets/Scenes/Soldier.json, section "soldier" (defaults where it has none).
    static const SoldierModelData& Get(ff::World& world);
};

/// What BuildSoldierModel made.
struct SoldierModel {
    ff::GameObject* model = nullptr;  ///< the animator's object
    ff::SkinnedMeshRenderer* renderer = nullptr;
    ff::GameObject* head = nullptr;
    std::vector<ff::Ref<ff::GameObject>> hitPoints;  ///< in the order of SoldierParts' HIT_POINT_ names
    /// Shared body materials: Blue, Red, dead grey.
    std::array<std::shared_ptr<ff::Material>, 3> materials;
};

/// Builds the model object (SoldierParts::MODEL) with its skeleton, body parts and trims under `parent`.
SoldierModel BuildSoldierModel(ff::World& world, ff::GameObject& parent, const SoldierModelData& data);

}  // namespace Flankfall
