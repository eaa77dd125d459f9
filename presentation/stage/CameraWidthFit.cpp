#include "presentation/stage/CameraWidthFit.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

float CameraWidthFit::VerticalFovFor(float horizontalFov, float aspect, float maxVerticalFov) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) return maxVerticalFov;
    const float halfH = std::tan(glm::radians(std::clamp(horizontalFov, 1.0f, 170.0f)) * 0.5f);
    return std::min(glm::degrees(2.0f * std::atan(halfH / aspect)), maxVerticalFov);
}

void CameraWidthFit::Start() { fit(); }

// late, so a resize this frame is seen before the frame is drawn
void CameraWidthFit::LateUpdate() { fit(); }

void CameraWidthFit::fit() {
    ff::Camera* camera = gameObject().GetComponent<ff::Camera>();
    if (!camera) return;
    const ff::Vec2 screen = camera->screenSize();
    if (screen.y <= 0.0f) return;
    camera->SetFieldOfView(VerticalFovFor(m_horizontalFov, screen.x / screen.y, m_maxVerticalFov));
}

}  // namespace Flankfall
