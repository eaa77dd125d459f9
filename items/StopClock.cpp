/*
 * Runs the clock's life as three frame routines, where each of the first two starts the next as
 * its last act: rise, countdown, vanishing. The last one destroys the object, so nothing may rely
 * on the clock after it. The freeze itself is a flag on the master, set and cleared by the
 * countdown, and the owner's colour decides which team it hits.
 */
#include "items/StopClock.h"

#include "items/TileRise.h"
#include "match/FlankfallMaster.h"
#include "platform/math/Rotation.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

void StopClock::SetColorId(ColorId newColorId) {
    m_colorId = newColorId;
    ff::GameObject* hand = m_handObj.get();
    if (!hand) return;
    const int index = Index(newColorId);
    // The colour is already recorded here, so an index outside the table only leaves the hand
    // untinted.
    if (index < 0 || index >= int(m_handColorTable.size())) return;
    // the hand may be built of several parts; each gets its own tinted material
    std::vector<ff::RenderComponent*> renderers;
    hand->GetComponentsInChildren(renderers, true);
    for (ff::RenderComponent* renderer : renderers) {
        ff::Material& material = renderer->material();
        material.SetColor(m_handColorTable[size_t(index)]);
    }
}

void StopClock::Start() {
    StartRoutine(CoUpdate_BornFromTile());
}

ff::Routine StopClock::CoUpdate_BornFromTile() {
    const ff::Vec3 startPos = transform().position();
    TileRise rise(startPos, ff::Vec3(startPos.x, RISE_HEIGHT, startPos.z), RISE_TIME);
    do {
        rise.Step(transform(), time().deltaTime());
        co_await ff::NextFrame{};
    } while (rise.Rising());
    StartRoutine(CoUpdate_Countdown());
}

ff::Routine StopClock::CoUpdate_Countdown() {
    // Chosen once, so the pause and its release name the same team even if the owner's colour
    // changes in between.
    const ColorId enemyColorId = m_colorId == ColorId::Blue ? ColorId::Red : ColorId::Blue;
    // a second clock against an already frozen team changes nothing here, and the first to finish lifts it
    if (FlankfallMaster* master = FlankfallMaster::Instance()) master->SetTeamColorPause(enemyColorId, true);
    m_isFreezing = true;
    float time = COUNTDOWN_TIME;
    ff::GameObject* hand = m_handObj.get();
    const ff::Quat handRest = hand ? hand->transform().localRotation() : ff::Quat(1, 0, 0, 0);
    do {
        // plain game time, so the clock runs down whichever team is frozen
        time -= this->time().deltaTime();
        // Runs from 1 down to 0: with 1.5 s left f is 0.5 and the hand stands 180 degrees from
        // rest. The last step can take time below zero, and the clamp then leaves the hand exactly
        // at rest.
        const float f = std::clamp(time / COUNTDOWN_TIME, 0.0f, 1.0f);
        if ((hand = m_handObj.get()))
            hand->transform().SetLocalRotation(handRest * ff::AngleAxis(f * 360.0f, {0, 0, 1}));
        co_await ff::NextFrame{};
    } while (time > 0.0f);
    if (FlankfallMaster* master = FlankfallMaster::Instance()) master->SetTeamColorPause(enemyColorId, false);
    m_isFreezing = false;
    StartRoutine(CoUpdate_Disappear());
}

ff::Routine StopClock::CoUpdate_Disappear() {
    float time = 0.0f;
    const ff::Vec3 baseScale = transform().localScale();
    while (time < DISAPPEAR_TIME) {
        const float dt = this->time().deltaTime();
        time += dt;
        transform().SetRotation(transform().rotation() * ff::AngleAxis(dt * DISAPPEAR_SPIN, {0, 1, 0}));
        const float k = std::clamp(1.0f - time / DISAPPEAR_TIME, 0.0f, 1.0f);
        // Scaled from the starting size, not the current one, so the shrink is linear: halfway
        // through, k is 0.5. The height stays.
        transform().SetLocalScale({k * baseScale.x, baseScale.y, k * baseScale.z});
        co_await ff::NextFrame{};
    }
    world().Destroy(&gameObject());
}

}  // namespace Flankfall
