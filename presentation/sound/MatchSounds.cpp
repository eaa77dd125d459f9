#include "presentation/sound/MatchSounds.h"

#include "match/MatchEvents.h"
#include "presentation/sound/SoundController.h"

namespace Flankfall::MatchSounds {

namespace {

using ProjectName::SEID;
using ProjectName::SoundController;

void play(SEID id, int priority, float delay = 0.0f) {
    if (SoundController* sound = SoundController::Instance()) sound->Play(id, priority, 1.0f, delay);
}

void playWithVolume(SEID id, int priority, float volume) {
    if (SoundController* sound = SoundController::Instance()) sound->PlayWithVolume(id, priority, volume);
}

// the flip is heard only in play: the starting tiles turn silently
void onTileTurned(MatchEvent::TileTurned& e) {
    if (e.inPlay) playWithVolume(SEID::ReverseTile, 0, 0.5f);
}
void onItemAppeared(MatchEvent::ItemAppeared&) { play(SEID::Item, 2); }
void onThrowReleased(MatchEvent::ThrowReleased&) { play(SEID::Launch, 2); }
void onSoldierDied(MatchEvent::SoldierDied& e) {
    if (e.byAttacker) playWithVolume(SEID::Damage, 1, 0.4f);
}
void onSoldierChangedSides(MatchEvent::SoldierChangedSides&) { play(SEID::ChangeSides, 1); }
void onBombFuseLit(MatchEvent::BombFuseLit& e) {
    SoundController* sound = SoundController::Instance();
    if (!sound) return;
    e.soundSerial = sound->Play(SEID::BombTimer, e.priority, 1.0f, 0.0f);
    if (e.soundSerial >= 0) sound->SetSeLoopFlag(e.soundSerial, true);
}
void onBombFuseOut(MatchEvent::BombFuseOut& e) {
    if (SoundController* sound = SoundController::Instance()) sound->StopSeById(e.soundSerial);
}
// the master asks for the sound controller at setup: made once, it lives across matches
void onMatchSetup(MatchEvent::MatchSetup& e) { SoundController::Create(e.world); }
void onMatchStarted(MatchEvent::MatchStarted&) { play(SEID::GameStart, 3); }
void onPlayStopped(MatchEvent::PlayStopped&) { play(SEID::GameEnd, 3); }
void onResultDance(MatchEvent::ResultDance& e) {
    if (e.winner == ColorId::Red) play(SEID::YouLose, 3, 0.5f);
}

}  // namespace

void Listen() {
    Flankfall::Listen<MatchEvent::MatchSetup, onMatchSetup>();
    Flankfall::Listen<MatchEvent::TileTurned, onTileTurned>();
    Flankfall::Listen<MatchEvent::ItemAppeared, onItemAppeared>();
    Flankfall::Listen<MatchEvent::ThrowReleased, onThrowReleased>();
    Flankfall::Listen<MatchEvent::SoldierDied, onSoldierDied>();
    Flankfall::Listen<MatchEvent::SoldierChangedSides, onSoldierChangedSides>();
    Flankfall::Listen<MatchEvent::BombFuseLit, onBombFuseLit>();
    Flankfall::Listen<MatchEvent::BombFuseOut, onBombFuseOut>();
    Flankfall::Listen<MatchEvent::MatchStarted, onMatchStarted>();
    Flankfall::Listen<MatchEvent::PlayStopped, onPlayStopped>();
    Flankfall::Listen<MatchEvent::ResultDance, onResultDance>();
}

}  // namespace Flankfall::MatchSounds
