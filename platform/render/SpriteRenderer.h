#pragma once
// A flat textured quad in the object's xy plane (seen from the -z side), optionally turned to face the camera.

#include "platform/render/RenderComponent.h"

#include <memory>

namespace ff {

class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() { SetCastShadows(false); SetReceiveShadows(false); }

    /// The picture; null falls back to the material's texture, then plain white.
    const std::shared_ptr<Texture>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Texture> texture) { m_sprite = std::move(texture); }
    /// Colour multiplying the texture and the material's colour.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// Size in world units before the object's scale.
    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    /// The point of the quad at the object's position, 0..1 across, (0.5, 0.5) the centre.
    Vec2 pivot() const { return m_pivot; }
    void SetPivot(Vec2 pivot) { m_pivot = pivot; }
    /// Billboard: always face the camera (keeping the object's position and scale).
    bool faceCamera() const { return m_faceCamera; }
    void SetFaceCamera(bool on) { m_faceCamera = on; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool on) { m_flipX = on; }

    void Gather(RenderQueue& queue) override;

private:
    std::shared_ptr<Texture> m_sprite;
    Color m_color;
    Vec2 m_size{1.0f, 1.0f};
    Vec2 m_pivot{0.5f, 0.5f};
    bool m_faceCamera = false;
    bool m_flipX = false;
};

}  // namespace ff
