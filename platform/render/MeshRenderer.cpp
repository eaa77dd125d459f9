/*
 * Hands its mesh to the queue with the object's world matrix, material and shadow flags; without a
 * mesh it queues nothing, while a null material passes through.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderQueue.h"
#include "platform/scene/GameObject.h"

namespace ff {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : m_mesh(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

void MeshRenderer::Gather(RenderQueue& queue) {
    if (!m_mesh) return;
    queue.AddMesh(*m_mesh, sharedMaterial().get(), transform().localToWorldMatrix(), castShadows(), receiveShadows());
}

}  // namespace ff
