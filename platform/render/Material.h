#pragma once
// How a surface looks: a colour with alpha, an optional texture with offset and scale, and how it blends.

#include "platform/math/Types.h"
#include "platform/render/Draw2D.h"

#include <memory>
#include <string>

namespace ff {

class Material {
public:
    enum class Blend {
        Auto,      ///< opaque while the colour's alpha is 1, alpha-blended below (lets a body fade out)
        Opaque,
        Alpha,     ///< always alpha-blended, drawn after the opaque scene, back to front
        Additive,  ///< glows: adds its colour, drawn with the transparent ones
    };

    Material() = default;
    explicit Material(Color color, std::string name = {}) : m_color(color), m_name(std::move(name)) {}

    /// A separate copy with the same values (a per-object instance).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// The main texture (null: plain colour). Its texels multiply the colour.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    /// uv' = uv * scale + offset; textures repeat, so a growing offset scrolls the texture.
    Vec2 textureOffset() const { return m_textureOffset; }
    void SetTextureOffset(Vec2 offset) { m_textureOffset = offset; }
    Vec2 textureScale() const { return m_textureScale; }
    void SetTextureScale(Vec2 scale) { m_textureScale = scale; }

    Blend blend() const { return m_blend; }
    void SetBlend(Blend blend) { m_blend = blend; }
    /// True when this material draws in the transparent pass now.
    bool transparent() const {
        return m_blend == Blend::Alpha || m_blend == Blend::Additive || (m_blend == Blend::Auto && m_color.a < 0.999f);
    }
    /// Unlit: the colour and texture as they are, with no light or shadow (water glints, effects, signs).
    bool unlit() const { return m_unlit; }
    void SetUnlit(bool unlit) { m_unlit = unlit; }
    /// A pale rim light on the edges that turn away from the camera (figures on ground of their colour).
    bool rim() const { return m_rim; }
    void SetRim(bool rim) { m_rim = rim; }

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> m_texture;
    Vec2 m_textureOffset{0.0f};
    Vec2 m_textureScale{1.0f};
    Blend m_blend = Blend::Auto;
    bool m_unlit = false;
    bool m_rim = false;
    std::string m_name;
};

}  // namespace ff
