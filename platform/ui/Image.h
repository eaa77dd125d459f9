#pragma once
// A picture or a plain coloured rectangle, optionally only partly filled (gauges, timers, wipes).

#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace ff {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top,
    /// 3 left (the edge the sweep starts from).
    enum Origin { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1, ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };
    enum RadialOrigin { RADIAL_BOTTOM = 0, RADIAL_RIGHT = 1, RADIAL_TOP = 2, RADIAL_LEFT = 3 };

    /// The picture (the whole texture); none draws a plain rectangle in the image colour.
    const std::shared_ptr<Texture>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Texture> sprite);

    Type type() const { return m_type; }
    void SetType(Type t);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    /// Radial fills sweep clockwise (default) or anticlockwise from their origin.
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on);
    /// 0..1 (clamped): the share of the image drawn when the type is Filled.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    /// Fit the sprite inside the rectangle keeping its aspect ratio (centred). Default false.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);

    Texture& mainTexture(Draw2D& draw) override;

protected:
    void Populate(Draw2D& draw, const RectFrame& frame, Color tint, float screenHeight,
                  std::vector<Vertex2D>& out) override;

private:
    void populateRadial(Rect r, Color tint, float screenHeight, std::vector<Vertex2D>& out) const;

    std::shared_ptr<Texture> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_preserveAspect = false;
};

}  // namespace ff
