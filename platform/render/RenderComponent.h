#pragma once
// Base of every component the renderer draws. While enabled on an active object it is on the renderer's list
// (no per-frame scan of the scene); each frame the renderer asks it for its geometry.

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>

namespace ff {

class RenderQueue;
class Renderer;

class RenderComponent : public Component {
public:
    /// The material as assigned (possibly shared with other renderers). Null draws in plain white.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: the first call copies the shared one (or a new white one), so changing it
    /// changes this object only. Later calls return the same instance.
    Material& material();
    /// Replaces the material with one of this renderer's own (a copy of `source`).
    void SetMaterial(const Material& source);

    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool on) { m_castShadows = on; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool on) { m_receiveShadows = on; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Called by the renderer once per frame while this is enabled on an active object.
    virtual void Gather(RenderQueue& queue) = 0;

private:
    friend class Renderer;
    std::shared_ptr<Material> m_material;
    bool m_ownMaterial = false;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    int m_slot = -1;              // index in the renderer's list, -1 when not listed
    Renderer* m_listedIn = nullptr;
};

}  // namespace ff
