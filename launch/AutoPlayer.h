#pragma once
// The built-in player (--autoplay): plays Blue through the real input path with synthetic touches, as a
// player's finger would — a tap to start, for each throw a touch, a drag from where it started and a
// release over the chosen cell, and a tap on the result to go on to the next match.

#include "match/FlankfallMaster.h"
#include "platform/input/Touch.h"
#include "platform/math/Types.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace Flankfall {

/// The autoplayer's tunables (assets/Scenes/AutoPlayer.json).
struct AutoPlayerData {
    /// 0..1: how narrowly it keeps to the best cells, how fast it thinks and how well it aims.
    float skill = 0.5f;
    /// Seconds on the result screen before the tap that goes on.
    float resultWait = 1.5f;
};

class AutoPlayer : public ff::Component {
public:
    /// The finger the autoplayer touches with (the first finger also works the mouse, so both of the
    /// input manager's passes see it).
    static constexpr int FINGER = 0;
    /// Where every drag starts, as fractions of the screen from the bottom-left.
    static constexpr float START_X = 0.5f;
    static constexpr float START_Y = 0.3f;

    /// The scene data file under assets/.
    static constexpr std::string_view DATA_PATH = "Scenes/AutoPlayer.json";

    /// Overrides the skill of every autoplayer made from now on (the balance tool); nullopt: the data's.
    static void SetSkillOverride(std::optional<float> skill);

    AutoPlayerData m_data;

    // --- the decision, usable without a scene --------------------------------------------------------
    /// Percent of the ranked candidate list the player picks from at a skill (70 at 0, 1 at 1).
    static int PickPercent(float skill);
    /// Evaluation bonus it gives a cell a Red soldier guards, at skill 1 (scaled down with the skill).
    static constexpr float WARLIKE_AT_FULL_SKILL = 480.0f;
    /// Seconds it thinks before touching, for a random draw r in 0..1 (2.6 to 5.2 at skill 0, 0.3 to
    /// 0.6 at skill 1).
    static float ThinkSeconds(float skill, float r);
    /// Largest aiming error in board units (2.1 at skill 0, 0 at skill 1).
    static float AimError(float skill);
    /// Pixels of drag that move Blue's marker by (dx, dz) board units on a screen `screenHeight` pixels
    /// tall, with the aim control's coefficients. Bottom-left pixels: +y is up the screen.
    static ff::Vec2 DragForMove(ff::Vec2 boardMove, float screenHeight, float coeffX, float coeffZ);

    /// Seed of the autoplayer's own generator for a run's seed. It never draws from the game's generator:
    /// a recording of its touches, replayed without it, must meet the same random draws in the game.

    /// A release this far (board units) from the point it steered to counts as a miss.
    static constexpr float AIM_MISS_DISTANCE = 0.3f;

    /// Throws released so far in this match.
    int throwCount() const { return m_throwCount; }
    /// Of those, the releases that were not over the point it had chosen (the drag ran out of time).
    int aimMisses() const { return m_aimMisses; }

    void Awake() override;
    void Start() override;

private:
    ff::Routine CoPlay();
    /// A touch and its release one frame later, where drags start.
    ff::Routine CoTap();
    /// One throw when Blue's marker is up and the catapult ready: think, touch, drag, release.
    ff::Routine CoThrowOnce();
    /// Its own stream of the run's: its choices never move the opponent's or the board's.
    ff::Random& random();
    ff::Vec2 screenSize() const;
    void touch(ff::TouchPhase phase, ff::Vec2 position);

    int m_throwCount = 0;
    int m_aimMisses = 0;
    std::vector<FlankfallMaster::Locatable> m_candidates;  // the board's cells as last ranked, kept between throws
};

/// Adds an AutoPlayer to the master's object when the session was started with --autoplay (one call
/// from the match scene's builder). Returns it, or null when not asked.
AutoPlayer* AddAutoPlayerIfAsked(ff::World& world, ff::GameObject& masterObject);

}  // namespace Flankfall
