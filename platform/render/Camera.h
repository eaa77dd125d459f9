#pragma once
// A perspective camera: looks along its transform's +z with +y up (left-handed, +x on the right).

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace ff {

/// A half-line in world space; `direction` is unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView() const { return m_fov; }
    void SetFieldOfView(float degrees) { m_fov = degrees; }
    float nearClipPlane() const { return m_near; }
    float farClipPlane() const { return m_far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    Color clearColor() const { return m_clear; }
    void SetClearColor(Color color) { m_clear = color; }
    /// Of several enabled cameras the renderer draws with the one of the lowest depth (first enabled on ties).
    int depth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }

    /// The main camera: the enabled camera on an object tagged "MainCamera", else the first enabled camera
    /// by depth. Null when there is none.
    static Camera* Main(const World& world);

    Mat4 viewMatrix() const;
    /// Projection for a screen of the given aspect (width / height); depth maps to -1..1.
    Mat4 projectionMatrix(float aspect) const;

    /// Screen size used by the conversions below: the renderer's, or 540 x 960 when nothing renders.
    Vec2 screenSize() const;
    /// A world point in native screen space: x, y in pixels with the origin at the bottom-left and y up;
    /// z is the distance in front of the camera along its view (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint, Vec2 screen) const;
    /// The ray from the camera through a point in native screen space (x, y pixels, bottom-left origin).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fov = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Color m_clear = Color::FromHex(0x7EC8E3);
    int m_depth = 0;
};

}  // namespace ff
