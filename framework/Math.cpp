/*
 * Stateless helpers for angles, percentage rolls, wrapping and nearest distances. The sector
 * lookup builds on CalcRadian, and the vector and colour wraps share one template. The segment
 * functions return the distance and hand back the position along each segment as a rate through
 * reference parameters.
 */
#include "framework/Math.h"

#include "platform/random/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BaseSystem {

using ff::Vec2;
using ff::Vec3;

namespace {
// the smallest positive single-precision value, the tolerance the segment tests compare with
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
}  // namespace

float Math::CalcRadian(Vec2 start, Vec2 end) { return std::atan2(end.y - start.y, end.x - start.x); }

float Math::CalcDegree(Vec2 start, Vec2 end) { return CalcRadian(start, end) * RAD_TO_DEG; }

int Math::CalcAngleType(int divCount, Vec2 start, Vec2 end, bool isHalfOffset) {
    if (divCount == 0) return -1;
    float r = CalcRadian(start, end);
    // Shifting by half a sector centres sector 0 on +x. With 4 sectors and a direction of (0, -1),
    // -90 degrees becomes -45, then 315 after the full turn is added, and 315 / 360 * 4 = 3.5
    // gives sector 3.
    if (isHalfOffset) r += (PI2 / float(divCount)) * 0.5f;
    if (r < 0.0f) r += PI2;
    return int(r / PI2 * float(divCount));
}

bool Math::Random100(float rate, const std::function<float()>& draw100) {
    const float r = std::clamp(rate, 0.0f, 100.0f);
    // An empty function counts as a draw of 100, which passes only at a rate of 100 or more.
    const float x = draw100 ? draw100() : 100.0f;
    return x <= r;
}

bool Math::Random100(float rate, ff::Random& random) {
    return Random100(rate, [&random] { return random.Range(0.0f, 100.0f); });
}

// Both ends are valid values, so a step is max - min + 1: 5 in 0..3 becomes 1.
int Math::Repeat(int val, int min, int max) {
    while (val < min) val += max - min + 1;
    while (val > max) val += min - max - 1;
    return val;
}

// Here a step is max - min, as both ends mark the same place on the circle: 370 in 0..360 becomes
// 10.
float Math::Repeat(float val, float min, float max) {
    while (val < min) val += max - min;
    while (val > max) val -= max - min;
    return val;
}

namespace {
template <int N, class V>
V repeatOnce(V val, const V& min, const V& max) {
    V range = max;
    for (int i = 0; i < N; ++i) range[i] = max[i] - min[i];
    for (int i = 0; i < N; ++i) {
        if (val[i] < min[i]) val[i] += range[i];
        if (val[i] > max[i]) val[i] -= range[i];
    }
    return val;
}
}  // namespace

Vec2 Math::Repeat(Vec2 val, Vec2 min, Vec2 max) { return repeatOnce<2>(val, min, max); }
Vec3 Math::Repeat(Vec3 val, Vec3 min, Vec3 max) { return repeatOnce<3>(val, min, max); }

ff::Color Math::Repeat(ff::Color val, ff::Color min, ff::Color max) {
    const ff::Vec4 v = repeatOnce<4>(ff::Vec4(val.r, val.g, val.b, val.a), ff::Vec4(min.r, min.g, min.b, min.a),
                                     ff::Vec4(max.r, max.g, max.b, max.a));
    return {v.x, v.y, v.z, v.w};
}

Vec3 Math::NoClampLerp(Vec3 start, Vec3 end, float t) { return start + (end - start) * t; }

float Math::CalcNearDistancePointToLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd, float& ioRate) {
    const Vec3 d = lineEnd - lineStart;
    const Vec3 a = point - lineStart;
    // The point lies behind the start, or the segment has no length; leaving here keeps a zero
    // length out of the divisions below.
    if (glm::dot(d, a) < EPSILON) {
        ioRate = 0.0f;
        return glm::length(point - lineStart);
    }
    const float L = glm::length(d);
    if (glm::dot(lineStart - lineEnd, point - lineEnd) < EPSILON) {
        ioRate = L / L;
        return glm::length(point - lineEnd);
    }
    // The projection onto the segment gives the rate, and the cross product's length over L gives
    // the height. For (0,0,0)-(10,0,0) and the point (4,3,0) that is 0.4 and 30 / 10 = 3.
    ioRate = glm::dot(d / L, a) / L;
    return glm::length(glm::cross(d, a)) / L;
}

float Math::CalcNearDistanceLineToLine(Vec3 s1, Vec3 e1, Vec3 s2, Vec3 e2, float& ioRate1, float& ioRate2) {
    const Vec3 d1 = e1 - s1;
    const Vec3 d2 = e2 - s2;
    const Vec3 r = s2 - s1;
    ioRate1 = 0.0f;
    ioRate2 = 0.0f;
    const float A = glm::dot(d2, d2);
    if (A > 0.0f) {
        const Vec3 u = d2 * (glm::dot(d1, d2) / A) - d1;
        const Vec3 w = d2 * (glm::dot(r, d2) / A) - r;
        const float E = glm::dot(u, u);
        if (E < EPSILON) {
            // parallel: the general formula would divide by zero, so try the ends and the foot of s1
            ioRate1 = 0.0f;
            ioRate2 = glm::dot(d2, r) / -A;
            const Vec3 p = s2 + d2 * ioRate2;
            return std::min({glm::length(s1 - s2), glm::length(s1 - e2), glm::length(e1 - s2),
                             glm::length(e1 - e2), glm::length(s1 - p)});
        }
        ioRate1 = std::clamp(glm::dot(u, w) / E, 0.0f, 1.0f);
        // Projects the point found on segment 1 onto segment 2, so ioRate1 has to be settled and
        // clamped first.
        ioRate2 = std::clamp(glm::dot(d1 * ioRate1 - r, d2) / A, 0.0f, 1.0f);
    }
    return glm::length((s2 + d2 * ioRate2) - (s1 + d1 * ioRate1));
}

}  // namespace BaseSystem
