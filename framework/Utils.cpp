/*
 * Parses numbers, measures edit distance and walks transform trees without keeping state between
 * calls. The number parsers trim a view of the input and accept it only when the whole remainder
 * is consumed; otherwise the caller's default comes back. The edit distance first widens both
 * strings to UTF-16, so a character of three UTF-8 bytes counts as one edit instead of three.
 */
#include "framework/Utils.h"

#include "platform/compat/StdCompat.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <vector>

namespace KettleLib {

namespace {

// The result is a view into the caller's characters, so it must not outlive them. For " 42\n"
// first is 1 and last is 2, which leaves "42"; a blank word gives an empty view.
std::string_view trim(std::string_view s) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(SPACE);
    return s.substr(first, last - first + 1);
}

// UTF-8 to UTF-16 code units; a malformed byte counts as one unit of its own so nothing is lost.
std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        size_t len = 1;
        // The lead byte sets the sequence length and supplies the top bits, and each following
        // byte adds six more: E3 81 82 builds 0x3, 0xC1 and then 0x3042.
        if (c >= 0xF0 && c < 0xF8) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // the last byte.
        bool ok = len == 1 || i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || (len == 1 && c >= 0x80)) {
            out.push_back(char16_t(c));
            ++i;
            continue;
        }
        // Code points above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, which splits into
        // D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

int Utils::ParseInt(std::string_view word, int defaultValue) {
    std::string_view s = trim(word);
    if (s.empty()) return defaultValue;
    if (s.front() == '+') {
        s.remove_prefix(1);  // from_chars takes '-' but not '+'
        // With the plus removed, from_chars would still take a minus, so "+-5" has to be refused
        // here.
        if (s.empty() || s.front() == '+' || s.front() == '-') return defaultValue;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The error code covers missing digits and overflow, such as 2147483648; the end pointer
    // covers trailing text, so "12px" gives the default and not 12.
    if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return value;
}

float Utils::ParseFloat(std::string_view word, float defaultValue) {
    std::string_view s = trim(word);
    if (s.empty()) return defaultValue;
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '+' || s.front() == '-') return defaultValue;
    }
    float value = 0.0f;
    const auto [end, ec] = ff::FloatFromChars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return value;
}

ff::Vec3 Utils::CatmullRom(float t, ff::Vec3 p0, ff::Vec3 p1, ff::Vec3 p2, ff::Vec3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The slope at p1 is (p2 - p0) / 2 and at p2 (p3 - p1) / 2, so segments that share their
    // points join without a kink.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

ff::Transform* Utils::SearchNodeByName(ff::Transform* root, std::string_view targetName) {
    if (!root) return nullptr;
    // Trying Find before the recursion lets a direct child win over a deeper match under an
    // earlier sibling.
    if (ff::Transform* hit = root->Find(targetName)) return hit;
    for (ff::Transform* child : root->children()) {
        if (ff::Transform* hit = SearchNodeByName(child, targetName)) return hit;
    }
    return nullptr;
}

void Utils::SetLayerChildren(ff::Transform* root, int layerNo) {
    if (!root) return;
    root->gameObject().SetLayer(layerNo);
    for (ff::Transform* child : root->children()) SetLayerChildren(child, layerNo);
}

std::string Utils::HanToZenNum(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (char c : s) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above, so they can't be mistaken for
        // digits and pass through whole.
        if (c >= '0' && c <= '9') {
            // U+FF10 + digit in UTF-8: EF BC 90..99
            out += char(0xEF);
            out += char(0xBC);
            out += char(0x90 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

int Utils::min(std::span<const int> param) {
    FF_ASSERT(!param.empty(), "the smallest of nothing");
    return *std::min_element(param.begin(), param.end());
}

int Utils::LevenshteinDistance(std::string_view str1, std::string_view str2) {
    const std::u16string a = toUtf16(str1);
    const std::u16string b = toUtf16(str2);
    const size_t cols = b.size() + 1;
    // Cell i * cols + j holds the distance between the first i units of a and the first j of b.
    // Row 0 and column 0 are pure insertions and deletions, so an empty string yields the other's
    // length.
    std::vector<int> d((a.size() + 1) * cols);
    for (size_t i = 0; i <= a.size(); ++i) d[i * cols] = int(i);
    for (size_t j = 0; j <= b.size(); ++j) d[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three ways to reach a cell are a deletion, an insertion, and a substitution that
            // is free when the units match; "cat" to "cut" costs 1.
            const int options[3] = {d[(i - 1) * cols + j] + 1, d[i * cols + j - 1] + 1,
                                    d[(i - 1) * cols + j - 1] + cost};
            d[i * cols + j] = min(options);
        }
    }
    return d.back();
}

int Utils::GetDaysInMonth(int year, int month) {
    using namespace std::chrono;
    // The calendar type resolves the last day itself, leap years included: 2024 and 2 give 29,
    // 2023 and 2 give 28.
    const year_month_day_last last{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::last};
    return int(unsigned(last.day()));
}

}  // namespace KettleLib
