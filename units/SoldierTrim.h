#pragma once
// The small pieces of a soldier drawn apart from its body material (face, hands, eyes, belt). They follow
// the body: grey with it when the soldier is dead, fading with it, casting shadows only while it does.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace ff {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace ff

namespace Flankfall {

class Soldier;

class SoldierTrim : public ff::Component {
public:
    /// How far a dead soldier's trims turn towards its grey body (0 none, 1 all grey).
    static constexpr float DEAD_GREY = 0.75f;

    /// Adds a trim drawn in `color` (its renderer gets a material of its own).
    void AddTrim(ff::MeshRenderer& renderer, ff::Color color);
    /// The body whose material the trims follow.
    void SetBody(ff::SkinnedMeshRenderer& body) { m_body = &body; }

    void Start() override;
    /// Copies the body's state (dead grey, alpha, shadow casting) onto the trims when it has changed.
    void LateUpdate() override;

private:
    struct Trim {
        ff::Ref<ff::MeshRenderer> renderer;
        ff::Color color;
    };
    std::vector<Trim> m_trims;
    ff::Ref<ff::SkinnedMeshRenderer> m_body;
    ff::Ref<Soldier> m_soldier;
    float m_shownAlpha = 1.0f;
    bool m_shownDead = false;
    bool m_shownShadows = true;
};

}  // namespace Flankfall
