/*
 * Traces the flight of the next throw every frame and hands the points to a line renderer. Awake
 * finds the renderer, Setup supplies the team and the marker, Start sizes the line, and Update
 * then recomputes the arc and switches the line on once both of its ends are known. A spoon lookup
 * that found nothing is tried again on later frames.
 */
#include "launch/JumpLocus.h"

#include "launch/Catapult.h"
#include "launch/JumpTarget.h"
#include "match/FlankfallMaster.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "units/ThrowFlight.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

void JumpLocus::ComputeArc(ff::Vec3 start, ff::Vec3 target, float gravityY,
                           std::array<ff::Vec3, LINE_POSITION_COUNT>& outPoints) {
    float t = 0.0f;
    ff::Vec3 v = ThrowFlight::InitialVelocity(start, target, FlankfallMaster::SOLDER_THROWIN_SPEED_XZ, t, gravityY);
    // InitialVelocity also writes the flight time into t, split here into 49 equal steps: a target
    // 9 units away horizontally at 9 units/s gives t = 1 s and dt of about 0.0204 s.
    const float dt = t / float(LINE_POSITION_COUNT - 1);
    ff::Vec3 p = start;
    for (int i = 0; i < LINE_POSITION_COUNT - 1; ++i) {
        outPoints[size_t(i)] = p;
        // Adding gravity before moving puts the points slightly under the exact parabola, about
        // 0.1 units by the end of a 1 s flight at -9.8.
        v.y += dt * gravityY;
        p += v * dt;
    }
    // the integration ends a little off the target; the drawn line ends exactly on the marker
    outPoints[LINE_POSITION_COUNT - 1] = target;
}

void JumpLocus::Setup(ColorId colorId, ff::Color materialColor, JumpTarget* jumpTarget) {
    m_colorId = colorId;
    m_linkedJumpTarget = jumpTarget;
    m_materialColor = materialColor;
    // Before Awake there is no material yet; Start applies the stored colour then.
    if (m_material) m_material->SetColor(materialColor);
}

JumpTarget* JumpLocus::linkedJumpTarget() const { return m_linkedJumpTarget.get(); }

void JumpLocus::Awake() {
    if (ff::LineRenderer* line = gameObject().GetComponent<ff::LineRenderer>()) {
        m_lineRend = line;
        line->SetEnabled(false);  // drawn from the first frame its points exist
        m_material = &line->material();
    }
}

void JumpLocus::Start() {
    if (ff::LineRenderer* line = m_lineRend.get()) line->SetPositionCount(LINE_POSITION_COUNT);
    if (m_material) m_material->SetColor(m_materialColor);
    findSpoon();
}

void JumpLocus::findSpoon() {
    if (Catapult* catapult = Catapult::OfTeam(world(), m_colorId)) {
        m_myCatapult = catapult;
        if (ff::Transform* spoon = catapult->GetSpoonCenterTr()) m_catapultSpoonTr = &spoon->gameObject();
    }
}

void JumpLocus::UpdateLinePoints() {
    if (!m_catapultSpoonTr) findSpoon();
    ff::GameObject* spoon = m_catapultSpoonTr.get();
    JumpTarget* target = m_linkedJumpTarget.get();
    ff::LineRenderer* line = m_lineRend.get();
    if (!spoon || !target || !line) return;
    ComputeArc(spoon->transform().position(), target->GetTargetPosition(), ThrowFlight::GravityY(world()), m_points);
    line->SetPositions(m_points);
}

void JumpLocus::Update() {
    UpdateLinePoints();
    m_materialScroll.x += time().deltaTime() * MATERIAL_SCROLL_SPEED;
    if (m_material) m_material->SetTextureOffset(m_materialScroll);
    ff::LineRenderer* line = m_lineRend.get();
    // The count matches only once Start has sized the line. Nothing here disables it again; the
    // marker hides the arc by deactivating its object.
    if (line && !line->enabled() && line->positionCount() == LINE_POSITION_COUNT && m_catapultSpoonTr &&
        m_linkedJumpTarget)
        line->SetEnabled(true);
}

}  // namespace Flankfall
