#include "launch/Catapult.h"

#include "framework/TeamPalette.h"

#include "launch/JumpTarget.h"
#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchEvents.h"
#include "platform/animation/AnimationHash.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <glm/gtc/quaternion.hpp>

namespace Flankfall {

namespace {
constexpr std::string_view FIRE_EVENT = "AnimEvent_Fire";
}

ff::Transform* Catapult::GetSpoonCenterTr() const {
    ff::GameObject* spoon = m_spoonCenterTr.get();
    return spoon ? &spoon->transform() : nullptr;
}

ff::Collider* Catapult::GetBodyCollider() const { return m_bodyCollider.get(); }

ff::Vec3 Catapult::GetBackPosition() const { return transform().TransformPoint(m_localBackPos); }

void Catapult::LaunchOne(ff::Vec3 targetPos) {
    if (!m_isReadyToLaunch) return;
    m_isLaunchCommand = true;
    m_targetPosition = targetPos;
}

void Catapult::LinkJumpTarget(JumpTarget* jumpTarget) { m_jumpTarget = jumpTarget; }

JumpTarget* Catapult::jumpTarget() const { return m_jumpTarget.get(); }

ff::Animator* Catapult::animator() const { return m_animator.get(); }

void Catapult::Start() {
    m_waitingCopy.reserve(LINE_ROOM);
    // the master's table says whose catapult this is; a scene that set the colour on us agrees with it
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) {
        for (ColorId team : {ColorId::Blue, ColorId::Red})
            if (master->GetCatapult(team) == this) m_myColorId = team;
    }
    const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(world());
    const ff::Color tint = m_myColorId == ColorId::Red ? palette.red : palette.blue;
    for (const ff::Ref<ff::MeshRenderer>& part : m_teamParts)
        if (ff::MeshRenderer* renderer = part.get()) renderer->material().SetColor(tint);
    m_animator = gameObject().GetComponent<ff::Animator>();
    StartRoutine(CoUpdateToReady());
}

void Catapult::Update() {
    // aiming runs every frame, also while the side is paused; the approach is per frame, not per second
    const ff::Vec3 d = m_lookatTarget - transform().position();
    const ff::Vec3 flat(d.x, 0.0f, d.z);
    if (glm::dot(flat, flat) < 1e-8f) return;  // no direction to face
    const ff::Quat look = ff::LookRotation(flat, ff::Vec3(0.0f, 1.0f, 0.0f));
    transform().SetLocalRotation(glm::slerp(transform().localRotation(), look, AIM_FACTOR));
}

void Catapult::updateLookAt() {
    if (JumpTarget* marker = m_jumpTarget.get()) m_lookatTarget = marker->GetTargetPosition();
}

ff::Routine Catapult::CoLocalWaitSeconds(float timeLimit) {
    float elapsed = 0.0f;
    while (elapsed < timeLimit) {
        elapsed += FlankfallMaster::TeamDeltaTime(world(), m_myColorId);
        co_await ff::NextFrame{};
    }
}

ff::Routine Catapult::CoUpdateToReady() {
    // each pass of this loop is one loading cycle; a new cycle starts in the frame the last one ends
    for (;;) {
        ++m_cycleCount;
        m_isReadyToLaunch = false;
        m_isLaunchCommand = false;
        m_lookatTarget = ff::Vec3(0.0f);
        m_soldierToFire.reset();
        float waitTime = 0.0f;

        // seeking a rider
        bool seated = false;
        while (!seated) {
            updateLookAt();
            if (waitTime > RECALL_INTERVAL) {
                waitTime -= RECALL_INTERVAL;
                recallCheck();
            }
            seated = seatRider();
            co_await CoLocalWaitSeconds(POLL_INTERVAL);
            waitTime += POLL_INTERVAL;
        }

        // seating: a rider killed, turned or destroyed on the way is dropped and the line is read again
        bool dropped = false;
        while (!isRiderReady()) {
            if (!isRiderUsable()) {
                dropped = true;
                break;
            }
            updateLookAt();
            co_await ff::NextFrame{};
        }
        if (dropped) continue;

        m_isReadyToLaunch = true;
        while (!m_isLaunchCommand) {
            if (!isRiderUsable()) {
                dropped = true;
                break;
            }
            updateLookAt();
            co_await ff::NextFrame{};
        }
        // a command that came with the rider's end throws nothing: the spoon is loaded again at once
        if (dropped || !isRiderUsable()) continue;

        // launching: the rider leaves at the throw's release frame (AnimEvent_Fire)
        if (ff::Animator* animator = m_animator.get()) {
            const Ids* ids = Ids::Instance();
            animator->SetTrigger(ids ? ids->ANIM_PARAM_LAUNCH : ff::StringToHash("Launch"));
        }
        m_soldierToLaunch = m_soldierToFire;
        Publish(MatchEvent::ThrowReleased{*this});
        co_await CoLocalWaitSeconds(LAUNCH_WAIT);
    }
}

void Catapult::AnimEvent_Fire() { fireRider(); }

void Catapult::OnAnimationEvent(std::string_view name, int) {
    if (name == FIRE_EVENT) AnimEvent_Fire();
}

void Catapult::SetGamePause(bool isPause) {
    if (!m_animator) m_animator = gameObject().GetComponent<ff::Animator>();
    if (ff::Animator* animator = m_animator.get()) animator->SetSpeed(isPause ? 0.0f : 1.0f);
    if (isPause && !m_objElectricShock) {
        MatchEvent::CatapultFrozen frozen{*this};
        PublishFor(frozen);
        m_objElectricShock = frozen.effect;
    } else if (!isPause) {
        if (ff::GameObject* shock = m_objElectricShock.get()) world().Destroy(shock);
        m_objElectricShock.reset();
    }
}

}  // namespace Flankfall
