#pragma once
// The board's surroundings: the camps beyond each end and the strips along the two sides, sized to the
// board when first active.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <vector>

namespace ff {
class RenderComponent;
class Transform;
}  // namespace ff

namespace Flankfall {

class Ground : public ff::Component {
public:
    /// Width of an edge strip in world units.
    static constexpr float EDGE_SIZE_X = 0.3f;

    ff::Ref<ff::RenderComponent> m_gameFieldDebugRenderer;  ///< marks the playing field for layout work
    std::vector<ff::Transform*> m_campTr;                   ///< the camps beyond the board's ends
    std::array<ff::Transform*, 2> m_edgeTr{};               ///< the left and right edge strips

    /// Hides the field marker, widens each camp to the board (local scale x 10), puts the strips at
    /// x = -5.15 and 5.15 and scales the field marker to (10.6, 1, 14).
    void Start() override;
};

}  // namespace Flankfall
