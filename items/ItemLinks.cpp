/*
 * Free functions through which the items reach the match. Each one that needs the master, the
 * sound controller or the effects bank looks up that instance on every call and falls back to
 * false, -1 or doing nothing when it is null. The tile and soldier calls instead work from
 * components on the object they are given. Only TemptEnemies keeps state between calls, a buffer
 * it reuses.
 */
#include "items/ItemLinks.h"

#include "items/Coin.h"
#include "match/FlankfallMaster.h"
#include "match/Tile.h"
#include "platform/scene/GameObject.h"
#include "presentation/SoundController.h"
#include "presentation/VfxBank.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Flankfall::ItemLinks {

ff::Vec3 SafeNormalize(ff::Vec3 v) {
    const float length = glm::length(v);
    // The threshold keeps a zero or tiny vector from being divided by its length, which would give
    // NaN or unstable directions.
    return length > 1e-6f ? v / length : ff::Vec3(0.0f);
}

bool IsGamePlaying() {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    return master && master->IsGamePlaying();
}

void SetTeamColorPause(ColorId colorId, bool isPause) {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) master->SetTeamColorPause(colorId, isPause);
}

bool IsTeamPaused(ColorId colorId) {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    return master && master->IsTeamPaused(colorId);
}

void ReverseTileOne(ColorId newColorId, IVec2 location, ff::Vec3 axis) {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) {
        master->ReverseTileOne(newColorId, location.x, location.y, axis);
    }
}

std::optional<ClaimedTile> ClaimedTileOn(ff::GameObject& object) {
    const Tile* tile = object.GetComponent<Tile>();
    if (!tile || tile->GetColorId() == ColorId::Neutral) return std::nullopt;
    const std::optional<IVec2> location = tile->Location();
    // A coloured tile without a cell counts as unclaimed, so callers can rely on the location.
    if (!location) return std::nullopt;
    return ClaimedTile{*location, object.transform().position()};
}

bool DamageSoldierIn(ff::GameObject& object, int attackId, float damage, ff::Vec3 forceDir, float forceValue) {
    // The search includes parents, so a hit on a child of the soldier still counts; SoldierOn
    // looks at the object alone.
    Soldier* soldier = object.GetComponentInParent<Soldier>();
    if (!soldier) return false;
    soldier->PutDamage(attackId, damage, forceDir, forceValue, nullptr);
    return true;
}

Soldier* SoldierOn(ff::GameObject& object) {
    return object.GetComponent<Soldier>();
}

void TemptEnemies(Coin& coin, ColorId colorId) {
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master) return;
    // a lured soldier may change the list (a side change): walk a copy, kept between coins (a coin
    // dropped from inside a lure takes a fresh one)
    static std::vector<ff::Ref<Soldier>> s_kept;
    // Moving the buffer out leaves s_kept empty, so a nested call fills its own vector and cannot
    // disturb the one being walked here.
    std::vector<ff::Ref<Soldier>> soldiers = std::move(s_kept);
    const std::vector<ff::Ref<Soldier>>& listed = master->GetSoldierList(colorId);
    // Reserves twice the need, with a floor of 64: 10 soldiers reserve 64 and 40 reserve 80.
    if (soldiers.capacity() < listed.size()) soldiers.reserve(std::max<size_t>(2 * listed.size(), 64));  // grows rarely
    soldiers.assign(listed.begin(), listed.end());
    for (const ff::Ref<Soldier>& ref : soldiers) {
        Soldier* soldier = ref.get();
        // Tested at each soldier's turn, not when the list was copied, since an earlier lure in
        // this walk may have changed things.
        if (soldier && soldier->IsAlive()) soldier->TemptationByCoin(&coin);
    }
    // Clearing drops the references but keeps the capacity, so no soldier is held between calls
    // and the next call can skip allocating.
    soldiers.clear();
    s_kept = std::move(soldiers);
}

bool ConvertSoldier(Soldier& soldier, ColorId newColorId) {
    // Coin::Convert passes this false on before marking the coin used, so a dead soldier or a
    // teammate does not spend it.
    if (!soldier.IsAlive() || soldier.GetColorId() == newColorId) return false;
    // the master unfreezes only the soldiers still on its list, so one that leaves a frozen team would stay
    // frozen for good: let it go before it changes sides (its new team's pause, if any, does not take it)
    if (IsTeamPaused(soldier.GetColorId())) soldier.SetGamePause(false);
    soldier.ChangeSides(newColorId);
    return true;
}

int PlayBombTimer(int priority) {
    ProjectName::SoundController* sound = ProjectName::SoundController::Instance();
    if (!sound) return -1;
    const int serial = sound->Play(ProjectName::SEID::BombTimer, priority, 1.0f, 0.0f);
    // A negative serial means nothing was started, so there is no play to loop. A looping play
    // needs its serial kept, as StopSound takes it to end the ticking.
    if (serial >= 0) sound->SetSeLoopFlag(serial, true);
    return serial;
}

void StopSound(int serial) {
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->StopSeById(serial);
}

void CreateExplosion(bool second, ff::Vec3 position, float lifeTime, float scale) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    const VfxBank::Type type = second ? VfxBank::Type::BomberExplosion2 : VfxBank::Type::BomberExplosion;
    // The rotation is the identity, with w first. Create may return null, and then there is
    // nothing to scale.
    if (ff::GameObject* fx = bank->Create(type, position, ff::Quat(1, 0, 0, 0), nullptr, lifeTime)) {
        fx->transform().SetLocalScale(ff::Vec3(scale));
    }
}

}  // namespace Flankfall::ItemLinks
