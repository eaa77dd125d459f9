#pragma once
// Internal to the renderer: a FontAtlas rasterised with stb_truetype into a GlTexture the renderer uploads.

#include "platform/render/Draw2D.h"
#include "platform/render/GpuResources.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ff {

class GlFontAtlas final : public FontAtlas {
public:
    /// `primary` and `fallback` are whole font files (either may be empty; with both empty every glyph is the
    /// replacement box). `texture` is the atlas, its pixels kept on the CPU side.
    GlFontAtlas(const std::vector<uint8_t>& primary, const std::vector<uint8_t>& fallback, float pixelSize,
                std::shared_ptr<GlTexture> texture);
    ~GlFontAtlas() override;

    float pixelSize() const override { return m_pixelSize; }
    float ascent() const override { return m_ascent; }
    float descent() const override { return m_descent; }
    float lineGap() const override { return m_lineGap; }
    const Glyph& GetGlyph(char32_t codePoint) override;
    bool Covers(char32_t codePoint) const override;
    float Kerning(char32_t left, char32_t right) override;
    Texture& texture() override { return *m_texture; }
    GlTexture& glTexture() { return *m_texture; }

private:
    struct FontFace;
    bool place(int w, int h, int& outX, int& outY);
    Glyph rasterise(char32_t codePoint);
    Glyph replacementBox();

    std::unique_ptr<FontFace> m_primary, m_fallback;
    float m_pixelSize;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
    std::shared_ptr<GlTexture> m_texture;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    bool m_fullWarned = false;
};

}  // namespace ff
