#pragma once
// Stateless helpers: tolerant number parsing, a Catmull-Rom point, hierarchy searches, full-width digits,
// edit distance and the length of a month.

#include "platform/math/Types.h"

#include <span>
#include <string>
#include <string_view>

namespace ff {
class Transform;
}

namespace KettleLib {

class Utils {
public:
    /// The 32-bit integer in word (surrounding white space and a sign allowed), or defaultValue for an
    /// empty word, anything else in it, or a value out of range. Never throws.
    static int ParseInt(std::string_view word, int defaultValue);
    /// The number in word (decimal point '.', exponent allowed), or defaultValue. Never throws.
    static float ParseFloat(std::string_view word, float defaultValue);

    /// The point at t on the Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
    static ff::Vec3 CatmullRom(float t, ff::Vec3 p0, ff::Vec3 p1, ff::Vec3 p2, ff::Vec3 p3);

    /// The first node named targetName (or at that slash-separated path) below root, searched child by
    /// child with each node's direct children checked first; null when nothing matches or root is null.
    static ff::Transform* SearchNodeByName(ff::Transform* root, std::string_view targetName);
    /// Sets the layer of root's object and of every descendant, parents before children.
    static void SetLayerChildren(ff::Transform* root, int layerNo);

    /// s (UTF-8) with every ASCII digit replaced by its full-width form U+FF10 .. U+FF19.
    static std::string HanToZenNum(std::string_view s);

    /// Edit distance, comparing UTF-16 code units case-sensitively (inputs are UTF-8).
    static int LevenshteinDistance(std::string_view str1, std::string_view str2);

    /// Days in the month (28-31) for month 1-12 of year 1-9999.
    static int GetDaysInMonth(int year, int month);

private:
    /// The smallest element; param must not be empty.
    static int min(std::span<const int> param);
};

}  // namespace KettleLib
