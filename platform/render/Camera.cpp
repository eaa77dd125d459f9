/*
 * Builds view and projection matrices from the transform and lens settings, and converts between
 * world points and pixels in both directions. Enabling registers the camera with the world's
 * Renderer if it has one; Main asks that renderer first and searches the scene only without it. No
 * matrix is cached, so each conversion reads the current transform.
 */
#include "platform/render/Camera.h"

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ff {

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    m_near = std::max(nearPlane, 1e-4f);
    // Far is measured from the already clamped near, so the order matters: planes (0, 0) become
    // 0.0001 and 0.0011, which keeps the projection from dividing by zero.
    m_far = std::max(farPlane, m_near + 1e-3f);
}

void Camera::OnEnable() {
    if (Renderer* r = world().Get<Renderer>()) r->Register(*this);
}

void Camera::OnDisable() {
    if (Renderer* r = world().Get<Renderer>()) r->Unregister(*this);
}

Camera* Camera::Main(const World& world) {
    if (Renderer* r = world.Get<Renderer>()) return r->mainCamera();
    // nothing renders (--video none): look the cameras up; there are only a few objects that matter
    Camera* best = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        // The strict comparison keeps the first camera found when depths are equal.
        if (!best || c->depth() < best->depth()) best = c;
    }
    return best;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(std::clamp(m_fov, 1.0f, 179.0f)), std::max(aspect, 1e-4f), m_near, m_far);
}

Vec2 Camera::screenSize() const {
    if (const Draw2D* d = world().Get<Draw2D>()) return Vec2(float(d->screenWidth()), float(d->screenHeight()));
    return Vec2(540.0f, 960.0f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const { return WorldToScreenPoint(worldPoint, screenSize()); }

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint, Vec2 screen) const {
    const Vec4 view = viewMatrix() * Vec4(worldPoint, 1.0f);
    const Vec4 clip = projectionMatrix(screen.x / std::max(screen.y, 1.0f)) * view;
    // For this projection clip.w equals view.z, so a tiny value means the point lies in the
    // camera's own plane, where the divide would blow up; the screen centre stands in.
    if (std::abs(clip.w) < 1e-7f) return Vec3(screen * 0.5f, view.z);
    // Behind the camera w is negative and the divide mirrors x and y, so callers must check the
    // sign of z before using the pixel position.
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, view.z);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const { return ScreenPointToRay(screenPoint, screenSize()); }

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screen) const {
    const Vec2 ndc = screenPoint / glm::max(screen, Vec2(1.0f)) * 2.0f - 1.0f;
    const float t = std::tan(glm::radians(std::clamp(m_fov, 1.0f, 179.0f)) * 0.5f);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    const Vec3 local(ndc.x * t * aspect, ndc.y * t, 1.0f);
    const Transform& tr = transform();
    Ray ray;
    ray.direction = glm::normalize(tr.rotation() * local);
    // local has z = 1, so this distance lands on the near plane, not on a sphere around the eye:
    // with near 0.3 and a local length of 1.25 the origin is 0.375 along the ray, at depth 0.3.
    ray.origin = tr.position() + ray.direction * (m_near * glm::length(local));
    return ray;
}

}  // namespace ff
