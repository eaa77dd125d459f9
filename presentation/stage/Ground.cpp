/*
 * Fits the arena's surroundings to the board once at start, deriving the sizes from the match's
 * tile constants so a changed tile size or cell count carries over.
 */
#include "presentation/stage/Ground.h"

#include "match/FlankfallMaster.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Transform.h"

namespace Flankfall {

void Ground::Start() {
    constexpr float BOARD_WIDTH = FlankfallMaster::TILE_WIDTH * FlankfallMaster::GAME_FIELD_CELL_X;  // 10
    constexpr float BOARD_DEPTH = FlankfallMaster::TILE_WIDTH * FlankfallMaster::GAME_FIELD_CELL_Z;  // 14
    ff::RenderComponent* marker = m_gameFieldDebugRenderer.get();
    if (marker) marker->SetEnabled(false);
    for (ff::Transform* camp : m_campTr) {
        if (!camp) continue;
        const ff::Vec3 s = camp->localScale();
        // Only the width is replaced; height and depth keep their values.
        camp->SetLocalScale({BOARD_WIDTH, s.y, s.z});
    }
    // each strip's centre lies half a strip beyond the board's side
    const ff::Vec3 half = ff::Vec3(1.0f, 0.0f, 0.0f) * ((BOARD_WIDTH + EDGE_SIZE_X) * 0.5f);
    // With (10 + 0.3) / 2 = 5.15, a strip 0.3 wide spans 5.0 to 5.3 and touches the board's side;
    // y and z become 0.
    if (m_edgeTr[0]) m_edgeTr[0]->SetLocalPosition(-half);
    if (m_edgeTr[1]) m_edgeTr[1]->SetLocalPosition(half);
    if (marker) marker->transform().SetLocalScale({BOARD_WIDTH + 2.0f * EDGE_SIZE_X, 1.0f, BOARD_DEPTH});
}

}  // namespace Flankfall
