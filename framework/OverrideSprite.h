#pragma once
// Shows another texture on the sprite renderer of the same object, in place of the sprite's own. Clearing the
// override (a null texture) brings the sprite's own picture back; a picture the game gives the sprite renderer
// itself while an override is set becomes its own picture, shown again once the override is cleared.

#include "platform/scene/Component.h"

#include <memory>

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
    /// Sets the texture to show (scene data or code); null clears the override. Applied after the frame's
    /// updates.
    void SetOverrideTexture(std::shared_ptr<ff::Texture> texture);

    /// Finds the sprite renderer on this object and takes its current texture as the sprite's own picture.
    void Init();

    void Awake() override;
    /// After every update of the frame: the sprite is given the override texture, or its own when none is set.
    void LateUpdate() override;

private:
    ff::SpriteRenderer* m_sprite = nullptr;
    std::shared_ptr<ff::Texture> m_texture;  // the override; null: none
    std::shared_ptr<ff::Texture> m_own;      // the sprite's own picture, put back when the override is cleared
    std::shared_ptr<ff::Texture> m_applied;  // what this component last gave the sprite
    bool m_initialised = false;
};

}  // namespace BaseSystem
