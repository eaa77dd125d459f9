/*
 * Drifts the sea's texture along a slow closed path driven by accumulated frame time, and asks the
 * effect bank for a splash when a collider enters the trigger.
 */
#include "presentation/WaterPlane.h"

#include "platform/physics/Collider.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "presentation/VfxBank.h"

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
    // The axes repeat every 140 s and 200 s, so the whole path closes after 1400 s.
    m_textureOffset = {0.4f * std::sin(PI * m_time / 70.0f), 0.4f * std::cos(PI * m_time / 100.0f)};
    if (m_material) m_material->SetTextureOffset(m_textureOffset);
}

void WaterPlane::OnTriggerEnter(ff::Collider& other) {
    // A scene without a bank simply shows no splash.
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    const ff::Vec3 centre = other.bounds().center();
    bank->Create(VfxBank::Type::WaterSplash, {centre.x, transform().position().y, centre.z}, ff::Quat(1, 0, 0, 0),
                 nullptr, 1.0f);
}

}  // namespace Flankfall
