#pragma once
// The flight arc of a team's next throw: a textured ribbon of 50 points from the catapult's spoon to the
// landing marker, recomputed every frame, and the ballistic maths that both the arc and the real throw use.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <array>

namespace ff {
class LineRenderer;
class Material;
class Transform;
class World;
}  // namespace ff

namespace Flankfall {

class Catapult;
class JumpTarget;

class JumpLocus : public ff::Component {
public:
    /// Points of the drawn arc; the last one is always the marker itself.
    static constexpr int LINE_POSITION_COUNT = 50;
    /// Texture units per second the line's texture runs along it (plain frame time, never paused).
    static constexpr float MATERIAL_SCROLL_SPEED = -3.6f;
    /// Shortest horizontal distance a throw is computed for, in world units. A target straight above or
    /// below the start would otherwise give a flight time of 0 and a division by zero.
    static constexpr float MIN_HORIZONTAL_DISTANCE = 0.05f;
    /// The gravity used when the world has no physics (the physics world's own default).
    static constexpr float DEFAULT_GRAVITY_Y = -9.81f;

    /// Gives the line its team, the marker it ends at and its material colour. Call before the line's
    /// first frame (its first-active step looks the team's catapult up by this colour).
    void Setup(ColorId colorId, ff::Color materialColor, JumpTarget* jumpTarget);
    /// Recomputes the 50 arc points from the spoon's and the marker's current world positions and hands
    /// them to the line renderer. Does nothing while the catapult, its spoon or the marker is missing.
    void UpdateLinePoints();

    /// The start velocity (world units per second) that carries a body from `startPos` to `targetPos` under
    /// gravity `gravityY` (negative: down) with a constant horizontal speed `speedXZ`. Writes the flight time
    /// in seconds (horizontal distance / speedXZ) to `timeCost`. A horizontal distance below
    /// MIN_HORIZONTAL_DISTANCE is taken as that minimum, and a speed of 0 or less as 1, so the result is
    /// always finite.
    static ff::Vec3 CalculateInitialVelocity(ff::Vec3 startPos, ff::Vec3 targetPos, float speedXZ, float& timeCost,
                                             float gravityY);
    /// As above with the gravity of `world`'s physics (DEFAULT_GRAVITY_Y when it has none): the gravity
    /// thrown bodies really fall under, so the drawn arc is the flown one.
    static ff::Vec3 CalculateInitialVelocity(const ff::World& world, ff::Vec3 startPos, ff::Vec3 targetPos,
                                             float speedXZ, float& timeCost);
    /// The y component of `world`'s physics gravity, or DEFAULT_GRAVITY_Y.
    static float GravityY(const ff::World& world);
    /// Fills `outPoints` with the arc from `start` to `target` as the line draws it: 49 points integrated
    /// at 9 units/s horizontally (velocity updated before position each step), then `target` itself.
    static void ComputeArc(ff::Vec3 start, ff::Vec3 target, float gravityY,
                           std::array<ff::Vec3, LINE_POSITION_COUNT>& outPoints);

    ColorId colorId() const { return m_colorId; }
    JumpTarget* linkedJumpTarget() const;
    ff::Vec2 materialScroll() const { return m_materialScroll; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Looks the team's catapult and its spoon up (again, if the scene wired them late).
    void findSpoon();

    ColorId m_colorId = ColorId::Neutral;
    ff::Ref<JumpTarget> m_linkedJumpTarget;
    ff::Ref<ff::LineRenderer> m_lineRend;
    ff::Ref<Catapult> m_myCatapult;
    ff::Ref<ff::GameObject> m_catapultSpoonTr;  ///< the spoon centre's object (its transform is the start)
    ff::Material* m_material = nullptr;         ///< the line renderer's own material instance
    ff::Vec2 m_materialScroll{0.0f, 0.0f};
    ff::Color m_materialColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<ff::Vec3, LINE_POSITION_COUNT> m_points{};
};

}  // namespace Flankfall
