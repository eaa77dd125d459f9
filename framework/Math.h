#pragma once
// Small maths helpers shared by the framework and the game: angles between touch points, wrapping of
// values into ranges, unclamped interpolation, nearest distances in 3D and a percentage roll.

#include "platform/math/Types.h"

#include <functional>

namespace ff {
class Random;
}

namespace BaseSystem {

class Math {
public:
    /// Single-precision degrees per radian.
    static constexpr float RAD_TO_DEG = 57.29578f;
    /// Single-precision full turn.
    static constexpr float PI2 = 6.2831855f;

    /// atan2(end.y - start.y, end.x - start.x), radians.
    static float CalcRadian(ff::Vec2 start, ff::Vec2 end);
    /// CalcRadian in degrees.
    static float CalcDegree(ff::Vec2 start, ff::Vec2 end);
    /// The sector (0 .. divCount-1) of the full turn that holds the direction start -> end; -1 when divCount
    /// is 0. With the half offset sector 0 is centred on +x. Touch space grows downward, so sectors run
    /// clockwise on screen: with 4 sectors 0 right, 1 down, 2 left, 3 up.
    static int CalcAngleType(int divCount, ff::Vec2 start, ff::Vec2 end, bool isHalfOffset);

    /// True with a chance of `rate` percent. `draw100` returns a uniform float in 0..100 (both included);
    /// the game passes one of its seeded random streams.
    static bool Random100(float rate, const std::function<float()>& draw100);
    /// The same roll drawn from one of the world's random streams (World::random(stream)).
    static bool Random100(float rate, ff::Random& random);

    /// val wrapped into min..max, both included (min <= max).
    static int Repeat(int val, int min, int max);
    /// val wrapped into min..max (min < max); a value equal to max stays max.
    static float Repeat(float val, float min, float max);
    /// Per component, one wrap step in each direction (a component more than one range away stays outside).
    static ff::Vec2 Repeat(ff::Vec2 val, ff::Vec2 min, ff::Vec2 max);
    static ff::Vec3 Repeat(ff::Vec3 val, ff::Vec3 min, ff::Vec3 max);
    static ff::Color Repeat(ff::Color val, ff::Color min, ff::Color max);

    /// start + (end - start) * t, t not clamped.
    static ff::Vec3 NoClampLerp(ff::Vec3 start, ff::Vec3 end, float t);

    /// Distance from point to the segment; ioLineNearestTargetRate receives the rate (0..1) of the nearest
    /// segment point.
    static float CalcNearDistancePointToLine(ff::Vec3 point, ff::Vec3 lineStart, ff::Vec3 lineEnd,
                                             float& ioLineNearestTargetRate);
    /// Distance between two segments; the rates receive where on each segment the nearest points lie.
    static float CalcNearDistanceLineToLine(ff::Vec3 line1StartPoint, ff::Vec3 line1EndPoint,
                                            ff::Vec3 line2StartPoint, ff::Vec3 line2EndPoint,
                                            float& ioLine1NearestTargetRate, float& ioLine2NearestTargetRate);
};

}  // namespace BaseSystem
