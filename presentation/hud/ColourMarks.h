#pragma once
// The colour-blind marks where the player sees the teams: on the board's tiles, on the soldiers and on the
// score gauge. What the marks are made of (setting, colours, shapes) is ColourMarkKit.h.

#include "match/MatchEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "presentation/hud/ColourMarkKit.h"
#include "presentation/hud/HudArt.h"

#include <array>
#include <memory>
#include <vector>

namespace ff {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace ff

namespace Flankfall {

class Soldier;
class Tile;

namespace ColourMarks {

// --- pictures (RGBA8, straight alpha, top row first) --------------------------------------------------
/// A gauge fill of `width` x `height` pixels: a rounded bar of corner `radius` in `base`, with `team`'s
/// pattern (stripes for Blue, a row of rings for Red) in its mark colour.
HudArt::Picture GaugeFill(int width, int height, float radius, ColorId team, ff::Color base);

}  // namespace ColourMarks

/// Lays the marks on the tiles and the soldiers while the setting is on: a tile's face carries its colour's
/// pattern from the first frame of its turn, a living soldier its side's sash or rings (won over, the other
/// side's; dead, none). It hears of a tile from its turns and of a soldier from the colours it takes, finds
/// those already about as it starts, lays each mark on first need and follows the setting from frame to
/// frame. It rides on the match HUD; the rules know nothing of it.
class ColourMarksListener : public ff::Component {
public:
    /// The mark laid on face `side` of `tile` (Blue's stripes or Red's ring), or null while that face shows
    /// none (neutral, or the marks are off).
    const ff::MeshRenderer* ShownMark(const Tile& tile, int side) const;
    /// Which team's marks `soldier` wears now (Neutral: none).
    ColorId ShownOn(const Soldier& soldier) const;

    ~ColourMarksListener() override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // an entry whose object has gone is a free slot
    struct TileMarks {
        const Tile* key = nullptr;  // identity only; `object` says whether it still exists
        ff::Ref<Tile> object;
        std::array<ff::Ref<ff::MeshRenderer>, 2> marks;  // one per face, under it
        bool dirty = true;
        void Reset(Tile& tile);
    };
    struct SoldierMarks {
        const Soldier* key = nullptr;
        ff::Ref<Soldier> object;
        std::array<std::vector<ff::Ref<ff::GameObject>>, 2> pieces;  // by ColorId: Blue, Red
        ColorId shown = ColorId::Neutral;
        bool built = false;
        bool dirty = true;
        void Reset(Soldier& soldier);
    };
    /// Blue's stripes and Red's ring for tiles `width` wide.
    struct TileLook {
        float width = -1.0f;
        std::shared_ptr<ff::Mesh> stripes, ring;
        std::shared_ptr<ff::Material> blue, red;
    };
    /// The soldiers' marks in their bones' space, and their two materials.
    struct SoldierLook {
        std::shared_ptr<ff::Mesh> sash, crest, ring;
        std::shared_ptr<ff::Material> pale, dark;
    };

    void onTileTurned(MatchEvent::TileTurned& event);
    void onSoldierTookColour(MatchEvent::SoldierTookColour& event);
    void onSoldierDied(MatchEvent::SoldierDied& event);
    void stopListening();

    void showTile(TileMarks& entry);
    void showSoldier(SoldierMarks& entry);
    void buildSoldier(SoldierMarks& entry, Soldier& soldier);
    const SoldierLook& soldierLook();

    std::vector<TileMarks> m_tiles;
    std::vector<SoldierMarks> m_soldiers;
    TileLook m_tileLook;
    std::unique_ptr<SoldierLook> m_soldierLook;  // made with the first soldier's marks
    bool m_on = false;
    bool m_dirty = false;  // some entry waits for this frame's look
};

}  // namespace Flankfall
