#include "presentation/effects/VfxBurst.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace Flankfall {

void VfxBurst::Start() {
    gameObject().GetComponentsInChildren(m_systems, true);
    // particles live in world units: the effect's scale sizes the burst the way it sizes a mesh
    const ff::Vec3 s = transform().lossyScale();
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) * (m_boost > 0.0f ? m_boost : 1.0f);
    for (ff::ParticleSystem* system : m_systems) {
        if (scale != 1.0f && scale > 0.0f) {
            ff::ParticleSettings settings = system->settings();
            settings.speed *= scale;
            settings.startRadius *= scale;
            settings.startSize *= scale;
            settings.endSize *= scale;
            settings.gravity *= scale;
            system->SetSettings(settings);
        }
        system->Play();
    }
}

void VfxBurst::Update() {
    if (!m_destroyWhenDone) return;
    for (const ff::ParticleSystem* system : m_systems) {
        if (system->isAlive()) return;
    }
    world().Destroy(&gameObject());
}

}  // namespace Flankfall
