/*
 * Builds the mesh of a picture or plain coloured box: a single quad for a whole or straight-cut
 * image, a fan of triangles for a radial fill. Setters ignore an unchanged value and otherwise
 * mark the mesh dirty, so geometry is made later in Populate. There the rectangle is made
 * positive, then fitted to the sprite's aspect if asked, then cut by the fill, each step working
 * on the result of the one before.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ff {

void Image::SetSprite(std::shared_ptr<Texture> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type t) {
    if (t == m_type) return;
    m_type = t;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == m_fillMethod) return;
    m_fillMethod = m;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin == m_fillOrigin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool on) {
    if (on == m_fillClockwise) return;
    m_fillClockwise = on;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN and infinities become 0. A stored NaN would never equal itself, so each call would count
    // as a change.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    if (on == m_preserveAspect) return;
    m_preserveAspect = on;
    SetVerticesDirty();
}

// Without a sprite the white texture leaves the tint unchanged, giving a plain coloured box.
Texture& Image::mainTexture(Draw2D& draw) { return m_sprite ? *m_sprite : draw.whiteTexture(); }

void Image::Populate(Draw2D&, const RectFrame& frame, Color tint, float screenHeight, std::vector<Vertex2D>& out) {
    Rect r = frame.pixelRect();
    // a mirrored (negative) scale still covers the same pixels; keep the rectangle positive
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    if (m_preserveAspect && m_sprite && m_sprite->width() > 0 && m_sprite->height() > 0 && r.height > 0.0f) {
        const float spriteAspect = float(m_sprite->width()) / float(m_sprite->height());
        const float rectAspect = r.width / r.height;
        // A 200 x 100 sprite in a 100 x 100 rectangle keeps the width, gets height 50 and moves up
        // 25 to stay centred.
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    if (r.width <= 0.0f || r.height <= 0.0f) return;

    if (m_type == Type::Simple || m_fillAmount >= 1.0f) {
        AddQuad(out, r, Vec2(0.0f), Vec2(1.0f), tint, screenHeight);
        return;
    }
    const float f = m_fillAmount;
    if (f <= 0.0f) return;
    switch (m_fillMethod) {
        case FillMethod::Horizontal: {
            // Position and uv are cut alike, so the picture is revealed and not squeezed: a
            // quarter from the right uses u 0.75 to 1.
            const bool fromRight = m_fillOrigin == ORIGIN_RIGHT;
            Rect part = r;
            part.width = r.width * f;
            if (fromRight) part.x = r.xMax() - part.width;
            const Vec2 uvMin(fromRight ? 1.0f - f : 0.0f, 0.0f);
            const Vec2 uvMax(fromRight ? 1.0f : f, 1.0f);
            AddQuad(out, part, uvMin, uvMax, tint, screenHeight);
            break;
        }
        case FillMethod::Vertical: {
            const bool fromTop = m_fillOrigin == ORIGIN_TOP;
            Rect part = r;
            part.height = r.height * f;
            if (fromTop) part.y = r.yMax() - part.height;
            // texture rows run top-down, so the bottom of the picture is v = 1
            const Vec2 uvMin(0.0f, fromTop ? 0.0f : 1.0f - f);
            const Vec2 uvMax(1.0f, fromTop ? f : 1.0f);
            AddQuad(out, part, uvMin, uvMax, tint, screenHeight);
            break;
        }
        case FillMethod::Radial360: populateRadial(r, tint, screenHeight, out); break;
    }
}

void Image::populateRadial(Rect r, Color tint, float screenHeight, std::vector<Vertex2D>& out) const {
    constexpr float PI = std::numbers::pi_v<float>;
    constexpr float TWO_PI = 2.0f * PI;
    // the sweep runs in the rectangle's normalised square, so a quarter fill always ends at a corner-to-corner
    // diagonal's end, whatever the aspect ratio
    float start = 0.0f;
    switch (m_fillOrigin) {
        case RADIAL_RIGHT: start = 0.0f; break;
        case RADIAL_TOP: start = PI * 0.5f; break;
        case RADIAL_LEFT: start = PI; break;
        default: start = -PI * 0.5f; break;
    }
    const float sweep = m_fillAmount * TWO_PI;
    const float dir = m_fillClockwise ? -1.0f : 1.0f;

    // Room for the start, up to four corners and the end.
    std::array<float, 6> offsets{};
    size_t n = 0;
    offsets[n++] = 0.0f;
    // Each corner inside the sweep needs its own vertex, or a triangle would cut straight across
    // it. From the bottom, counter-clockwise at half fill, the corners lie 45, 135, 225 and 315
    // degrees along; the first two fall within the sweep of 180.
    for (const float corner : {PI * 0.25f, PI * 0.75f, -PI * 0.75f, -PI * 0.25f}) {
        float off = std::fmod(dir * (corner - start), TWO_PI);
        if (off < 0.0f) off += TWO_PI;
        // The margin drops a corner that meets the start or end, which would add a triangle of
        // almost no area.
        if (off > 1e-5f && off < sweep - 1e-5f) {
            size_t k = n++;  // insertion keeps the corner offsets ascending
            for (; k > 1 && offsets[k - 1] > off; --k) offsets[k] = offsets[k - 1];
            offsets[k] = off;
        }
    }
    offsets[n++] = sweep;

    const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const Vec2 half(r.width * 0.5f, r.height * 0.5f);
    auto boundary = [&](float off) {
        const float a = start + dir * off;
        Vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component moves the point from the unit circle to the edge of the
        // square; 45 degrees gives (1, 1).
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * half;
    };
    auto vertex = [&](Vec2 p) {
        const Vec2 uv((p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height);
        return Vertex2D{Vec2(p.x, screenHeight - p.y), uv, tint};
    };
    const Vertex2D c = vertex(centre);
    Vec2 prev = boundary(offsets[0]);
    // n offsets give n - 1 triangles around the centre, each starting where the last one ended.
    for (size_t i = 1; i < n; ++i) {
        const Vec2 next = boundary(offsets[i]);
        out.push_back(c);
        out.push_back(vertex(prev));
        out.push_back(vertex(next));
        prev = next;
    }
}

}  // namespace ff
