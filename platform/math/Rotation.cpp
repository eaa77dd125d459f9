#include "platform/math/Rotation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace ff {

Quat EulerDegrees(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q) {
    // Inverse of qy * qx * qz: read the rotated basis and solve for the three angles.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m * (0,0,1) = forward, m * (0,1,0) = up; with R = Ry Rx Rz:
    //   m[2][1] (row 1 of column 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // gimbal lock: fold z into y
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: pick any right vector perpendicular to forward
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float angleDeg, Vec3 axis) {
    if (glm::dot(axis, axis) < 1e-12f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
}

}  // namespace ff
