#pragma once
// A UTF-8 label drawn with the game's font, rasterised at the pixel size it appears at on screen.

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace ff {

class Text final : public Graphic {
public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    /// Room for a label of TEXT_ROOM bytes is made with the component, so a score, a clock or a short line
    /// set during play never needs the heap.
    static constexpr size_t TEXT_ROOM = 32;
    /// Font sizes (and best-fit bounds) above this are taken as it: a label larger than the screen.
    static constexpr int MAX_FONT_SIZE = 2048;
    Text();

    const std::string& text() const { return m_text; }
    /// Setting the same text again costs nothing (a clock may set its text every frame). A text longer than
    /// any before it grows the label's room (to twice its length).
    void SetText(std::string_view text);
    /// Font size in canvas units (default 14).
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a);
    /// Multiplies the font's line height (default 1).
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s);
    HorizontalWrap horizontalOverflow() const { return m_horizontal; }
    void SetHorizontalOverflow(HorizontalWrap w);
    VerticalWrap verticalOverflow() const { return m_vertical; }
    void SetVerticalOverflow(VerticalWrap w);
    /// Best fit: the largest size in [min, max] at which the whole text fits the rectangle replaces fontSize.
    bool resizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return m_bestFitMin; }
    int resizeTextMaxSize() const { return m_bestFitMax; }
    void SetBestFitRange(int minSize, int maxSize);

    /// The font size used by the last draw (differs from fontSize under best fit).
    int shownFontSize() const { return m_shownSize; }
    /// Lines drawn by the last draw.
    int shownLineCount() const { return m_layout.visibleLineCount(); }
    /// The last draw showed every line its text wrapped to (none was cut off below the rectangle).
    bool shownWhole() const { return m_layout.visibleLineCount() == m_layout.lineCount(); }
    /// The widest line and the height of the lines of the last draw, in screen pixels.
    Vec2 shownExtent() const { return m_layout.extent(); }

    Texture& mainTexture(Draw2D& draw) override;

protected:
    void Populate(Draw2D& draw, const RectFrame& frame, Color tint, float screenHeight,
                  std::vector<Vertex2D>& out) override;
    bool ContentChanged(Draw2D& draw, const RectFrame& frame) override;

private:
    /// The atlas pixel size for a font size on this frame, and the factor from atlas to drawn pixels.
    static float AtlasPixelSize(float drawnPixels, bool scaledElement);
    int chooseBestFit(Draw2D& draw, const TextSettings& settings, float pixelsPerUnit, bool scaledElement);

    std::string m_text;
    std::vector<char32_t> m_codePoints;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1.0f;
    HorizontalWrap m_horizontal = HorizontalWrap::Wrap;
    VerticalWrap m_vertical = VerticalWrap::Truncate;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    int m_bestFitMax = 40;

    TextLayout m_layout;
    int m_shownSize = 14;
    // what the mesh was built against, so a grown atlas (new UVs) or a new texture forces a rebuild
    float m_atlasPixels = 0.0f;
    const FontAtlas* m_atlas = nullptr;
    const Texture* m_atlasTexture = nullptr;
    int m_atlasWidth = 0, m_atlasHeight = 0;
};

}  // namespace ff
