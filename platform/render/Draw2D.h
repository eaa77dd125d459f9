#pragma once
// The renderer's 2D door: textures made from pixels, and screen-space quads drawn over the 3D scene.
// The UI canvases and the screen fades draw through this and nothing else.

#include "platform/math/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ff {

/// A GPU texture (RGBA8). Created by the renderer; shared by whoever draws with it.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

/// One corner of a screen-space triangle: position in pixels with the origin at the top-left of the
/// screen and y growing down; uv in 0..1 with (0, 0) the top-left texel; colour multiplies the texel.
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

/// Glyph metrics of a rasterised font at one pixel size.
struct Glyph {
    Vec2 uvMin, uvMax;  // in the atlas texture
    Vec2 offset;        // top-left of the bitmap relative to the pen on the baseline, pixels, y down
    Vec2 size;          // bitmap size in pixels
    float advance = 0;  // pen advance in pixels
};

/// A font rasterised into one atlas texture at a fixed pixel size; glyphs are added as they are asked for.
class FontAtlas {
public:
    virtual ~FontAtlas() = default;
    virtual float pixelSize() const = 0;
    virtual float ascent() const = 0;   // pixels above the baseline
    virtual float descent() const = 0;  // pixels below the baseline (positive)
    virtual float lineGap() const = 0;
    /// The glyph for a code point (rasterised on first use; a fallback font covers Japanese text;
    /// a code point no font has gives the replacement box). Valid until the next call.
    virtual const Glyph& GetGlyph(char32_t codePoint) = 0;
    /// Whether one of the fonts has the code point (GetGlyph gives a real glyph, not the replacement box).
    virtual bool Covers(char32_t codePoint) const = 0;
    virtual float Kerning(char32_t left, char32_t right) = 0;
    virtual Texture& texture() = 0;
};

/// The part of the renderer that draws in screen space.
class Draw2D {
public:
    virtual ~Draw2D() = default;
    /// Screen (framebuffer) size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// Makes a texture from `width * height` RGBA8 pixels, top row first.
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint8_t> rgba) = 0;
    /// A 1x1 white texture, for untextured quads.
    virtual Texture& whiteTexture() = 0;
    /// The game's font (DejaVu Sans Bold with a Japanese-capable fallback) at a pixel size; cached.
    virtual FontAtlas& Font(float pixelSize) = 0;
    /// Queues triangles (three vertices each) for this frame's 2D pass. The pass runs after the 3D scene,
    /// in submission order, alpha-blended, with no depth test. `sortKey` orders whole submissions first
    /// (lower draws first; equal keys keep submission order), so canvases can be drawn by sort order.
    virtual void SubmitTriangles(Texture& texture, std::span<const Vertex2D> vertices, int sortKey = 0) = 0;
};

}  // namespace ff
