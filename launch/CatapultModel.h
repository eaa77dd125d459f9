#pragma once
// The catapult's look, made in code: a wooden frame on wheels, an arm with a spoon that swings up and
// over in its throw clip, and a pennant in the team's colour.

#include "platform/math/Types.h"

#include <memory>
#include <vector>

namespace ff {
class AnimatorController;
class CapsuleCollider;
class GameObject;
class Mesh;
class MeshRenderer;
class World;
}  // namespace ff

namespace Flankfall {

/// The pieces of a built catapult that its components need.
struct CatapultParts {
    ff::GameObject* arm = nullptr;          ///< "Arm": turns about its local x axis in the throw
    ff::GameObject* spoonCenter = nullptr;  ///< "Arm/SpoonCenter": where a rider sits
    ff::CapsuleCollider* body = nullptr;    ///< the frame's collider, on the root: upright, about the turning axis
    std::vector<ff::MeshRenderer*> teamParts;  ///< tinted in the team's colour
};

/// Arm angle about x in degrees at rest (the spoon low behind the frame) and at the top of the throw.
constexpr float CATAPULT_ARM_REST_DEG = -8.0f;
constexpr float CATAPULT_ARM_TOP_DEG = 95.0f;
/// Clip time of the release (AnimEvent_Fire) and length of the throw clip, in seconds.
constexpr float CATAPULT_FIRE_TIME = 0.12f;
constexpr float CATAPULT_THROW_LENGTH = 1.1f;

/// Radius of the catapult's body collider, an upright capsule centred on the axis it turns about: the
/// resting spoon's centre is 1.51 from that axis, and a seated rider's capsule reaches 0.28 beyond it.
constexpr float CATAPULT_BODY_RADIUS = 1.82f;

/// A flat ring in xz facing +y, from radius `inner` to `outer`.
std::shared_ptr<ff::Mesh> RingMesh(float inner, float outer, int segments);

/// Builds the frame, arm, spoon and pennant under `root` (facing +z) and the body collider on it.
CatapultParts BuildCatapultModel(ff::World& world, ff::GameObject& root);

/// The catapult's controller: "Idle", and "Throw" entered on the trigger "Launch", raising
/// "AnimEvent_Fire" at the release frame and going back to "Idle" when it ends. Built once, shared.
std::shared_ptr<const ff::AnimatorController> CatapultAnimatorController();

}  // namespace Flankfall
