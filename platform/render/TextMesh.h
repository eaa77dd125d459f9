#pragma once
// Text in the 3D scene (a floating countdown, a sign): glyph quads from the game's font in the object's xy
// plane, readable from the -z side (a camera looking along the object's +z), or turned to face the camera.

#include "platform/render/RenderComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace ff {

class TextMesh : public RenderComponent {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
    enum class Alignment { Left, Center, Right };

    TextMesh() { SetCastShadows(false); SetReceiveShadows(false); }

    /// UTF-8; '\n' starts a new line.
    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    /// Height of one line (ascent + descent) in world units, before the object's scale.
    float size() const { return m_size; }
    void SetSize(float worldHeight) { m_size = worldHeight; }
    /// Colour multiplying the material's colour.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    Anchor anchor() const { return m_anchor; }
    void SetAnchor(Anchor anchor) { m_anchor = anchor; }
    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }
    /// Turn the text to the camera each frame instead of using the object's rotation.
    bool faceCamera() const { return m_faceCamera; }
    void SetFaceCamera(bool on) { m_faceCamera = on; }
    /// Pixel size the glyphs are rasterised at (sharper when larger).
    float fontPixelSize() const { return m_fontPixels; }
    void SetFontPixelSize(float pixels) { m_fontPixels = pixels; }

    void Gather(RenderQueue& queue) override;

private:
    std::string m_text;
    // scratch of Gather, kept between frames and grown with the text: the code points, each line's range and
    // width
    std::u32string m_codePoints;
    std::vector<std::pair<size_t, size_t>> m_lines;
    std::vector<float> m_widths;
    float m_size = 1.0f;
    Color m_color;
    Anchor m_anchor = Anchor::MiddleCenter;
    Alignment m_alignment = Alignment::Center;
    bool m_faceCamera = false;
    float m_fontPixels = 64.0f;
};

}  // namespace ff
