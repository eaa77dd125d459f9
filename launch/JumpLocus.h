#pragma once
// The flight arc of a team's next throw: a textured ribbon of 50 points from the catapult's spoon to the
// landing marker, recomputed every frame on the flight a thrown soldier flies (units/ThrowFlight.h).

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

    /// Gives the line its team, the marker it ends at and its material colour. Call before the line's
    /// first frame (its first-active step looks the team's catapult up by this colour).
    void Setup(ColorId colorId, ff::Color materialColor, JumpTarget* jumpTarget);
    /// Recomputes the 50 arc points from the spoon's and the marker's current world positions and hands
    /// them to the line renderer. Does nothing while the catapult, its spoon or the marker is missing.
    void UpdateLinePoints();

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
