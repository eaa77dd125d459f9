#pragma once
// A body made of rigid parts: each part is a mesh that follows one bone transform. One material for the whole
// body, so one colour change (or one fade) covers every part.

#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace ff {

class GameObject;

class SkinnedMeshRenderer final : public RenderComponent {
public:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Ref<GameObject> bone;          ///< the part follows this object's transform; a removed bone hides the part
        Mat4 offset{1.0f};             ///< the mesh's placement in the bone's space
    };

    /// Adds a part that follows `bone`, placed by `offset` in the bone's space. Returns its index.
    int AddPart(std::shared_ptr<Mesh> mesh, GameObject& bone, const Mat4& offset = Mat4(1.0f));
    const std::vector<Part>& parts() const { return m_parts; }
    std::vector<Part>& parts() { return m_parts; }
    void ClearParts() { m_parts.clear(); }

    /// Kept for scene data that sets it; every body is drawn wherever it is.
    bool updateWhenOffscreen() const { return m_updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool on) { m_updateWhenOffscreen = on; }

    void Gather(RenderQueue& queue) override;

private:
    std::vector<Part> m_parts;
    bool m_updateWhenOffscreen = false;
};

}  // namespace ff
