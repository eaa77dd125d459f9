#pragma once
// The player's aim: while Blue's catapult has a rider seated, Blue's marker is shown at Blue's board edge;
// a finger put down anywhere drags it (relative to where the finger started), and lifting the finger
// throws to where the marker is shown. Lives on the match master's object.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace BaseSystem {
class TouchInfo;
}

namespace Flankfall {

class Catapult;
class JumpTarget;

class JumpTargetController : public ff::Component {
public:
    /// Board units of x movement per screen height of horizontal drag, and of z per screen height of
    /// vertical drag (scene data: "Scenes/Launch.json", section "aim", may override them).
    static constexpr float DEFAULT_DRAG_COEFF_X = 40.0f;
    static constexpr float DEFAULT_DRAG_COEFF_Y = 60.0f;

    float m_cursorDragMoveCoeffX = DEFAULT_DRAG_COEFF_X;
    float m_cursorDragMoveCoeffY = DEFAULT_DRAG_COEFF_Y;

    /// Stores Blue's marker and hides it until the catapult is ready.
    void LinkJumpTarget(JumpTarget* jumpTarget);
    /// Follows one touch until it ends (or vanishes), moving the marker; the end throws.
    ff::Routine CoMoveJumpTarget(const BaseSystem::TouchInfo* touchInfo);

    bool isTargeting() const { return m_isTargeting; }
    bool isTgtActivated() const { return m_isTgtActivated; }
    JumpTarget* jumpTarget() const;
    /// The marker movement (x, z) for a finger movement `diff` (pixels, y down) on a screen `screenHeight`
    /// pixels tall.
    ff::Vec2 DragToMove(ff::Vec2 diff, float screenHeight) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float screenHeight() const;

    ff::Ref<JumpTarget> m_jumpTarget;
    ff::Ref<Catapult> m_myCatapult;
    bool m_isTargeting = false;
    bool m_isTgtActivated = false;
};

}  // namespace Flankfall
