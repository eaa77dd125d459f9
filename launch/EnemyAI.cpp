#include "launch/EnemyAI.h"

#include "launch/Catapult.h"
#include "launch/JumpTarget.h"

#include "platform/random/Random.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void EnemyAI::LinkJumpTarget(JumpTarget* jumpTarget) {
    m_jumpTarget = jumpTarget;
    if (jumpTarget) jumpTarget->Inactivate();
}

void EnemyAI::SetOpponentsParam(const OpponentsParam* param) {
    if (!param) return;
    m_opponentsParam = *param;
    m_wiseValue = int(lerpClamped(33.0f, 1.0f, param->wise));
    m_warlikeValue = lerpClamped(0.0f, 1500.0f, param->warlike);
    m_agilityAvalue = lerpClamped(1.0f, 0.1f, param->agility);
    const float scale = std::isfinite(param->pauseScale) ? param->pauseScale : 1.0f;
    m_pauseScale = std::clamp(scale, OpponentsParam::PAUSE_SCALE_MIN, OpponentsParam::PAUSE_SCALE_MAX);
}

void EnemyAI::RankCandidates(std::vector<Locatable>& ioList, ff::Random& random) {
    // the shuffle decides the order of candidates that compare equal, so a sharp opponent does not
    // always take the first of several equally good cells
    for (size_t i = ioList.size(); i > 1; --i) std::swap(ioList[i - 1], ioList[random.Below(uint32_t(i))]);
    // b - a truncated towards zero: less than 1.0 apart is a tie. Board evaluations are multiples of
    // 100 plus at most one bonus, so ties never chain and this is a consistent ordering.
    // A stable insertion sort: a board has at most 35 cells, and std::stable_sort would take a
    // temporary buffer from the heap on every throw. Same order as any stable sort.
    const auto before = [](const Locatable& a, const Locatable& b) { return int(b.m_evaluation - a.m_evaluation) < 0; };
    for (size_t i = 1; i < ioList.size(); ++i) {
        const Locatable moving = ioList[i];
        size_t j = i;
        for (; j > 0 && before(moving, ioList[j - 1]); --j) ioList[j] = ioList[j - 1];
        ioList[j] = moving;
    }
}

int EnemyAI::PickRange(int candidateCount, int wiseValue) { return std::max(1, candidateCount * wiseValue / 100); }

ff::Vec3 EnemyAI::ClampToMarkerRange(ff::Vec3 point) {
    return {std::clamp(point.x, -MARKER_RANGE_X, MARKER_RANGE_X), 0.0f,
            std::clamp(point.z, -MARKER_RANGE_Z, MARKER_RANGE_Z)};
}

ff::Vec3 EnemyAI::ChooseTarget(const std::vector<Locatable>& rankedList, int wiseValue, ff::Random& random) {
    if (rankedList.empty()) {
        // drawn from the whole board's rectangle, but the marker stops at the outermost tile centres: an
        // unclamped point there could never be reached and Red would never throw again
        const float x = random.Range(-FALLBACK_RANGE_X, FALLBACK_RANGE_X);
        const float z = random.Range(-FALLBACK_RANGE_Z, FALLBACK_RANGE_Z);
        return ClampToMarkerRange({x, 0.0f, z});
    }
    const int n = PickRange(int(rankedList.size()), wiseValue);
    const Locatable& pick = rankedList[size_t(random.Range(0, n))];
    return FlankfallMaster::GetTileLocation(pick.m_x, pick.m_y);
}

ff::Vec2 EnemyAI::SteerStep(ff::Vec3 target, ff::Vec3 shownMarker, float teamDeltaTime) {
    const ff::Vec2 d{target.x - shownMarker.x, target.z - shownMarker.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= 0.0f) return ff::Vec2(0.0f);
    // a whole step past the target would circle it forever at a low frame rate
    const float stepLength = std::min(teamDeltaTime * TARGET_MOVE_SPEED, distance);
    return d * (stepLength / distance);
}

bool EnemyAI::HasArrived(ff::Vec3 target, ff::Vec3 shownMarker) {
    const float dx = target.x - shownMarker.x;
    const float dz = target.z - shownMarker.z;
    return std::sqrt(dx * dx + dz * dz) <= ARRIVAL_DISTANCE;
}

ff::Random& EnemyAI::random() const { return world().random(ff::Stream::Opponent); }

void EnemyAI::Start() {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) m_myCatapult = master->GetCatapult(ColorId::Red);
    StartRoutine(CoEnemyThinking());
}

namespace {

bool isPlaying() {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    return master && master->IsGamePlaying();
}

}  // namespace

ff::Routine EnemyAI::CoEnemyThinking() {
    while (!isPlaying()) co_await ff::NextFrame{};
    StartRoutine(CoObserveGameEnd());
    for (;;) {
        if (!isPlaying()) co_return;
        co_await ff::Seconds{ThinkPause(random().Range(1.0f, 2.0f))};

        // the target comes from the board as it is now; it is not re-read while waiting or steering
        if (FlankfallMaster* master = FlankfallMaster::Instance()) {
            std::vector<Locatable>& list = m_candidates;
            master->CalcLocatable(ColorId::Red, m_warlikeValue, list);
            RankCandidates(list, random());
            m_targetPosition = ChooseTarget(list, m_wiseValue, random());
        }

        for (;;) {
            if (!m_myCatapult) {
                if (FlankfallMaster* master = FlankfallMaster::Instance()) m_myCatapult = master->GetCatapult(ColorId::Red);
            }
            const Catapult* catapult = m_myCatapult.get();
            const JumpTarget* marker = m_jumpTarget.get();
            if (catapult && marker && catapult->IsReadyToLaunch() && !marker->IsActive()) break;
            co_await ff::NextFrame{};
        }
        m_jumpTarget->Activate();
        co_await ff::NextFrame{};

        co_await CoSteerAndLaunch();
        if (JumpTarget* marker = m_jumpTarget.get()) marker->ReportLaunched();

        co_await ff::Seconds{ThinkPause(random().Range(2.0f, 5.0f))};
        m_targetPosition = ff::Vec3(0.0f);
    }
}

ff::Routine EnemyAI::CoSteerAndLaunch() {
    for (;;) {
        JumpTarget* marker = m_jumpTarget.get();
        const FlankfallMaster* master = FlankfallMaster::Instance();
        if (!marker || !master) co_return;
        const ff::Vec3 shown = marker->GetTargetPosition();
        if (HasArrived(m_targetPosition, shown)) break;
        marker->Move(SteerStep(m_targetPosition, shown, master->DeltaTime(ColorId::Red)));
        co_await ff::NextFrame{};
    }
    if (Catapult* catapult = m_myCatapult.get(); catapult && catapult->IsReadyToLaunch()) {
        catapult->LaunchOne(m_jumpTarget->GetTargetPosition());
        ++m_throwCount;
    }
    co_await ff::NextFrame{};
}

ff::Routine EnemyAI::CoObserveGameEnd() {
    for (;;) {
        if (!isPlaying()) {
            // the marker's own after-throw reaction is its routine, so it runs on
            StopAllRoutines();
            co_return;
        }
        co_await ff::NextFrame{};
    }
}

}  // namespace Flankfall
