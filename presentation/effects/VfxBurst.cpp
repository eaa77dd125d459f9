/*
 * Restarts all particle systems below an effect object at its current size. Start copies their
 * unscaled settings once, and every later play scales from those copies, so repeated showings do
 * not compound the scale. OnEnable only asks for a replay and Update carries it out, which leaves
 * the maker time to place and size the object.
 */
#include "presentation/effects/VfxBurst.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace Flankfall {

void VfxBurst::Start() {
    gameObject().GetComponentsInChildren(m_systems, true);
    for (const ff::ParticleSystem* system : m_systems) m_base.push_back(system->settings());
    m_started = true;
    play();
}

void VfxBurst::OnEnable() {
    // Before Start there is nothing to replay: Start plays the first burst itself.
    if (m_started) m_replay = true;
}

void VfxBurst::play() {
    // particles live in world units: the effect's scale sizes the burst the way it sizes a mesh
    const ff::Vec3 s = transform().lossyScale();
    // The largest axis counts, whatever its sign: a scale of (1, -2, 1) with a boost of 1.5 gives
    // 3. A boost of 0 or less counts as 1.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) * (m_boost > 0.0f ? m_boost : 1.0f);
    for (size_t i = 0; i < m_systems.size(); ++i) {
        ff::ParticleSystem* system = m_systems[i];
        ff::ParticleSettings settings = m_base[i];
        if (scale > 0.0f) {
            settings.speed *= scale;
            settings.startRadius *= scale;
            settings.startSize *= scale;
            settings.endSize *= scale;
            settings.gravity *= scale;
        }
        system->SetSettings(settings);  // the same room as made: nothing allocated
        system->Clear();
        system->Play();
    }
}

void VfxBurst::Update() {
    if (m_replay) {
        m_replay = false;
        play();
    }
    if (!m_destroyWhenDone) return;
    for (const ff::ParticleSystem* system : m_systems) {
        if (system->isAlive()) return;
    }
    world().Destroy(&gameObject());
}

}  // namespace Flankfall
