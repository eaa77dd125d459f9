#include "presentation/sound/MatchSounds.h"

#include "match/MatchEvents.h"
#include "platform/scene/World.h"
#include "presentation/sound/DeviceVibration.h"
#include "presentation/sound/MusicPlayer.h"
#include "presentation/sound/SoundController.h"
#include "units/Soldier.h"

#include <cmath>

namespace Flankfall::MatchSounds {

namespace {

using KettleLib::DeviceVibration;
using ProjectName::SEID;
using ProjectName::SoundController;

void play(SEID id, int priority, float delay = 0.0f) {
    if (SoundController* sound = SoundController::Instance()) sound->Play(id, priority, 1.0f, delay);
}

void playWithVolume(SEID id, int priority, float volume) {
    if (SoundController* sound = SoundController::Instance()) sound->PlayWithVolume(id, priority, volume);
}

// A short buzz through the motor (which keeps to the player's vibration setting and does nothing without a
// vibrator).
void buzz(ff::World& world, DeviceVibration::VibType type) {
    DeviceVibration::VibrateAndroid(world, DeviceVibration::MillisecondsFor(type));
}
void buzz(DeviceVibration::VibType type) {
    if (SoundController* sound = SoundController::Instance()) buzz(sound->world(), type);
}

// What the listeners remember between events: the last seconds already ticked, the run of captures, whether
// the blow in hand killed.
struct Heard {
    float timeLeft = 0.0f;
    bool inPlay = false;
    double lastCapture = -1.0;
    int captureRun = 0;
    bool blowKilled = false;
};
Heard g_heard;

constexpr int LAST_SECONDS = 5;
// captures closer together than this are one run (a flanked run turns a tile every 0.2 s)
constexpr double RUN_GAP = 0.35;
constexpr int RUN_TOP = 7;  // the ding climbs a whole tone a tile, up to this many steps

// the flip is heard only in play: the starting tiles turn silently; a capture by a team dings on top
void onTileTurned(MatchEvent::TileTurned& e) {
    if (!e.inPlay) return;
    playWithVolume(SEID::ReverseTile, 0, 0.5f);
    if (e.colorId == ColorId::Neutral) return;  // a blast's turn is no one's capture
    SoundController* sound = SoundController::Instance();
    if (!sound) return;
    const double now = sound->time().time();
    g_heard.captureRun = g_heard.lastCapture >= 0.0 && now - g_heard.lastCapture < RUN_GAP
                             ? std::min(g_heard.captureRun + 1, RUN_TOP)
                             : 0;
    g_heard.lastCapture = now;
    sound->PlayCore(SEID::Capture, 0, std::pow(2.0f, float(g_heard.captureRun) * 2.0f / 12.0f), 0.0f, 0.45f);
}
void onItemAppeared(MatchEvent::ItemAppeared& e) {
    play(SEID::Item, 2);
    if (e.treasure == Treasure::Coin) play(SEID::CoinAppear, 1);
}
void onThrowReleased(MatchEvent::ThrowReleased&) {
    play(SEID::Launch, 2);
}
void onSoldierLanded(MatchEvent::SoldierLanded& e) {
    playWithVolume(SEID::Landing, 0, 0.6f);
    if (e.soldier.GetColorId() == ColorId::Blue) buzz(e.soldier.world(), DeviceVibration::VibType::Small);
}
void onSoldierDied(MatchEvent::SoldierDied& e) {
    if (!e.byAttacker) return;
    playWithVolume(SEID::Damage, 1, 0.4f);
    g_heard.blowKilled = true;  // the blow that killed is announced after its victims: it has its thud
}
// a blow that killed is heard as the thud alone; one that only hurt gets the slap
void onSoldierStruck(MatchEvent::SoldierStruck&) {
    if (!g_heard.blowKilled) playWithVolume(SEID::Blow, 0, 0.5f);
    g_heard.blowKilled = false;
}
// only a coin turns a coat: the swoop, and the coin's ka-ching
void onSoldierChangedSides(MatchEvent::SoldierChangedSides&) {
    play(SEID::ChangeSides, 1);
    play(SEID::CoinTaken, 1);
}
void onBombFuseLit(MatchEvent::BombFuseLit& e) {
    SoundController* sound = SoundController::Instance();
    if (!sound) return;
    e.soundSerial = sound->Play(SEID::BombTimer, e.priority, 1.0f, 0.0f);
    if (e.soundSerial >= 0) sound->SetSeLoopFlag(e.soundSerial, true);
}
void onBombFuseOut(MatchEvent::BombFuseOut& e) {
    if (SoundController* sound = SoundController::Instance()) sound->StopSeById(e.soundSerial);
}
// the two blasts are one explosion to the ear and the hand
void onBombExploded(MatchEvent::BombExploded& e) {
    if (e.second) return;
    play(SEID::Boom, 2);
    buzz(DeviceVibration::VibType::Middle);
}
void onTeamFrozen(MatchEvent::TeamFrozen& e) {
    play(e.frozen ? SEID::Freeze : SEID::Thaw, e.frozen ? 2 : 1);
}
// the master asks for the sound controller at setup: made once, it lives across matches
void onMatchSetup(MatchEvent::MatchSetup& e) {
    SoundController::Create(e.world);
}
// the board is laid: the theme and the sea play (on from the last match, or from the top), at full level
void onMatchPrepared(MatchEvent::MatchPrepared&) {
    g_heard = Heard{};
    if (MusicPlayer* music = MusicPlayer::Instance()) music->Begin();
}
void onMatchStarted(MatchEvent::MatchStarted&) {
    play(SEID::GameStart, 3);
    g_heard.inPlay = true;
    g_heard.timeLeft = 1e9f;
}
// each of the last seconds ticks as the clock passes it; the last one a little higher
void onClockTicked(MatchEvent::ClockTicked& e) {
    if (!g_heard.inPlay) return;
    const float before = g_heard.timeLeft;
    g_heard.timeLeft = e.timeLeft;
    for (int s = LAST_SECONDS; s >= 1; --s) {
        if (before > float(s) && e.timeLeft <= float(s)) {
            if (SoundController* sound = SoundController::Instance()) {
                sound->Play(SEID::ClockTick, 1, s == 1 ? 1.25f : 1.0f, 0.0f);
            }
            break;
        }
    }
}
void onPlayStopped(MatchEvent::PlayStopped&) {
    g_heard.inPlay = false;
    play(SEID::GameEnd, 3);
}
void onMatchEnded(MatchEvent::MatchEnded& e) {
    if (e.reason == FlankfallMaster::EndReason::TimeUp) play(SEID::TimeUp, 2);
    if (MusicPlayer* music = MusicPlayer::Instance()) music->SetUnderResult(true);
    buzz(DeviceVibration::VibType::Middle);
}
void onResultDance(MatchEvent::ResultDance& e) {
    if (e.winner == ColorId::Red) play(SEID::YouLose, 3, 0.5f);
}

}  // namespace

void Listen() {
    Flankfall::Listen<MatchEvent::MatchSetup, onMatchSetup>();
    Flankfall::Listen<MatchEvent::MatchPrepared, onMatchPrepared>();
    Flankfall::Listen<MatchEvent::TileTurned, onTileTurned>();
    Flankfall::Listen<MatchEvent::ItemAppeared, onItemAppeared>();
    Flankfall::Listen<MatchEvent::ThrowReleased, onThrowReleased>();
    Flankfall::Listen<MatchEvent::SoldierLanded, onSoldierLanded>();
    Flankfall::Listen<MatchEvent::SoldierDied, onSoldierDied>();
    Flankfall::Listen<MatchEvent::SoldierStruck, onSoldierStruck>();
    Flankfall::Listen<MatchEvent::SoldierChangedSides, onSoldierChangedSides>();
    Flankfall::Listen<MatchEvent::BombFuseLit, onBombFuseLit>();
    Flankfall::Listen<MatchEvent::BombFuseOut, onBombFuseOut>();
    Flankfall::Listen<MatchEvent::BombExploded, onBombExploded>();
    Flankfall::Listen<MatchEvent::TeamFrozen, onTeamFrozen>();
    Flankfall::Listen<MatchEvent::MatchStarted, onMatchStarted>();
    Flankfall::Listen<MatchEvent::ClockTicked, onClockTicked>();
    Flankfall::Listen<MatchEvent::PlayStopped, onPlayStopped>();
    Flankfall::Listen<MatchEvent::MatchEnded, onMatchEnded>();
    Flankfall::Listen<MatchEvent::ResultDance, onResultDance>();
}

}  // namespace Flankfall::MatchSounds
