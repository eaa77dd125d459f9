#pragma once
// The sea around the arena: its texture drifts slowly, and whatever falls in splashes.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace ff {
class Collider;
class Material;
}  // namespace ff

namespace Flankfall {

class WaterPlane : public ff::Component {
public:
    /// Fetches the water's material from the renderer on this object.
    void Start() override;
    /// m_time += frame time; offset = (0.4 sin(pi t / 70), 0.4 cos(pi t / 100)) on the main texture.
    void Update() override;
    /// A WaterSplash (1 s) at the collider's bounds centre, at the water's own height.
    void OnTriggerEnter(ff::Collider& other) override;

    ff::Vec2 textureOffset() const { return m_textureOffset; }

private:
    ff::Material* m_material = nullptr;
    ff::Vec2 m_textureOffset{0.0f};
    float m_time = 0.0f;
};

}  // namespace Flankfall
