#include "presentation/hud/ColourMarks.h"

#include "presentation/hud/PictureKit.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Flankfall::ColourMarks {

using namespace PictureKit;

HudArt::Picture GaugeFill(int width, int height, float radius, ColorId team, ff::Color base) {
    HudArt::Picture out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const float w = float(out.width), h = float(out.height);
    const ff::Color mark = MarkColor(team);
    const float period = h * 0.9f;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float alpha = cover(roundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, radius));
            float m = 0.0f;
            if (team == ColorId::Red) {
                // a row of rings along the bar's middle, counted from the right where Red's fill starts
                const float fromRight = w - p.x;
                const float cx = (std::floor(fromRight / period) + 0.5f) * period;
                const float r = glm::length(glm::vec2(fromRight - cx, p.y - h * 0.5f));
                m = cover(std::abs(r - h * 0.26f) - h * 0.075f);
            } else {
                // stripes leaning forward, the way the fill grows
                const float u = (p.x + p.y) / std::sqrt(2.0f);
                const float stripe = period / std::sqrt(2.0f);
                const float f = u - std::floor(u / stripe) * stripe;
                m = cover(std::abs(f - stripe * 0.5f) - stripe * 0.2f);
            }
            uint8_t* px = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            px[0] = byte(base.r + (mark.r - base.r) * m);
            px[1] = byte(base.g + (mark.g - base.g) * m);
            px[2] = byte(base.b + (mark.b - base.b) * m);
            px[3] = byte(alpha * base.a);
        }
    }
    return out;
}

}  // namespace Flankfall::ColourMarks
