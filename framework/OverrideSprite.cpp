#include "framework/OverrideSprite.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace BaseSystem {

void OverrideSprite::Init() {
    m_initialised = true;
    m_sprite = gameObject().GetComponent<ff::SpriteRenderer>();
    m_own = m_sprite ? m_sprite->sprite() : nullptr;
    m_applied = m_own;
}

void OverrideSprite::SetOverrideTexture(std::shared_ptr<ff::Texture> texture) {
    if (!m_initialised) Init();
    m_texture = std::move(texture);
}

void OverrideSprite::Awake() {
    if (!m_initialised) Init();
}

void OverrideSprite::LateUpdate() {
    if (!m_sprite) return;
    // the sprite showing something we did not give it means the game changed its own picture
    if (m_sprite->sprite() != m_applied) m_own = m_sprite->sprite();
    const std::shared_ptr<ff::Texture>& wanted = m_texture ? m_texture : m_own;
    if (m_sprite->sprite() != wanted) m_sprite->SetSprite(wanted);
    m_applied = wanted;
}

}  // namespace BaseSystem
