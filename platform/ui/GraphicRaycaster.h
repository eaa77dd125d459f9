#pragma once
// Finds the graphics of one canvas under a screen point, topmost first.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <vector>

namespace ff {

class Graphic;
class World;

class GraphicRaycaster : public Component {
public:
    /// Appends to `outHits` every active, enabled raycast-target graphic of this object's canvas whose
    /// rectangle holds `screenPoint` (pixels, origin bottom-left), the one drawn last (on top) first.
    /// Subtrees under a CanvasGroup that does not block raycasts are skipped. Layout groups run first.
    void Raycast(Vec2 screenPoint, std::vector<Graphic*>& outHits);
    /// The same with a point whose origin is the top-left of the screen, y down (touch positions).
    void RaycastTopLeft(Vec2 screenPoint, std::vector<Graphic*>& outHits);

    /// Every canvas with an enabled raycaster, highest sort order first, into `outHits` (cleared first).
    static void RaycastAll(World& world, Vec2 screenPoint, std::vector<Graphic*>& outHits);

    void Awake() override;
};

}  // namespace ff
