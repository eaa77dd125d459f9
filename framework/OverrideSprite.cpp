#include "framework/OverrideSprite.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace BaseSystem {

void OverrideSprite::Init() {
    m_block = PropertyBlock{};
    m_sprite = gameObject().GetComponent<ff::SpriteRenderer>();
    if (m_sprite) m_block->mainTex = m_sprite->sprite();
}

void OverrideSprite::SetOverrideTexture(std::shared_ptr<ff::Texture> texture) {
    m_texture = std::move(texture);
    if (!m_block) Init();
    m_block->mainTex = m_texture;
}

void OverrideSprite::Awake() {
    Init();
    SetOverrideTexture(m_texture);
}

void OverrideSprite::LateUpdate() {
    // no override texture means the sprite keeps its own picture
    if (m_sprite && m_block && m_block->mainTex && m_sprite->sprite() != m_block->mainTex) {
        m_sprite->SetSprite(m_block->mainTex);
    }
}

}  // namespace BaseSystem
