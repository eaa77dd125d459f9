/*
 * Keeps a component on the renderer's list while it is enabled, and tracks whether its material is
 * shared or its own copy.
 */
#include "platform/render/RenderComponent.h"

#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace ff {

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_ownMaterial = false;
}

Material& RenderComponent::material() {
    if (!m_ownMaterial) {
        m_material = m_material ? m_material->Clone() : std::make_shared<Material>();
        m_ownMaterial = true;
    }
    return *m_material;
}

void RenderComponent::SetMaterial(const Material& source) {
    m_material = source.Clone();
    m_ownMaterial = true;
}

void RenderComponent::OnEnable() {
    if (Renderer* r = world().Get<Renderer>()) r->Register(*this);
}

void RenderComponent::OnDisable() {
    if (m_listedIn) m_listedIn->Unregister(*this);
}

// Unregister clears m_listedIn, so a component that OnDisable already took off the list is not
// removed twice.
void RenderComponent::OnDestroy() {
    if (m_listedIn) m_listedIn->Unregister(*this);
}

}  // namespace ff
