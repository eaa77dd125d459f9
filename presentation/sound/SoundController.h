#pragma once
// The game's sound effects on a fixed pool of 8 voices. A play names its effect, a priority (larger is more
// important) and a pitch and delay or a volume; when every voice is busy it takes over one playing something
// less important, else the oldest of no higher importance, else it is dropped. Each play gets a serial
// number by which it can be stopped or made to loop. One controller lives for the whole process.

#include "framework/SceneSingleton.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace ff {
class AudioClip;
class AudioSource;
class World;
}  // namespace ff

namespace ProjectName {

/// Sound effect ids; each indexes the controller's clip table.
enum class SEID : int32_t {
    GameStart = 0,    ///< the start touch (3; pitch 1)
    GameEnd = 1,      ///< the end of play (3; pitch 1)
    Launch = 2,       ///< a catapult throw (2; pitch 1)
    Item = 3,         ///< a tile releases an item (2; pitch 1)
    ChangeSides = 4,  ///< a soldier changes sides (1; pitch 1)
    BombTimer = 5,    ///< a bomb's countdown, looped and stopped by its serial (3; pitch 1)
    YouLose = 6,      ///< the result when Red won (3; pitch 1; 0.5 s delay)
    ReverseTile = 7,  ///< a tile turn during play (0; volume 0.5)
    Damage = 8,       ///< a fight blow kills a soldier (1; volume 0.4)
    // the game's further effects, on the same voices and priorities: none of them outranks a fuse's tick,
    // and the busy ones (landings, blows, captures) sit at 0 beside the tile's knock
    Boom = 9,         ///< a bomb's first blast (2)
    Freeze = 10,      ///< a stop clock freezes a team (2)
    Thaw = 11,        ///< the frozen team moves again (1)
    CoinAppear = 12,  ///< coins spill from a tile (1)
    CoinTaken = 13,   ///< a soldier picks up a coin (1)
    Landing = 14,     ///< a thrown soldier lands on its cell (0; volume 0.6)
    Blow = 15,        ///< a blow lands without killing (0; volume 0.5)
    Capture = 16,     ///< a tile is captured in play (0; volume 0.45; higher along a run)
    ClockTick = 17,   ///< each of the clock's last five seconds (1)
    TimeUp = 18,      ///< the clock ran out (2)
    COUNT = 19,       ///< number of ids; also "not played yet" in a voice record
};

class SoundController : public ff::Component, public BaseSystem::SceneSingleton<SoundController> {
public:
    static constexpr const char* TEMPLATE_NAME = "SoundController";
    static constexpr int MAX_AUDIO_SOURCE_NUM = 8;

    /// One voice and what it last played. A record keeps its serial and priority after the sound ends; a
    /// finished voice counts as free.
    struct PlayingInfo {
        SEID m_seId = SEID::COUNT;
        int m_priority = 0;
        int m_serialId = 0;  ///< 0 until first used
        ff::Ref<ff::AudioSource> m_audioSource;
        /// The serial of a play still waiting out its delay on this voice (0: none). Such a voice is never
        /// handed to another play.
        int m_pendingSerial = 0;
    };

    /// One clip per SEID, in SEID order (the template fills it with the game's synthesised clips).
    std::vector<std::shared_ptr<const ff::AudioClip>> m_audioClips;

    /// Makes the controller from the "SoundController" template when there is none; returns it (null only
    /// when the template is missing). Idempotent.
    static SoundController* Create(ff::World& world);

    /// PlayCore at volume 1. Returns the play's serial (1, 2, 3 ...) or -1 when no voice was given.
    int Play(SEID _seid, int _priority, float _pitch, float _delay);
    /// PlayCore at pitch 1 with no delay.
    int PlayWithVolume(SEID _seid, int _priority, float _volume);
    /// Takes a voice (a free one, else a less important one, else the oldest of no higher importance; never
    /// one waiting out a delay), sets clip, priority, pitch and volume, loop off, and starts it now or after
    /// `_delay` seconds of game time. Returns the new serial, or -1 (nothing changed) when no voice was given
    /// or the id has no clip.
    int PlayCore(SEID _seid, int _priority, float _pitch, float _delay, float _volume);
    /// Stops the play with this serial if it is still sounding; otherwise nothing.
    void StopSeById(int targetId);
    /// Switches looping of the play with this serial if it is still sounding; otherwise nothing.
    void SetSeLoopFlag(int targetId, bool isLoop);
    /// Stops every sounding voice and cancels every delayed start.
    void StopAll();

    /// The voices (tests and tools).
    const std::array<std::shared_ptr<PlayingInfo>, MAX_AUDIO_SOURCE_NUM>& playingInfo() const { return m_playingInfo; }
    /// Whether a voice is sounding now.
    static bool IsSounding(const PlayingInfo& info);

    ~SoundController() override;
    /// Registers as the instance and keeps the object across scene loads.
    void Awake() override;

private:
    ff::Routine CoPlaySeWithDelay(std::shared_ptr<PlayingInfo> _info, float _delay);
    void ensureVoices();

    std::array<std::shared_ptr<PlayingInfo>, MAX_AUDIO_SOURCE_NUM> m_playingInfo;
    int m_nowBufferId = 0;
    int m_playedCount = 0;
};

/// Registers the "SoundController" resource template.
void RegisterSoundControllerTemplate(ff::World& world);

}  // namespace ProjectName
