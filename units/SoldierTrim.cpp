/*
 * Keeps each trim's own colour and, on each late update, compares the soldier's life state and the
 * body's alpha and shadow flag with those last applied, rewriting the trims only on a difference.
 */
#include "units/SoldierTrim.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "units/Soldier.h"

namespace Flankfall {

void SoldierTrim::AddTrim(ff::MeshRenderer& renderer, ff::Color color) {
    renderer.material().SetColor(color);
    m_trims.push_back({&renderer, color});
}

void SoldierTrim::Start() { m_soldier = gameObject().GetComponentInParent<Soldier>(); }

void SoldierTrim::LateUpdate() {
    const ff::SkinnedMeshRenderer* body = m_body.get();
    if (!body) return;
    const Soldier* soldier = m_soldier.get();
    // Without a Soldier among the parents the trims count as living.
    const bool dead = soldier && !soldier->IsAlive();
    const std::shared_ptr<ff::Material>& bodyMaterial = body->sharedMaterial();
    const ff::Color bodyColor = bodyMaterial ? bodyMaterial->color() : ff::Color{};
    const bool shadows = body->castShadows();
    // The body's red, green and blue are left out: while k is 0 they have no effect.
    if (dead == m_shownDead && bodyColor.a == m_shownAlpha && shadows == m_shownShadows) return;

    m_shownDead = dead;
    m_shownAlpha = bodyColor.a;
    m_shownShadows = shadows;
    const float k = dead ? DEAD_GREY : 0.0f;
    for (Trim& trim : m_trims) {
        ff::MeshRenderer* renderer = trim.renderer.get();
        if (!renderer) continue;
        // Blending starts from the stored colour, so repeated passes don't compound: at k 0.75,
        // channel 1.0 over body 0.6 gives 0.7.
        const ff::Color c = trim.color;
        renderer->material().SetColor({c.r + (bodyColor.r - c.r) * k, c.g + (bodyColor.g - c.g) * k,
                                       c.b + (bodyColor.b - c.b) * k, c.a * bodyColor.a});
        renderer->SetCastShadows(shadows);
    }
}

}  // namespace Flankfall
