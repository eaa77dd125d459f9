/*
 * Keeps two positions for a team's landing marker: a commanded one that moves are clamped into,
 * and the shown one on the transform, which Update eases towards it. Start tints the mark and
 * builds the flight arc as its child. Activate places both positions at the team's edge and shows
 * everything. After a throw, ReportLaunched starts a timed routine that hides the arc and then the
 * marker. The team must be set before Start runs, because the tint and the arc are both chosen
 * there.
 */
#include "launch/JumpTarget.h"

#include "launch/JumpLocus.h"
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
    // A Neutral or unset marker skips the tint: m_color stays white and m_material stays null, so
    // Update then has no material to pulse.
    if (m_colorId != ColorId::Neutral && m_colorId != ColorId::COUNT) {
        // every part of the mark shares one material instance, so one colour tints and pulses all of it
        std::vector<ff::MeshRenderer*> renderers;
        gameObject().GetComponentsInChildren(renderers, true);
        std::erase_if(renderers, [](const ff::MeshRenderer* r) { return r->gameObject().name() == UNTINTED_PART; });
        if (!renderers.empty()) {
            m_material = &renderers.front()->material();
            const std::shared_ptr<ff::Material>& shared = renderers.front()->sharedMaterial();
            for (size_t i = 1; i < renderers.size(); ++i) renderers[i]->SetSharedMaterial(shared);
        }
        m_color = m_colors[size_t(Index(m_colorId))];
        if (m_material) m_material->SetColor(m_color);
    }
    m_rangeMin = ff::Vec3(-4.0f, 0.0f, -6.0f);
    m_rangeMax = ff::Vec3(4.0f, 0.0f, 6.0f);

    if (ff::GameObject* locusObject = world().Instantiate(m_jumpLocusPrefab, transform().position(),
                                                          ff::Quat(1, 0, 0, 0), &transform())) {
        if (JumpLocus* locus = locusObject->GetComponent<JumpLocus>()) {
            m_jumpLocus = locus;
            ff::Color lineColor = m_color;
            // m_color carries the pulsing alpha, so the arc gets its own opaque copy of the tint.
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
}

void JumpTarget::Activate() {
    // the range is also set here: a move in the frame of the first Activate comes before the start-up
    m_rangeMin = ff::Vec3(-4.0f, 0.0f, -6.0f);
    m_rangeMax = ff::Vec3(4.0f, 0.0f, 6.0f);
    gameObject().SetActive(true);
    m_isActive = true;
    const float edgeZ = m_colorId == ColorId::Blue ? -EDGE_Z : EDGE_Z;
    m_position = ff::Vec3(0.0f, BASE_POSITION_Y, edgeZ);
    transform().SetPosition(m_position);
    // Before Start has run there is no arc yet. Later on it must be switched on by itself, because
    // the launched reaction switches it off separately from the marker.
    if (JumpLocus* locus = m_jumpLocus.get()) {
        locus->gameObject().SetActive(true);
        locus->UpdateLinePoints();
    }
}

void JumpTarget::Move(ff::Vec2 diff) {
    if (m_isPause) return;
    m_position.x = std::clamp(m_position.x + diff.x, m_rangeMin.x, m_rangeMax.x);
    m_position.y = BASE_POSITION_Y;
    m_position.z = std::clamp(m_position.z + diff.y, m_rangeMin.z, m_rangeMax.z);
}

ff::Vec3 JumpTarget::GetTargetPosition() const { return transform().position(); }

void JumpTarget::ReportLaunched() { StartRoutine(CoLaunchedReaction()); }

ff::Routine JumpTarget::CoLaunchedReaction() {
    co_await ff::Seconds{0.5f};
    // The arc is looked up after the wait instead of being held across it, so one that has gone by
    // then is skipped. IsActive stays true until the final Inactivate.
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
