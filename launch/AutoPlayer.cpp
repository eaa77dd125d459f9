/*
 * Plays Blue by watching the master's playing mode and answering with injected touches: taps to
 * start or to leave the result, and a drag for each throw. A throw takes its cell from the EnemyAI
 * ranking, then steers the marker there by comparing its shown position with the target frame by
 * frame. Skill alone sets how wide the choice is, how long the pause before it and how large the
 * aiming error. References to the master and marker are fetched again after waits, since the match
 * can change meanwhile.
 */
#include "launch/AutoPlayer.h"

#include "framework/SceneData.h"
#include "launch/Catapult.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTarget.h"
#include "launch/JumpTargetController.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/app/Session.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

// Shared by all autoplayers but read only in Awake, so a change does not reach one that is already
// awake.
std::optional<float> ms_skillOverride;

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void AutoPlayer::SetSkillOverride(std::optional<float> skill) { ms_skillOverride = skill; }

// The cast drops the fraction: skill 0.5 gives 35.5, hence 35.
int AutoPlayer::PickPercent(float skill) { return int(lerpClamped(70.0f, 1.0f, skill)); }

float AutoPlayer::ThinkSeconds(float skill, float r) {
    return lerpClamped(2.6f, 0.3f, skill) * (1.0f + std::clamp(r, 0.0f, 1.0f));
}

float AutoPlayer::AimError(float skill) { return lerpClamped(2.1f, 0.0f, skill); }

// Inverts the aim control's formula: with height 960 and coefficient 20, a move of 0.5 units needs
// 24 pixels. A zero coefficient yields no drag on that axis instead of a division by zero.
ff::Vec2 AutoPlayer::DragForMove(ff::Vec2 boardMove, float screenHeight, float coeffX, float coeffZ) {
    // the aim control moves the marker by drag / height x coefficient, with screen-up as +z
    return {coeffX != 0.0f ? boardMove.x * screenHeight / coeffX : 0.0f,
            coeffZ != 0.0f ? boardMove.y * screenHeight / coeffZ : 0.0f};
}

void AutoPlayer::Awake() {
    BaseSystem::SceneData data = BaseSystem::SceneData::Load(world(), DATA_PATH);
    data.ReadOptional("skill", m_data.skill, {0, 1});
    data.ReadOptional("resultWait", m_data.resultWait, {0, 60});
    if (ms_skillOverride) m_data.skill = *ms_skillOverride;
    // Comes after the override because that value has had no range check, unlike the one read from
    // the file.
    m_data.skill = std::clamp(m_data.skill, 0.0f, 1.0f);
}

void AutoPlayer::Start() { StartRoutine(CoPlay()); }

ff::Random& AutoPlayer::random() { return world().random(ff::Stream::AutoPlayer); }

ff::Vec2 AutoPlayer::screenSize() const {
    if (const ff::Screen* screen = world().Get<ff::Screen>()) return {float(screen->width()), float(screen->height())};
    return {540.0f, 960.0f};
}

void AutoPlayer::touch(ff::TouchPhase phase, ff::Vec2 position) {
    if (ff::Input* input = world().Get<ff::Input>()) input->InjectTouch(FINGER, phase, position);
}

ff::Routine AutoPlayer::CoTap() {
    const ff::Vec2 size = screenSize();
    const ff::Vec2 at{size.x * START_X, size.y * START_Y};
    touch(ff::TouchPhase::Began, at);
    co_await ff::NextFrame{};
    touch(ff::TouchPhase::Ended, at);
    co_await ff::NextFrame{};
}

ff::Routine AutoPlayer::CoPlay() {
    // Every branch must suspend at least once, or this loop would spin forever inside a single
    // frame.
    for (;;) {
        const FlankfallMaster* master = FlankfallMaster::Instance();
        if (!master || master->GetPlayingMode() == FlankfallMaster::PlayingMode::Setup) {
            co_await ff::NextFrame{};
        } else if (master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result) {
            // the result screen waits for a touch; a second tap during the fade does nothing
            co_await ff::Seconds{m_data.resultWait};
            co_await CoTap();
            co_await ff::Seconds{1.0f};
        } else if (!master->IsGamePlaying()) {
            // the start gate only opens once the prompt is up; earlier taps are not seen
            co_await CoTap();
            co_await ff::Seconds{0.5f};
        } else {
            co_await CoThrowOnce();
        }
    }
}

ff::Routine AutoPlayer::CoThrowOnce() {
    FlankfallMaster* master = FlankfallMaster::Instance();
    const JumpTarget* marker = master ? master->GetJumpTarget(ColorId::Blue) : nullptr;
    const Catapult* catapult = master ? master->GetCatapult(ColorId::Blue) : nullptr;
    const JumpTargetController* aim = gameObject().GetComponent<JumpTargetController>();
    // Waiting out one frame here keeps the caller's loop yielding until a throw is possible; a
    // drag already under way also blocks a new one.
    if (!marker || !catapult || !aim || !marker->IsActive() || !catapult->IsReadyToLaunch() || aim->isTargeting()) {
        co_await ff::NextFrame{};
        co_return;
    }

    co_await ff::Seconds{ThinkSeconds(m_data.skill, random().Value())};
    master = FlankfallMaster::Instance();
    // The match may have ended during the thinking time, so nothing is touched in that case.
    if (!master || !master->IsGamePlaying()) co_return;
    std::vector<FlankfallMaster::Locatable>& list = m_candidates;
    master->CalcLocatable(ColorId::Blue, m_data.skill * WARLIKE_AT_FULL_SKILL, list);
    EnemyAI::RankCandidates(list, random());
    ff::Vec3 target = EnemyAI::ChooseTarget(list, PickPercent(m_data.skill), random());
    const float error = AimError(m_data.skill);
    // At skill 1 the error is 0 and no draw is made. Otherwise the offset can push the target off
    // the permitted area, hence the clamp after it.
    if (error > 0.0f) {
        const ff::Vec2 off = random().insideUnitCircle() * error;
        target = EnemyAI::ClampToMarkerRange(target + ff::Vec3(off.x, 0.0f, off.y));
    }

    const ff::Vec2 size = screenSize();
    ff::Vec2 finger{size.x * START_X, size.y * START_Y};
    touch(ff::TouchPhase::Began, finger);
    co_await ff::NextFrame{};

    // follow the shown marker, as an eye does: the aim control moves it at once, the picture catches up
    // over a few frames, so each frame closes only part of what is left
    constexpr float GAIN = 0.2f, MAX_SPEED = 30.0f, TOLERANCE = 0.15f, GIVE_UP_SECONDS = 4.0f;
    const double until = time().time() + GIVE_UP_SECONDS;
    int settled = 0;
    // Three frames in a row within tolerance are needed, as one may just be the marker passing
    // over the target; a frame outside resets the count.
    while (time().time() < until && settled < 3) {
        const JumpTarget* shown = FlankfallMaster::Instance() ? FlankfallMaster::Instance()->GetJumpTarget(ColorId::Blue)
                                                                : nullptr;
        const JumpTargetController* control = gameObject().GetComponent<JumpTargetController>();
        if (!shown || !control || !FlankfallMaster::Instance()->IsGamePlaying()) break;
        const ff::Vec3 at = shown->GetTargetPosition();
        ff::Vec2 move{(target.x - at.x) * GAIN, (target.z - at.z) * GAIN};
        settled = std::hypot(target.x - at.x, target.z - at.z) < TOLERANCE ? settled + 1 : 0;
        // Limits the speed to 30 units a second: 0.5 units in a 1/60 s frame. The floor on the
        // frame time keeps the cap above zero when no game time passes. From 5 units away the gain
        // asks for 1 unit, and the cap cuts that to 0.5.
        const float cap = MAX_SPEED * std::max(time().deltaTime(), 1.0f / 60.0f);
        // Scales both axes alike, so the direction is kept; a zero length never exceeds the cap
        // and is not divided by.
        if (const float length = std::hypot(move.x, move.y); length > cap) move *= cap / length;
        const ff::Vec2 drag = DragForMove(move, size.y, control->m_cursorDragMoveCoeffX, control->m_cursorDragMoveCoeffY);
        finger += drag;
        if (drag != ff::Vec2(0.0f)) touch(ff::TouchPhase::Moved, finger);
        co_await ff::NextFrame{};
    }
    // Reached both when the loop runs out and when it breaks off, so the finger does not stay
    // down.
    touch(ff::TouchPhase::Ended, finger);
    // the aim control throws on this release when the catapult is still ready
    if (const FlankfallMaster* m = FlankfallMaster::Instance()) {
        if (const Catapult* c = m->GetCatapult(ColorId::Blue); c && c->IsReadyToLaunch()) {
            ++m_throwCount;
            if (const JumpTarget* shown = m->GetJumpTarget(ColorId::Blue)) {
                const ff::Vec3 at = shown->GetTargetPosition();
                // Measured against the target with the skill's error already in it, so a
                // deliberately poor aim is no miss. A settled drag is within 0.15, well inside the
                // 0.3 allowed.
                if (std::hypot(target.x - at.x, target.z - at.z) > AIM_MISS_DISTANCE) ++m_aimMisses;
            }
        }
    }
    co_await ff::NextFrame{};
}

AutoPlayer* AddAutoPlayerIfAsked(ff::World& world, ff::GameObject& masterObject) {
    const ff::Session* session = world.Get<ff::Session>();
    if (!session || !session->options().autoplay) return nullptr;
    return &masterObject.AddComponent<AutoPlayer>();
}

}  // namespace Flankfall
