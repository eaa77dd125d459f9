/*
 * Answers match events with pictures and a camera shake. Listen ties one handler to each event
 * type; a handler looks up the effects bank, the tile pops or the popups at that moment and shows
 * nothing of theirs if they are absent. Two handlers write the object they made back into the
 * event, where its sender can read it. One value outlives a call: the blast strength, which a
 * bomb's first flash stores and its second reads, so the first must come before the second.
 */
#include "presentation/effects/MatchEffects.h"

#include "launch/Catapult.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/math/Rotation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "presentation/effects/BlastReach.h"
#include "presentation/effects/TilePops.h"
#include "presentation/effects/TurnPopups.h"
#include "presentation/effects/VfxBank.h"
#include "presentation/effects/VfxBurst.h"
#include "presentation/stage/GameCamera.h"
#include "units/Soldier.h"

#include <algorithm>

namespace Flankfall::MatchEffects {

namespace {

constexpr ff::Vec3 UP(0.0f, 1.0f, 0.0f);

void onCatapultFrozen(MatchEvent::CatapultFrozen& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    // The position is an offset, because the catapult's transform is passed as well; a handler
    // that passes no transform gives a place in the world.
    e.effect = bank->Create(VfxBank::Type::ElectricShock, ff::Vec3(0.0f, Catapult::SHOCK_HEIGHT, 0.0f),
                            ff::Quat(1, 0, 0, 0), &e.catapult.transform(), Catapult::SHOCK_LIFETIME);
    if (e.effect) e.effect->transform().SetLocalScale(ff::Vec3(Catapult::SHOCK_SCALE));
}

void onSoldierGuarding(MatchEvent::SoldierGuarding& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    const auto type =
        e.soldier.GetColorId() == ColorId::Blue ? VfxBank::Type::GuardTileBlue : VfxBank::Type::GuardTileRed;
    // the ring lies flat at the feet: its forward is up, its up the soldier's right
    e.effect = bank->Create(type, {0.0f, 0.15f, 0.0f}, ff::LookRotation({0, 1, 0}, {1, 0, 0}),
                            &e.soldier.transform(), 0.0f);
}

void onSoldierStruck(MatchEvent::SoldierStruck& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    if (ff::GameObject* fx = bank->Create(VfxBank::Type::AttackEffect, e.from, e.rotation, nullptr, 1.0f)) {
        // Power 1 gives 0.5 + 0.2 = 0.7; from 2.5 upwards the scale stays at 1.
        const float s = std::clamp(0.5f + float(e.power) * 0.2f, 0.0f, 1.0f);
        fx->transform().SetLocalScale(ff::Vec3(s));
    }
}

void onSoldierSoulLeft(MatchEvent::SoldierSoulLeft& e) {
    if (VfxBank* bank = VfxBank::Instance()) bank->Create(VfxBank::Type::DeadSoul, e.at, ff::Quat(1, 0, 0, 0), nullptr, 1.5f);
}

void onSoldierChangedSides(MatchEvent::SoldierChangedSides& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    // The heart needs a head to sit on and is left out without one; the buff is asked for either
    // way.
    if (e.head) bank->Create(VfxBank::Type::Heart, {0.0f, 0.3f, 0.0f}, ff::Quat(1, 0, 0, 0), e.head, 1.0f);
    const auto buff = e.colorId == ColorId::Blue ? VfxBank::Type::BuffBlue : VfxBank::Type::BuffRed;
    bank->Create(buff, ff::Vec3(0.0f), ff::AngleAxis(-90.0f, {1, 0, 0}), &e.soldier.transform(), 1.0f);
}

void onSoldierLanded(MatchEvent::SoldierLanded& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    const VfxBank::Type type =
        e.soldier.GetColorId() == ColorId::Blue ? VfxBank::Type::FlipTileBlue : VfxBank::Type::FlipTileRed;
    if (ff::GameObject* fx = bank->Create(type, e.tile.transform().position() + UP * 0.3f, ff::Quat(1, 0, 0, 0), nullptr, 0.0f))
        fx->transform().SetLocalScale(ff::Vec3(2.0f));
    // the runs this landing closes roll over in the next second; the number shows what it is worth now
    const FlankfallMaster* master = FlankfallMaster::Instance();
    // The count must be taken before the runs turn: tiles already in the team's colour would end a
    // run instead of adding to it. A tile without a location gets no number.
    TurnPopups* popups = TurnPopups::Instance();
    if (master && popups && e.tile.Location()) {
        const ColorId team = e.soldier.GetColorId();
        popups->Show(e.tile.transform().position(), TurnPopups::TilesTurnedBy(*master, *e.tile.Location(), team), team);
    }
}

void onTileTurned(MatchEvent::TileTurned& e) {
    if (!e.inPlay) return;  // the starting tiles are laid, not captured
    if (TilePops* pops = TilePops::Instance()) pops->Pop(e.tile);
}

// the strength of the bomb going off now (0..1), measured at its first flash and kept for its second
float g_blastStrength = 0.0f;

void onBombExploded(MatchEvent::BombExploded& e) {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return;
    const FlankfallMaster* master = FlankfallMaster::Instance();
    // Measured on the first flash alone, while the tiles and soldiers to be taken are still there;
    // measuring again at the second could count a board already changed. Without a master the
    // strength is 0.
    if (!e.second) g_blastStrength = master ? BlastReach::Measure(*master, e.at).Strength() : 0.0f;
    const float strength = g_blastStrength;
    const VfxBank::Type type = e.second ? VfxBank::Type::BomberExplosion2 : VfxBank::Type::BomberExplosion;
    // a blast that takes half the board throws its fire and debris farther and larger than one that takes
    // nothing; the effect object keeps the bomb's scale
    if (ff::GameObject* fx = bank->Create(type, e.at, ff::Quat(1, 0, 0, 0), nullptr, e.lifeTime)) {
        fx->transform().SetLocalScale(ff::Vec3(e.scale));
        // Strength 0 leaves the boost at 1; strength 1 adds the whole of m_blastGrow.
        if (VfxBurst* burst = fx->GetComponent<VfxBurst>()) burst->m_boost = 1.0f + bank->m_blastGrow * strength;
    }
    if (e.second) return;
    GameCamera* gameCamera = GameCamera::Instance();  // looked up without a search: a blast allocates nothing
    // No shake once the result is up; with no master the mode is unknown and the shake goes ahead.
    // Full strength makes it last 1.5 times m_shakeTime.
    if (gameCamera && (!master || master->GetPlayingMode() != FlankfallMaster::PlayingMode::Result))
        gameCamera->Shake(bank->m_shake * (1.0f + bank->m_shakeGrow * strength),
                          bank->m_shakeTime * (1.0f + 0.5f * strength));
}

}  // namespace

void Listen() {
    // The outer namespace must be named: this function's own name hides the template of the same
    // name.
    Flankfall::Listen<MatchEvent::CatapultFrozen, onCatapultFrozen>();
    Flankfall::Listen<MatchEvent::SoldierGuarding, onSoldierGuarding>();
    Flankfall::Listen<MatchEvent::SoldierStruck, onSoldierStruck>();
    Flankfall::Listen<MatchEvent::SoldierSoulLeft, onSoldierSoulLeft>();
    Flankfall::Listen<MatchEvent::SoldierChangedSides, onSoldierChangedSides>();
    Flankfall::Listen<MatchEvent::SoldierLanded, onSoldierLanded>();
    Flankfall::Listen<MatchEvent::BombExploded, onBombExploded>();
    Flankfall::Listen<MatchEvent::TileTurned, onTileTurned>();
}

}  // namespace Flankfall::MatchEffects
