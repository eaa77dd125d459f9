#include "launch/EnemyAI.h"

#include "platform/random/Random.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void EnemyAI::LinkJumpTarget(JumpTarget* jumpTarget) { (void)jumpTarget; }

void EnemyAI::SetOpponentsParam(const OpponentsParam* param) {
    if (!param) return;
    m_opponentsParam = *param;
    m_wiseValue = int(lerpClamped(33.0f, 1.0f, param->wise));
    m_warlikeValue = lerpClamped(0.0f, 1500.0f, param->warlike);
    m_agilityAvalue = lerpClamped(1.0f, 0.1f, param->agility);
}

void EnemyAI::RankCandidates(std::vector<Locatable>& ioList, ff::Random& random) {
    // the shuffle decides the order of candidates that compare equal, so a sharp opponent does not
    // always take the first of several equally good cells
    for (size_t i = ioList.size(); i > 1; --i) std::swap(ioList[i - 1], ioList[random.Below(uint32_t(i))]);
    // b - a truncated towards zero: less than 1.0 apart is a tie. Board evaluations are multiples of
    // 100 plus at most one bonus, so ties never chain and this is a consistent ordering.
    std::stable_sort(ioList.begin(), ioList.end(), [](const Locatable& a, const Locatable& b) {
        return int(b.m_evaluation - a.m_evaluation) < 0;
    });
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

ff::Random& EnemyAI::random() const {
    if (ff::Random* r = world().Get<ff::Random>()) return *r;
    static ff::Random fallback;
    return fallback;
}

void EnemyAI::Start() {}

ff::Routine EnemyAI::CoEnemyThinking() { co_return; }

ff::Routine EnemyAI::CoObserveGameEnd() { co_return; }

}  // namespace Flankfall
