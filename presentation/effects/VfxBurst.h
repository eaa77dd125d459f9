#pragma once
// Drives one effect object's particle systems: plays them when the effect first runs (after its maker has
// placed and scaled it, so the burst starts at its final pose and size) and, for a one-shot effect, removes
// the object once every particle has died.

#include "platform/scene/Component.h"

#include <vector>

namespace ff {
class ParticleSystem;
}

namespace Flankfall {

class VfxBurst : public ff::Component {
public:
    /// Remove the effect's object when its particles are gone (one-shot effects made with lifetime 0).
    bool m_destroyWhenDone = false;
    /// Grows the burst beyond the object's scale (set by its maker before the first frame): a bigger blast
    /// throws its particles farther and larger without changing the effect object itself.
    float m_boost = 1.0f;

    VfxBurst() { m_systems.reserve(4); }
    /// Scales every particle system below by the object's world scale and plays it.
    void Start() override;
    void Update() override;

private:
    std::vector<ff::ParticleSystem*> m_systems;  // reserved when made, filled at Start
};

}  // namespace Flankfall
