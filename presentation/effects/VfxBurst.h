#pragma once
// Drives one effect object's particle systems: plays them when the effect first runs (after its maker has
// placed and scaled it, so the burst starts at its final pose and size) and, for a one-shot effect, removes
// the object once every particle has died.

#include "platform/scene/Component.h"

#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Flankfall {

class VfxBurst : public ff::Component {
public:
    /// Remove the effect's object when its particles are gone (one-shot effects made with lifetime 0).
    bool m_destroyWhenDone = false;
    /// Grows the burst beyond the object's scale (set by its maker before the first frame): a bigger blast
    /// throws its particles farther and larger without changing the effect object itself.
    float m_boost = 1.0f;

    VfxBurst() {
        m_systems.reserve(8);
        m_base.reserve(8);
    }
    /// Scales every particle system below by the object's world scale and plays it.
    void Start() override;
    /// An effect the bank keeps and shows again plays afresh on its next frame, at its new pose and size.
    void OnEnable() override;
    void Update() override;

private:
    void play();

    std::vector<ff::ParticleSystem*> m_systems;  // reserved when made, filled at Start
    std::vector<ff::ParticleSettings> m_base;    // each system's settings as made, before any scaling
    bool m_started = false;
    bool m_replay = false;
};

}  // namespace Flankfall
