/*
 * Keeps the screen's size, density, safe area and language for the game, and turns typed sizes and
 * rectangles into checked values. The setters drop unusable values and keep the previous ones, so
 * readers need no checks of their own. The safe area is worked out again on each call from the
 * stored override and the current size, so a resize needs no extra step. The two parsers touch no
 * Screen; they hand back a value or a one-line reason.
 */
#include "platform/input/Screen.h"

#include "platform/compat/StdCompat.h"
#include "platform/input/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace ff {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be consumed, so "12px" gives nothing, as do an empty field, "inf"
// and "nan".
std::optional<float> parseNumber(std::string_view s) {
    s = trim(s);
    float v = 0.0f;
    const auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A number too large for int sets ec and gives nothing rather than a wrapped value.
std::optional<int> parseWhole(std::string_view s) {
    s = trim(s);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

Screen::Screen() : m_systemLanguage(LanguageFromEnvironment()) {
    const char* platform = SDL_GetPlatform();
    m_isPhone = std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
}

void Screen::SetSize(int width, int height) {
    // One bad side rejects both, so width and height always change as a pair.
    if (width < 1 || height < 1) return;
    m_width = width;
    m_height = height;
}

void Screen::SetDpi(float dpi) {
    // NaN fails the comparison and infinity fails isfinite.
    if (dpi > 0.0f && std::isfinite(dpi)) m_dpi = dpi;
}

ScreenOrientation Screen::orientation() const {
    if (m_width <= 0 || m_height <= 0) return ScreenOrientation::Unknown;
    return m_height >= m_width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

Rect Screen::safeArea() const {
    const Rect whole{0.0f, 0.0f, float(m_width), float(m_height)};
    if (!m_safeAreaOverride) return whole;
    // a safe area reaching past the screen would stretch anchored UI off it
    const Rect& r = *m_safeAreaOverride;
    // Clipping works on edges, not sizes: on a 540x960 screen an override of 0,40,540,1000 has its
    // top at 1040, cut to 960, which leaves a height of 920.
    const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    const float x1 = std::min(r.xMax(), whole.width), y1 = std::min(r.yMax(), whole.height);
    if (x1 <= x0 || y1 <= y0) return whole;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<float> Screen::QueryDisplayDpi() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    float ddpi = 0.0f;
    // SDL returns 0 on success; the negated comparison also turns away a NaN density.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) return std::nullopt;
    return ddpi;
}

Result<Rect> ParseSafeArea(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // The piece after the last comma is kept even when empty, so "0,40,540,880," makes five
        // parts and fails the count below.
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const std::string expected =
        "expected x,y,w,h in pixels (for example 0,40,540,880), got '" + std::string(text) + "'";
    if (parts.size() != 4) return Fail(expected);
    float v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<float> n = parseNumber(parts[size_t(i)]);
        if (!n) return Fail(expected);
        v[i] = *n;
    }
    if (v[0] < 0.0f || v[1] < 0.0f) return Fail("x and y must be 0 or more, got '" + std::string(text) + "'");
    if (v[2] <= 0.0f || v[3] <= 0.0f)
        return Fail("width and height must be more than 0, got '" + std::string(text) + "'");
    return Rect{v[0], v[1], v[2], v[3]};
}

Result<ScreenSize> ParseScreenSize(std::string_view text) {
    constexpr int MAX_SIDE = 16384;
    const size_t x = text.find_first_of("xX");
    // The split is at the first x; in "540x960x2" the right part is "960x2", which parseWhole
    // refuses.
    const std::optional<int> w = x == std::string_view::npos ? std::nullopt : parseWhole(text.substr(0, x));
    const std::optional<int> h = x == std::string_view::npos ? std::nullopt : parseWhole(text.substr(x + 1));
    if (!w || !h) return Fail("expected WxH in whole pixels (for example 540x960), got '" + std::string(text) + "'");
    if (*w < 1 || *h < 1 || *w > MAX_SIDE || *h > MAX_SIDE)
        return Fail("width and height must be 1 to " + std::to_string(MAX_SIDE) + " pixels, got '" + std::string(text) +
                    "'");
    return ScreenSize{*w, *h};
}

}  // namespace ff
