#pragma once
// The sun: one directional light shining along its transform's +z, with a shadow map.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace ff {

class Light : public Component {
public:
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    bool shadows() const { return m_shadows; }
    void SetShadows(bool on) { m_shadows = on; }
    /// How dark a full shadow is: 0 no shadow, 1 only the ambient light left.
    float shadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_color{1.0f, 0.97f, 0.92f, 1.0f};
    float m_intensity = 0.62f;  // with the default ambient, a face towards the sun shows its colour as picked
    bool m_shadows = true;
    float m_shadowStrength = 0.75f;
};

}  // namespace ff
