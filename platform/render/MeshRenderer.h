#pragma once
// Draws one mesh with one material at its object's transform.

#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"

namespace ff {

class MeshRenderer final : public RenderComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    void Gather(RenderQueue& queue) override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace ff
