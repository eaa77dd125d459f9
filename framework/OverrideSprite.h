#pragma once
// Shows another texture on the sprite renderer of the same object, in place of the sprite's own.

#include "platform/scene/Component.h"

#include <memory>
#include <optional>

namespace ff {
class SpriteRenderer;
class Texture;
}  // namespace ff

namespace BaseSystem {

class OverrideSprite : public ff::Component {
public:
    /// The renderer property the override writes (the material's main texture).
    static constexpr int idMainTex = 0;

    const std::shared_ptr<ff::Texture>& overrideTexture() const { return m_texture; }
    /// Sets the texture to show (scene data or code); applied after the frame's updates.
    void SetOverrideTexture(std::shared_ptr<ff::Texture> texture);

    /// Finds the sprite renderer on this object and copies its current texture into the override block.
    void Init();

    void Awake() override;
    /// After every update of the frame: applies the block, so the sprite draws the override texture.
    void LateUpdate() override;

private:
    /// The overrides for the renderer: only the main texture here.
    struct PropertyBlock {
        std::shared_ptr<ff::Texture> mainTex;
    };

    ff::SpriteRenderer* m_sprite = nullptr;
    std::optional<PropertyBlock> m_block;
    std::shared_ptr<ff::Texture> m_texture;
};

}  // namespace BaseSystem
