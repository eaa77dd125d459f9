#pragma once
// Rotation helpers in the engine's convention.

#include "platform/math/Types.h"

namespace ff {

/// Euler angles in degrees, applied as q = qy * qx * qz (z first, then x, then y).
Quat EulerDegrees(float x, float y, float z);
inline Quat EulerDegrees(Vec3 e) { return EulerDegrees(e.x, e.y, e.z); }

/// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);

/// The rotation that takes +z to `forward` and keeps `up` as close to +y as it can.
/// A zero `forward` gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

/// Rotation of `angleDeg` degrees about `axis` (need not be unit length).
Quat AngleAxis(float angleDeg, Vec3 axis);

}  // namespace ff
