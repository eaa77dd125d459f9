#pragma once
// "+N" over a landing that turns a long line: N is every tile the landing turns, its own and the flanked
// runs', read off the board as the soldier claims its cell (the runs roll over in the next second). The
// number rises and fades over the landing in the team's colour. A few texts are made at scene start and
// reused, so a popup allocates nothing.

#include "framework/SceneSingleton.h"
#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>

namespace ff {
class TextMesh;
}

namespace Flankfall {

class FlankfallMaster;

class TurnPopups : public ff::Component, public BaseSystem::SceneSingleton<TurnPopups> {
public:
    /// Popups on screen at once (the oldest makes room for a new one).
    static constexpr size_t ROOM = 6;

    // --- scene data (Scenes/Effects.json, "turnPopup") -----------------------------------------------
    int m_minTiles = 3;     ///< the fewest tiles a landing turns that shows its number (its own and two more)
    float m_time = 1.2f;    ///< seconds a number shows
    float m_rise = 1.5f;    ///< world units it rises meanwhile
    float m_height = 2.8f;  ///< where it starts, above the tile (over the head of the soldier landing there)
    float m_size = 1.5f;    ///< letter height in world units

    static TurnPopups* Instance() { return SceneSingleton::Instance(); }

    /// The tiles a claim of `cell` by `team` turns: the cell itself and every run it closes (cells not of
    /// the team's colour, enemy or unclaimed, ended by one of its colour), as the board stands now.
    static int TilesTurnedBy(const FlankfallMaster& master, IVec2 cell, ColorId team);

    /// Shows "+tiles" rising from `at` in the team's colour when `tiles` reaches m_minTiles. True if shown.
    bool Show(ff::Vec3 at, int tiles, ColorId team);

    /// The texts showing now ("+5" ...), for the tests and the shots; empty slots are "".
    const ff::TextMesh* Text(size_t i) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Slot {
        ff::Ref<ff::TextMesh> text, shadow;
        ff::Vec3 from{0.0f};
        ff::Color color, shade;
        float elapsed = 0.0f;
        bool running = false;
    };
    void hide(Slot& slot);

    std::array<Slot, ROOM> m_slots{};
    std::array<ff::Color, 2> m_colors, m_shades;  // Blue's and Red's numbers and their shadows, read at the start
};

}  // namespace Flankfall
