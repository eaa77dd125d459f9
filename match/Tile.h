#pragma once
// One of the 35 board tiles: a thick slab with a face on each side. It shows its colour, rolls over when
// the rules give it a new one, shoves what stands on it while it turns, and, when it was captured by
// flanking, releases a soldier of the capturing team (or now and then an item) a moment later. Its turn and
// its release are match events (match/MatchEvents.h), heard by the sounds, the effects and the colour-blind
// marks.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ff {
class BoxCollider;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace ff

namespace Flankfall {


class Tile : public ff::Component {
public:
    /// Length of one turn-over, in seconds of game time.
    static constexpr float REVERSE_TIME = 0.6f;
    /// A captured tile releases this long after its turn begins (seconds).
    static constexpr float POPUP_DELAY = 0.18f;
    /// What stands on a turning tile is shoved from 0.1 s until this long after the turn began.
    static constexpr float PUSH_LIMIT_TIME = 0.36f;

    // --- scene data ---------------------------------------------------------------------------------
    /// Surface per ColorId: Blue, Red, Neutral.
    std::array<std::shared_ptr<ff::Material>, 3> m_colorMaterials;
    /// The two faces; face 0 is on top in the tile's rest orientation.
    std::array<ff::Ref<ff::MeshRenderer>, 2> m_renderers;

    /// The cell (column, row) this tile stands on; set once by the master.
    void SetLocation(int _x, int _z);
    std::optional<IVec2> Location() const { return m_location; }
    /// The tile's own colour: the new colour from the first frame of a turn.
    ColorId GetColorId() const { return m_colorId; }
    void SetTreasure(Treasure treasureType) { m_treasure = treasureType; }
    Treasure GetTreasure() const { return m_treasure; }
    /// Index of the face that is (or is turning to be) on top.
    int ActiveSideId() const { return m_activeSideId; }
    bool IsReversing() const { return m_isReversing; }
    /// The rotation the tile has once every started turn is complete.
    ff::Quat FutureRotation() const { return m_futureRot; }

    /// The one entry for a colour change: abandons any turn, shove or release in progress and, unless the
    /// match shows its result, rolls the tile 180 degrees about the world-space unit `axis` to the new
    /// colour. `isReaction` marks a capture by flanking, which releases a soldier or an item.
    void Reverse(ColorId newColorId, ff::Vec3 axis, bool isReaction);

    ff::Routine CoReverse(ColorId newColorId, ff::Vec3 axis, bool isReaction);
    /// Shoves the soldier-layer bodies touching the tile along `forceDir` (plus the top face's normal) in
    /// every frame from 0.1 s to `limitTime` seconds.
    ff::Routine CoPushSoldiers(float limitTime, ff::Vec3 forceDir);
    /// After `delayTime`, if the cell is still `colorId`'s, releases a soldier (94 in 100) or an item two
    /// units under the tile, facing back along the capture.
    ff::Routine CoPopupNewSoldier(ColorId colorId, float delayTime, ff::Vec3 rightAxis);

    /// Bodies on the soldier layer touching the tile now (for tests and the shove).
    size_t TouchingBodyCount() const { return m_collidedSoldierBook.size(); }
    /// Releases so far by kind: [None] counts soldiers, the others the items.
    const std::array<int, 4>& ReleaseCounts() const { return m_releaseCounts; }
    /// The colour painted on face `side` (0 or 1): the new colour on the face rolling up from the first
    /// frame of a turn.
    ColorId FaceColor(int side) const { return m_faceColors[size_t(side) & 1]; }

    void Start() override;
    void OnCollisionEnter(const ff::Collision& collision) override;
    void OnCollisionStay(const ff::Collision& collision) override;
    void OnCollisionExit(const ff::Collision& collision) override;

private:
    void record(const ff::Collision& collision);
    void paintFace(int side, ColorId colorId);
    // what may be shoved off
    static bool shovable(const ff::Rigidbody& body, ff::Vec3 contactPoint, float baseHeight);

    struct Touching {
        const ff::Rigidbody* key = nullptr;  // identity only; `body` says whether it still exists
        ff::Ref<ff::Rigidbody> body;
        ff::Vec3 point{0.0f};
    };

    ColorId m_colorId = ColorId::Neutral;
    std::optional<IVec2> m_location;
    int m_activeSideId = 0;
    bool m_isReversing = false;
    ff::Ref<ff::BoxCollider> m_boxColl;
    ff::Quat m_futureRot{1, 0, 0, 0};
    Treasure m_treasure = Treasure::None;
    std::array<int, 4> m_releaseCounts{};
    std::vector<Touching> m_collidedSoldierBook;
    std::array<ColorId, 2> m_faceColors{ColorId::Neutral, ColorId::Neutral};
};

}  // namespace Flankfall
