#pragma once
// A captured tile pops as it rolls over: its two faces swell a little and hop up off the board over the
// turn, then settle exactly where they were. Only the faces' own transforms move (the slab's body and
// collider stay put), so what stands on the tile and the rules never feel it. A fixed table of pops, one
// per tile of the board, so a pop allocates nothing.

#include "framework/SceneSingleton.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>

namespace ff {
class MeshRenderer;
}

namespace Flankfall {

class Tile;

class TilePops : public ff::Component, public BaseSystem::SceneSingleton<TilePops> {
public:
    /// Pops running at once: the whole board, and room to spare.
    static constexpr size_t ROOM = 40;

    // --- scene data (Scenes/Effects.json, "tilePop") -------------------------------------------------
    float m_time = 0.6f;   ///< seconds of one pop (a tile's turn)
    float m_lift = 0.45f;  ///< world units the faces hop up at the pop's height
    float m_grow = 0.14f;  ///< how much larger the faces are then (0.14: 14 %)

    static TilePops* Instance() { return SceneSingleton::Instance(); }

    /// Starts (or restarts) the tile's pop.
    void Pop(Tile& tile);
    /// Pops running now.
    size_t Running() const;

    /// The pop `elapsed` seconds in: x the lift in world units, y the faces' scale (1 at rest).
    ff::Vec2 Shape(float elapsed) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Face {
        ff::Ref<ff::MeshRenderer> face;
        ff::Vec3 position{0.0f};
        ff::Vec3 scale{1.0f};
    };
    struct Slot {
        ff::Ref<Tile> tile;
        std::array<Face, 2> faces;
        float elapsed = 0.0f;
        bool running = false;
    };
    // puts the faces back where the pop found them
    static void settle(Slot& slot);

    std::array<Slot, ROOM> m_slots{};
};

}  // namespace Flankfall
