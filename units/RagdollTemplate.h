#pragma once
// The "Ragdoll" template: the soldier's skeleton, named like the model's bones, carrying the colliders,
// rigid bodies and character joints that RagdollMaker copies onto a dying soldier. Each bone's collider is
// fitted to the model's limb (SoldierParts::BONE_SHAPES); masses, drags and joint limits are scene data in
// assets/Scenes/Ragdoll.json ("ragdoll", with "parts" one entry per bone that gets a body, which may also
// override a collider's "size" and "center"). Without "parts" every bone of the skeleton gets one, with the
// code's defaults. A lower arm or leg left out of the list rides on the upper one, whose capsule then runs
// on over it: the game's ragdoll is seven bodies (hips, spine, head, two arms, two legs), a crowd of
// fifty-odd corpses being what a busy match leaves lying at once.

#include <string_view>

namespace ff {
class World;
}

namespace Flankfall {

inline constexpr std::string_view RAGDOLL_TEMPLATE = "Ragdoll";
inline constexpr std::string_view RAGDOLL_SCENE_DATA = "Scenes/Ragdoll.json";

/// Registers "Ragdoll" with the world.
void RegisterRagdollTemplate(ff::World& world);

}  // namespace Flankfall
