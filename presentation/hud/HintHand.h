#pragma once
// The first-match hint: on a save that has never seen a throw, a friendly cartoon hand over the board shows
// how to play — the finger goes down (a ring marks the touch), drags up the screen and lets go (the ring
// pops) — over and over, from the start of play until the player's first throw. Then the save remembers
// it and the hand never shows again. It draws on its own canvas above the HUD, takes no touches and steps
// aside while a finger is down. Template "HintHand".

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class GameObject;
class Image;
class World;
}  // namespace ff

namespace Flankfall {

class HintHand : public ff::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "HintHand";
    /// One showing of the gesture, in seconds of game time.
    static constexpr float CYCLE = 2.6f;
    /// Where the finger goes down and where it lets go, canvas units from the canvas centre, when there is
    /// no camera to find the board with.
    static constexpr ff::Vec2 TOUCH_POINT{50.0f, -200.0f};
    static constexpr ff::Vec2 RELEASE_POINT{50.0f, 60.0f};
    /// Over the board they are the middle of Blue's first row and of the board, a little right of centre
    /// (world points on the board's plane).
    static constexpr ff::Vec3 TOUCH_CELL{0.7f, 0.0f, -6.0f};
    static constexpr ff::Vec3 RELEASE_CELL{0.7f, 0.0f, 0.0f};

    ff::Ref<ff::Image> m_hand;  ///< its pivot is the fingertip
    ff::Ref<ff::Image> m_ring;  ///< the touch ring, centred on the fingertip
    ff::Ref<ff::Image> m_path;  ///< a dotted arrow from the touch to the release

    /// The hand is on screen now (some part of the loop is visible).
    bool IsShowing() const { return m_showing; }
    /// The player has thrown, or an earlier run saw it through: the hint is over for good.
    bool IsFinished() const { return m_finished; }
    /// Seconds into the current loop.
    float LoopTime() const { return m_loopTime; }

    /// Reads the saved flag: a save that has seen the hint through ends it at once.
    void Start() override;
    /// Waits for play, loops the gesture, steps aside under a finger, ends at Blue's first throw.
    void Update() override;

    /// Where the fingertip is and how the two pictures look `t` seconds into the loop: the fingertip's
    /// canvas position, the hand's alpha and scale, and the ring's alpha and scale.
    struct Pose {
        ff::Vec2 tip{0.0f};
        float handAlpha = 0.0f, handScale = 1.0f;
        float ringAlpha = 0.0f, ringScale = 1.0f;
        float pathAlpha = 0.0f;
    };
    static Pose PoseAt(float t, ff::Vec2 touch = TOUCH_POINT, ff::Vec2 release = RELEASE_POINT);

private:
    /// Finds the two points over the board through the main camera (once it is known).
    void placeOverBoard();
    void show(const Pose& pose);
    void hide();
    void finish();

    bool m_finished = false;
    bool m_showing = false;
    float m_loopTime = 0.0f;
    bool m_placed = false;
    ff::Vec2 m_touchPoint = TOUCH_POINT, m_releasePoint = RELEASE_POINT;
};

/// Registers the "HintHand" template: its canvas, the hand and the ring, drawn in code.
void RegisterHintHandTemplate(ff::World& world);

}  // namespace Flankfall
