#include "presentation/stage/WaterPlane.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "presentation/effects/VfxBank.h"

#include <cmath>
#include <numbers>

namespace Flankfall {

void WaterPlane::Start() {
    if (ff::RenderComponent* renderer = gameObject().GetComponent<ff::RenderComponent>()) {
        m_material = &renderer->material();
    }
}

void WaterPlane::Update() {
    m_time += time().deltaTime();
    constexpr float PI = std::numbers::pi_v<float>;
    m_textureOffset = {0.4f * std::sin(PI * m_time / 70.0f), 0.4f * std::cos(PI * m_time / 100.0f)};
    if (m_material) m_material->SetTextureOffset(m_textureOffset);
}

void WaterPlane::OnTriggerEnter(ff::Collider& other) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    // Only what falls in from above splashes: a body coming down that was over the volume a few steps ago
    // (the overlap is heard a step or so after it begins). What a tile releases starts inside the volume,
    // under the island, and rises out unseen.
    const ff::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    const float vy = body->velocity().y;
    if (!(vy < 0.0f)) return;
    const ff::Bounds bounds = other.bounds();
    if (const ff::BoxCollider* volume = gameObject().GetComponent<ff::BoxCollider>()) {
        const float bottomBefore = bounds.min.y - 3.0f * vy * ff::PhysicsWorld::STEP;
        if (bottomBefore < volume->bounds().max.y) return;
    }
    const ff::Vec3 centre = bounds.center();
    bank->Create(VfxBank::Type::WaterSplash, {centre.x, transform().position().y, centre.z}, ff::Quat(1, 0, 0, 0),
                 nullptr, 1.0f);
}

}  // namespace Flankfall
