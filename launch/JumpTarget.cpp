#include "launch/JumpTarget.h"

#include "launch/JumpLocus.h"
#include "match/FlankfallMaster.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Flankfall {

void JumpTarget::Start() {
    if (m_colorId != ColorId::Neutral && m_colorId != ColorId::COUNT) {
        m_color = m_colors[size_t(Index(m_colorId))];
        const ff::Color deep(m_color.r * OUTLINE_SHADE, m_color.g * OUTLINE_SHADE, m_color.b * OUTLINE_SHADE, 1.0f);
        // the solid parts take the team's shades; the rest of the mark shares one material instance, so one
        // colour tints and pulses all of it
        std::vector<ff::MeshRenderer*> renderers;
        gameObject().GetComponentsInChildren(renderers, true);
        std::shared_ptr<ff::Material> shared;
        for (ff::MeshRenderer* r : renderers) {
            const std::string& name = r->gameObject().name();
            if (name == UNTINTED_PART) continue;
            if (name == SOLID_PART || name == OUTLINE_PART) {
                ff::Material& solid = r->material();
                ff::Color c = name == OUTLINE_PART ? deep : m_color;
                c.a = 1.0f;
                solid.SetColor(c);
                continue;
            }
            if (!shared) {
                m_material = &r->material();
                shared = r->sharedMaterial();
            } else {
                r->SetSharedMaterial(shared);
            }
        }
        if (m_material) m_material->SetColor(m_color);
    }
    for (ff::Transform* child : transform().children()) {
        if (child->gameObject().name() == MARK_PART) {
            m_mark = &child->gameObject();
            m_markLift = child->localPosition().y;
        } else if (child->gameObject().name() == AIM_CELL_PART) {
            m_aimCell = &child->gameObject();
            m_cellHeight = child->localPosition().y;
        }
    }
    m_rangeMin = ff::Vec3(-4.0f, 0.0f, -6.0f);
    m_rangeMax = ff::Vec3(4.0f, 0.0f, 6.0f);

    if (ff::GameObject* locusObject = world().Instantiate(m_jumpLocusPrefab, transform().position(),
                                                          ff::Quat(1, 0, 0, 0), &transform())) {
        if (JumpLocus* locus = locusObject->GetComponent<JumpLocus>()) {
            m_jumpLocus = locus;
            ff::Color lineColor = m_color;
            lineColor.a = 1.0f;
            locus->Setup(m_colorId, lineColor, this);
        } else {
            ff::LogWarning("JumpTarget: template \"" + m_jumpLocusPrefab + "\" has no JumpLocus; no flight arc");
        }
    }
}

JumpLocus* JumpTarget::jumpLocus() const { return m_jumpLocus.get(); }

void JumpTarget::Inactivate() {
    gameObject().SetActive(false);
    m_isActive = false;
    m_isLeaving = false;
}

void JumpTarget::Activate() {
    // the range is also set here: a move in the frame of the first Activate comes before the start-up
    m_rangeMin = ff::Vec3(-4.0f, 0.0f, -6.0f);
    m_rangeMax = ff::Vec3(4.0f, 0.0f, 6.0f);
    gameObject().SetActive(true);
    m_isActive = true;
    m_isLeaving = false;
    const float edgeZ = m_colorId == ColorId::Blue ? -EDGE_Z : EDGE_Z;
    m_position = ff::Vec3(0.0f, BASE_POSITION_Y, edgeZ);
    transform().SetPosition(m_position);
    if (JumpLocus* locus = m_jumpLocus.get()) {
        locus->gameObject().SetActive(true);
        locus->UpdateLinePoints();
    }
    placeMarkAndCell();
}

void JumpTarget::Move(ff::Vec2 diff) {
    if (m_isPause) return;
    m_position.x = std::clamp(m_position.x + diff.x, m_rangeMin.x, m_rangeMax.x);
    m_position.y = BASE_POSITION_Y;
    m_position.z = std::clamp(m_position.z + diff.y, m_rangeMin.z, m_rangeMax.z);
}

ff::Vec3 JumpTarget::GetTargetPosition() const { return transform().position(); }

std::optional<IVec2> JumpTarget::AimedCell() const {
    // a release is read after the next frame's easing step, which a paused side (or stopped time) skips
    ff::Vec3 goesTo = transform().position();
    if (!m_isPause && time().deltaTime() > 0.0f) goesTo += (m_position - goesTo) * SMOOTHING;
    return FlankfallMaster::GetWorldToTileLocation(goesTo);
}

std::optional<IVec2> JumpTarget::HighlightedCell() const {
    const ff::GameObject* cell = m_aimCell.get();
    return cell && cell->activeInHierarchy() ? m_highlighted : std::nullopt;
}

ff::Vec3 JumpTarget::DrawnMarkPosition() const {
    const ff::Vec3 shown = transform().position();
    // the range spans the outermost cell centres; before the start-up sets it, the board's own
    const ff::Vec3 lo = m_rangeMin == m_rangeMax ? ff::Vec3(-4.0f, 0.0f, -6.0f) : m_rangeMin;
    const ff::Vec3 hi = m_rangeMin == m_rangeMax ? ff::Vec3(4.0f, 0.0f, 6.0f) : m_rangeMax;
    return {std::clamp(shown.x, lo.x, hi.x), shown.y + m_markLift, std::clamp(shown.z, lo.z, hi.z)};
}

void JumpTarget::placeMarkAndCell() {
    if (ff::GameObject* mark = m_mark.get()) mark->transform().SetPosition(DrawnMarkPosition());
    ff::GameObject* cell = m_aimCell.get();
    if (!cell) return;
    // framed while the side aims: from the marker's showing until its arc goes after the throw
    const JumpLocus* locus = m_jumpLocus.get();
    m_highlighted = AimedCell();
    const bool aiming = m_isActive && m_highlighted && (!locus || locus->gameObject().activeSelf());
    if (aiming) {
        const ff::Vec3 centre = FlankfallMaster::GetTileLocation(m_highlighted->x, m_highlighted->y);
        cell->transform().SetPosition({centre.x, transform().position().y + m_cellHeight, centre.z});
    }
    if (cell->activeSelf() != aiming) cell->SetActive(aiming);
}

void JumpTarget::LateUpdate() { placeMarkAndCell(); }

void JumpTarget::ReportLaunched() { StartRoutine(CoLaunchedReaction()); }

ff::Routine JumpTarget::CoLaunchedReaction() {
    m_isLeaving = true;
    co_await ff::Seconds{0.5f};
    if (JumpLocus* locus = m_jumpLocus.get()) locus->gameObject().SetActive(false);
    co_await ff::Seconds{1.5f};
    Inactivate();
}

void JumpTarget::Update() {
    // the easing below is per frame: with game time stopped (the app paused) the marker must hold too
    if (m_isPause || time().deltaTime() <= 0.0f) return;
    // both markers read the one game clock, so they pulse in step
    const double t = time().time();
    const double phase = std::fmod(t, double(PULSE_PERIOD)) / double(PULSE_PERIOD);
    // Alpha swings between 0.35 and 0.65. At t = 0.75 s the remainder is 0.15, the phase 0.25 and
    // the sine 1, which gives 0.65.
    const float alpha = PULSE_ALPHA_CENTRE + PULSE_ALPHA_SWING * float(std::sin(phase * 2.0 * std::numbers::pi));
    m_color.a = alpha;
    if (m_material) m_material->SetColor(m_color);
    const ff::Vec3 shown = transform().position();
    // Half the gap closes each frame: a marker 4 units behind is 2, then 1, then 0.5 behind.
    transform().SetPosition(shown + (m_position - shown) * SMOOTHING);
}

}  // namespace Flankfall
