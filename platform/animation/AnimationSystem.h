#pragma once
// The service that steps every enabled animator once per frame, in FramePhase::Animation (after the frame
// routines, before LateUpdate). Owned by whoever owns the world; reached through World::Get<AnimationSystem>().

#include "platform/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ff {

class Animator;
class World;

class AnimationSystem {
public:
    /// Registers itself with World::Provide, adds its Animation-phase hook and takes in the animators that
    /// are already enabled. Destroy it before its world; its hook then does nothing.
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// Called by Animator::OnEnable / OnDisable. Registering twice is harmless. Safe inside animation callbacks:
    /// an animator added during a step is first stepped in the next frame.
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    /// Steps every registered animator, in the order they were enabled, by this frame's scaled delta time;
    /// nothing in a frame with no game time while the time scale is 0 (a paused game holds every pose).
    void Step();
    /// As Step, with an explicit scaled delta in seconds (tools and tests).
    void Step(float scaledDelta);

    size_t animatorCount() const;

    /// Whether anything draws this world (default yes). While nothing does, an animator whose bones are
    /// drawn only (Animator::SetBonesDrawnOnly) leaves its pose unwritten until it is asked for: a headless
    /// run then skips the posing nobody would see, and plays exactly as a drawn one. Turning drawing on
    /// writes every pose that is due.
    void SetDrawing(bool drawing);
    bool drawing() const { return m_drawing; }

private:
    World& m_world;
    std::vector<Ref<Animator>> m_animators;  // weak: a removed animator reads as empty and is dropped
    std::shared_ptr<bool> m_alive;
    bool m_stepping = false;
    bool m_drawing = true;
};

}  // namespace ff
