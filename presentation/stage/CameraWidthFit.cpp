#include "presentation/stage/CameraWidthFit.h"

#include "platform/input/Screen.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {
bool usable(float aspect) { return aspect > 0.0f && std::isfinite(aspect); }
}  // namespace

float CameraWidthFit::VerticalFovFor(float horizontalFov, float aspect, float maxVerticalFov) {
    if (!usable(aspect)) return maxVerticalFov;
    const float halfH = std::tan(glm::radians(std::clamp(horizontalFov, 1.0f, 170.0f)) * 0.5f);
    return std::min(glm::degrees(2.0f * std::atan(halfH / aspect)), maxVerticalFov);
}

CameraWidthFit::Framing CameraWidthFit::FramingFor(float aspect) const {
    Framing f;
    f.pose = m_reference;
    if (!usable(aspect)) {
        f.verticalFov = VerticalFovFor(m_horizontalFov, m_referenceAspect, m_maxVerticalFov);
        return f;
    }
    // wider than the reference: its vertical view, the width grows instead
    const float shape = usable(m_referenceAspect) ? std::min(aspect, m_referenceAspect) : aspect;
    f.verticalFov = VerticalFovFor(m_horizontalFov, shape, m_maxVerticalFov);
    if (!usable(m_referenceAspect) || aspect >= m_referenceAspect) return f;
    // between the two poses whose screens bracket this one
    float upperAspect = m_referenceAspect;
    Pose upper = m_reference;
    for (const AspectPose& next : m_taller) {
        if (!(next.aspect < upperAspect) || !usable(next.aspect)) break;
        if (aspect >= next.aspect) {
            const float t = (upperAspect - aspect) / (upperAspect - next.aspect);
            f.pose.position = glm::mix(upper.position, next.pose.position, t);
            f.pose.lookAt = glm::mix(upper.lookAt, next.pose.lookAt, t);
            return f;
        }
        upperAspect = next.aspect;
        upper = next.pose;
    }
    f.pose = upper;  // taller than every pose given
    return f;
}

CameraWidthFit::Framing CameraWidthFit::FramingFor(ff::Vec2 screen, ff::Rect safe) const {
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return FramingFor(0.0f);
    const float aspect = screen.x / screen.y;
    if (!(safe.width > 0.0f && safe.height > 0.0f) || (safe.height >= screen.y && safe.width >= screen.x))
        return FramingFor(aspect);
    Framing f = FramingFor(std::max(safe.width / safe.height, aspect));
    f.verticalFov = FramingFor(aspect).verticalFov;  // the whole screen is still drawn
    // the safe area's middle lies `shift` pixels above the screen's: turn the view up or down by as much
    const float shift = (safe.y + safe.height * 0.5f) - screen.y * 0.5f;
    const float focal = screen.y * 0.5f / std::tan(glm::radians(f.verticalFov) * 0.5f);
    const ff::Vec3 toward = f.pose.lookAt - f.pose.position;
    const float distance = glm::length(toward);
    if (std::abs(shift) < 0.5f || distance < 1e-4f) return f;
    const ff::Vec3 forward = toward / distance;
    const ff::Vec3 right = glm::normalize(glm::cross(ff::Vec3(0.0f, 1.0f, 0.0f), forward));
    const ff::Vec3 up = glm::cross(forward, right);
    const float tilt = std::atan(-shift / focal);  // up when the safe area's middle is low
    f.pose.lookAt = f.pose.position + (forward * std::cos(tilt) + up * std::sin(tilt)) * distance;
    return f;
}

void CameraWidthFit::Start() { fit(); }

// late, so a resize this frame is seen before the frame is drawn
void CameraWidthFit::LateUpdate() { fit(); }

void CameraWidthFit::fit() {
    ff::Camera* camera = gameObject().GetComponent<ff::Camera>();
    if (!camera) return;
    const ff::Vec2 screen = camera->screenSize();
    if (screen.y <= 0.0f) return;
    const float aspect = screen.x / screen.y;
    ff::Rect safe{0.0f, 0.0f, screen.x, screen.y};
    if (const ff::Screen* s = world().Get<ff::Screen>(); s && s->width() == int(screen.x) && s->height() == int(screen.y))
        safe = s->safeArea();
    const Framing f = FramingFor(screen, safe);
    camera->SetFieldOfView(f.verticalFov);
    if (aspect == m_framedAspect && safe == m_framedSafe) return;
    // the pose is ours while the camera rests where we put it; once the result's glide has taken it, a resize
    // changes only the field of view
    ff::Transform& tr = transform();
    constexpr float MOVED = 0.5f;  // metres: more than any shake of the resting camera
    if (m_framedAspect > 0.0f && glm::length(tr.position() - m_placedAt) > MOVED) return;
    const ff::Vec3 forward = f.pose.lookAt - f.pose.position;
    if (glm::length(forward) > 1e-4f) tr.SetPositionAndRotation(f.pose.position, ff::LookRotation(forward));
    m_framedAspect = aspect;
    m_framedSafe = safe;
    m_placedAt = f.pose.position;
}

}  // namespace Flankfall
