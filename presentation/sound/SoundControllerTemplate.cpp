// The "SoundController" resource template: the controller with the game's synthesised clips, in SEID order,
// and beside it the music player (theme, sea and wind, the buttons' click) on voices of its own. The clips
// are made once per process and shared by every copy.
#include "presentation/sound/GameSounds.h"
#include "presentation/sound/MatchSounds.h"
#include "presentation/sound/MusicPlayer.h"
#include "presentation/sound/SoundController.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"

namespace ProjectName {

namespace {

const std::vector<std::shared_ptr<const ff::AudioClip>>& gameClips() {
    using Flankfall::GameSounds;
    static const std::vector<std::shared_ptr<const ff::AudioClip>> clips = {
        GameSounds::StartJingle(),   // GameStart
        GameSounds::EndJingle(),     // GameEnd
        GameSounds::Whoosh(),        // Launch
        GameSounds::ItemPop(),       // Item
        GameSounds::SideSwap(),      // ChangeSides
        GameSounds::Tick(),          // BombTimer
        GameSounds::DefeatJingle(),  // YouLose
        GameSounds::Clack(),         // ReverseTile
        GameSounds::Thud(),          // Damage
        GameSounds::Boom(),          // Boom
        GameSounds::Freeze(),        // Freeze
        GameSounds::Thaw(),          // Thaw
        GameSounds::CoinAppear(),    // CoinAppear
        GameSounds::CoinTaken(),     // CoinTaken
        GameSounds::Landing(),       // Landing
        GameSounds::Smack(),         // Blow
        GameSounds::Capture(),       // Capture
        GameSounds::ClockTick(),     // ClockTick
        GameSounds::TimeUp(),        // TimeUp
    };
    return clips;
}

}  // namespace

void RegisterSoundControllerTemplate(ff::World& world) {
    // from here on the match is heard (and its master makes the sound controller at setup)
    Flankfall::MatchSounds::Listen();
    world.RegisterTemplate(SoundController::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        ff::GameObject& object = w.CreateObject(SoundController::TEMPLATE_NAME);
        SoundController& controller = object.AddComponent<SoundController>();
        controller.m_audioClips = gameClips();
        Flankfall::MusicPlayer::AddTo(w, object);
        return &object;
    });
}

}  // namespace ProjectName
