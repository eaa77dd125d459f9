#include "launch/AutoPlayer.h"

#include "framework/SceneData.h"
#include "platform/app/Session.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

std::optional<float> ms_skillOverride;

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void AutoPlayer::SetSkillOverride(std::optional<float> skill) { ms_skillOverride = skill; }

int AutoPlayer::PickPercent(float skill) { return int(lerpClamped(40.0f, 1.0f, skill)); }

float AutoPlayer::ThinkSeconds(float skill, float r) {
    return lerpClamped(1.2f, 0.15f, skill) * (1.0f + std::clamp(r, 0.0f, 1.0f));
}

float AutoPlayer::AimError(float skill) { return lerpClamped(1.2f, 0.0f, skill); }

ff::Vec2 AutoPlayer::DragForMove(ff::Vec2 boardMove, float screenHeight, float coeffX, float coeffZ) {
    // the aim control moves the marker by drag / height x coefficient, with screen-up as +z
    return {coeffX != 0.0f ? boardMove.x * screenHeight / coeffX : 0.0f,
            coeffZ != 0.0f ? boardMove.y * screenHeight / coeffZ : 0.0f};
}

void AutoPlayer::Awake() {
    BaseSystem::SceneData data = BaseSystem::SceneData::Load(world(), DATA_PATH);
    data.ReadOptional("skill", m_data.skill);
    data.ReadOptional("resultWait", m_data.resultWait);
    if (ms_skillOverride) m_data.skill = *ms_skillOverride;
    m_data.skill = std::clamp(m_data.skill, 0.0f, 1.0f);
}

void AutoPlayer::Start() { StartRoutine(CoPlay()); }

ff::Routine AutoPlayer::CoPlay() { co_return; }

AutoPlayer* AddAutoPlayerIfAsked(ff::World& world, ff::GameObject& masterObject) {
    const ff::Session* session = world.Get<ff::Session>();
    if (!session || !session->options().autoplay) return nullptr;
    return &masterObject.AddComponent<AutoPlayer>();
}

}  // namespace Flankfall
