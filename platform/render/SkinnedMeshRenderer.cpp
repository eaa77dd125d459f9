/*
 * Queues one mesh per part on each gather, reading the bone's world matrix at that moment, so a
 * moved bone carries its part along.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/render/RenderQueue.h"
#include "platform/scene/GameObject.h"

namespace ff {

int SkinnedMeshRenderer::AddPart(std::shared_ptr<Mesh> mesh, GameObject& bone, const Mat4& offset) {
    m_parts.push_back({std::move(mesh), Ref<GameObject>(&bone), offset});
    return int(m_parts.size() - 1);
}

void SkinnedMeshRenderer::Gather(RenderQueue& queue) {
    const Material* material = sharedMaterial().get();
    for (const Part& part : m_parts) {
        GameObject* bone = part.bone.get();
        if (!part.mesh || !bone || bone->destroyed()) continue;
        // The offset applies first, placing the mesh in bone space; the bone's matrix then takes
        // it to the world.
        queue.AddMesh(*part.mesh, material, bone->transform().localToWorldMatrix() * part.offset, castShadows(),
                      receiveShadows());
    }
}

}  // namespace ff
