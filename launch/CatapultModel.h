#pragma once
// The catapult's look, made in code: a wooden frame on wheels, an arm with a spoon that swings up and
// over in its throw clip, and a pennant in the team's colour.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>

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

/// The gauge beside a catapult that cannot take a throw now: a ring of segments that fills while the side
/// waits out its throw and loads the next rider, and goes the moment a drag and release would throw again
/// (a rider seated, the side's marker shown for the next throw). Blue's tells the player a drag in that time
/// is not lost for nothing; Red's shows the opponent's rhythm.
class CatapultReadyRing : public ff::Component {
public:
    static constexpr int SEGMENTS = 24;
    /// Seconds the ring takes to fill: the marker's wait after a throw before it is shown again.
    static constexpr float FILL_SECONDS = 2.0f;
    /// The share the ring fills to and holds while the side still waits for a rider after that.
    static constexpr float HOLD_FILL = 0.92f;
    static constexpr const char* SEGMENT_PART = "ReadySegment";
    static constexpr const char* RING_PART = "ReadyRing";

    /// The ring object (a child of the catapult) and its segments, in fill order; set by the template.
    ff::Ref<ff::GameObject> m_ring;
    std::array<ff::Ref<ff::GameObject>, SEGMENTS> m_segments;

    /// A drag and release now would command a throw of this catapult.
    bool CatapultTakesAThrow() const;
    /// The ring is shown.
    bool IsShown() const;
    /// The share of the ring filled now, 0..1.
    float Fill() const { return m_fill; }

    void Start() override;
    void LateUpdate() override;

private:
    ff::Color m_full{1.0f, 1.0f, 1.0f, 1.0f};
    ff::Color m_empty{0.91f, 0.89f, 0.85f, 1.0f};
    float m_waited = 0.0f;  ///< seconds of game time the catapult has not taken a throw
    float m_fill = 0.0f;
    int m_litSegments = -1;
};

/// Builds the ready ring beside the catapult (a child of `root`, kept upright and towards the camera's side)
/// and the CatapultReadyRing on `root` that shows it.
void BuildCatapultReadyRing(ff::World& world, ff::GameObject& root);

/// The catapult's controller: "Idle", and "Throw" entered on the trigger "Launch", raising
/// "AnimEvent_Fire" at the release frame and going back to "Idle" when it ends. Built once, shared.
std::shared_ptr<const ff::AnimatorController> CatapultAnimatorController();

}  // namespace Flankfall
