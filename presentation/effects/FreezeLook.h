#pragma once
// A team frozen by a stop clock looks frozen: its soldiers and its catapult turn an icy shade of their
// colours (the soldiers already hold their poses: their animation stops with the team), and a ring of ice
// on the ground round its catapult runs down the 3 s of the freeze. It follows the master's team pause, so
// it shows exactly while the team stands still. The ice materials and the rings are made as the match
// starts; a freeze only swaps materials and moves points.

#include "framework/SceneSingleton.h"
#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <vector>

namespace ff {
class LineRenderer;
class Material;
class MeshRenderer;
}  // namespace ff

namespace Flankfall {

class Catapult;

class FreezeLook : public ff::Component, public BaseSystem::SceneSingleton<FreezeLook> {
public:
    /// Points of a whole ring.
    static constexpr int RING_POINTS = 64;

    // --- scene data (Scenes/Effects.json, "freeze") ------------------------------------------------
    ff::Color m_ice = ff::Color(0.42f, 0.86f, 1.0f, 1.0f);  ///< the colour ice leans towards
    float m_tint = 0.72f;                                   ///< how far a frozen colour leans (0..1)
    float m_ringRadius = 2.4f;                              ///< world units, round the catapult
    float m_ringWidth = 0.22f;
    float m_seconds = 3.0f;  ///< what the ring counts down (the stop clock's freeze)

    static FreezeLook* Instance() { return SceneSingleton::Instance(); }

    /// The team looks frozen now.
    bool Frozen(ColorId team) const;
    /// Seconds the team's ring still shows (0 when not frozen).
    float TimeLeft(ColorId team) const;
    /// The share of the ring still drawn (1 at the freeze, 0 at its end).
    float RingShare(ColorId team) const;
    /// The ice material a frozen soldier of `team` wears (null before the match's soldiers are seen).
    const std::shared_ptr<ff::Material>& IceMaterial(ColorId team) const;
    /// The ring round the team's catapult.
    const ff::LineRenderer* Ring(ColorId team) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        ff::Ref<ff::MeshRenderer> renderer;
        std::shared_ptr<ff::Material> still, frozen;
    };
    struct Team {
        ff::Ref<Catapult> catapult;
        std::vector<Part> parts;  // the catapult's pieces, with their ice copies
        std::shared_ptr<ff::Material> soldierIce;
        ff::Ref<ff::LineRenderer> ring;
        float left = 0.0f;
        bool frozen = false;
        bool prepared = false;
    };

    void prepare(ColorId team, Team& t);
    void freezeSoldiers(ColorId team, const Team& t);
    void thawSoldiers(ColorId team, const Team& t);
    void drawRing(Team& t, float share);
    ff::Color iced(ff::Color c) const;

    std::array<Team, 2> m_teams;
};

}  // namespace Flankfall
