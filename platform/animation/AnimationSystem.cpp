#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace ff {

AnimationSystem::AnimationSystem(World& world) : m_world(world), m_alive(std::make_shared<bool>(true)) {
    m_animators.reserve(64);
    std::weak_ptr<bool> alive = m_alive;
    world.AddPhaseHook(FramePhase::Animation, [this, alive] {
        if (alive.lock()) Step();
    });
    world.Provide<AnimationSystem>(this);
    // animators enabled before the system existed never got to register
    for (Animator* a : world.FindObjectsOfType<Animator>()) {
        if (a->isActiveAndEnabled()) Register(*a);
    }
}

AnimationSystem::~AnimationSystem() {
    if (m_world.Get<AnimationSystem>() == this) m_world.Provide<AnimationSystem>(nullptr);
    m_alive.reset();
}

void AnimationSystem::Register(Animator& animator) {
    for (const Ref<Animator>& r : m_animators) {
        if (r.get() == &animator) return;
    }
    m_animators.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    for (Ref<Animator>& r : m_animators) {
        if (r.get() == &animator) r.reset();
    }
    if (!m_stepping) std::erase_if(m_animators, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::Step() {
    const Time& t = m_world.time();
    // a stopped clock (the game paused) moves nothing; a step by zero would still hand out zero root motion
    // and overwrite the move the last running frame left for the physics step
    if (t.deltaTime() <= 0.0f && t.timeScale() <= 0.0f) return;
    Step(t.deltaTime());
}

void AnimationSystem::Step(float scaledDelta) {
    m_stepping = true;
    const size_t count = m_animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = m_animators[i].get();
        if (!a || a->destroyed() || !a->isActiveAndEnabled()) continue;
        a->Step(scaledDelta, !m_drawing);
    }
    m_stepping = false;
    std::erase_if(m_animators, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::SetDrawing(bool drawing) {
    m_drawing = drawing;
    if (!drawing) return;
    for (const Ref<Animator>& r : m_animators) {
        if (Animator* a = r.get()) a->WritePoseNow();
    }
}

size_t AnimationSystem::animatorCount() const {
    return size_t(std::count_if(m_animators.begin(), m_animators.end(), [](const Ref<Animator>& r) { return bool(r); }));
}

}  // namespace ff
