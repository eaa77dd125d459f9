#pragma once
// What the rules tell the rest of the game: a typed event for each thing that happens in a match (a tile
// turned, the scores changed, the clock ticked, a throw was released, a soldier landed, was hit, died or
// changed sides, an item appeared, exploded or froze a team, the match ended). The rules publish; HUD,
// sound, camera, effects and the colour-blind marks listen. Rules never call a listener by name, so match/
// units/ launch/ items/ include nothing above them.
//
// A publish calls every listener at once, in the order they subscribed, inside the publishing call: the
// frame and the order of what happens stay exactly where the rule makes its call. Listeners sit in a fixed
// table per event type, so a publish allocates nothing. A few events carry a reply field (the effect made,
// the sound started) that a listener fills for the rule to keep.
//
// Listeners subscribe when they are created (the sound controller, the effects bank, the HUD, the camera)
// and leave when they go; a world without one of them simply has nobody hearing that event.

#include "match/BattleDefines.h"
#include "match/FlankfallMaster.h"
#include "platform/core/Assert.h"
#include "platform/math/Types.h"

#include <array>
#include <cstddef>
#include <string>

namespace ff {
class GameObject;
class Transform;
class World;
}  // namespace ff

namespace Flankfall {

class Tile;
class Soldier;
class Catapult;
class Bomberman;

namespace MatchEvent {

// --- the master -------------------------------------------------------------------------------------------
/// A match scene's master starts, and again as its setup begins (the sound controller is made here when the
/// game has one).
struct MatchSetup {
    ff::World& world;
};
/// The board is laid and the opponent chosen: the HUD resets for a new match.
struct MatchPrepared {
    const OpponentsParam& opponent;
};
/// "Touch to start" shows or hides.
struct TouchPrompt {
    bool shown;
};
/// The start touch came: the match begins.
struct MatchStarted {};
/// The match clock moved (and once at setup).
struct ClockTicked {
    float timeLeft;
};
/// The tiles were recounted.
struct ScoresChanged {
    const std::array<int, 2>& tileScore;
};
/// Play stopped: the end was noticed (the frame the result starts).
struct PlayStopped {};
/// The result begins: winner, reason and the final counts.
struct MatchEnded {
    ColorId winner;
    FlankfallMaster::EndReason reason;
    const std::array<int, 2>& tileScore;
};
/// Half a second into the result, as the winners start to dance (the result camera moves).
struct ResultDance {
    ff::World& world;
    ColorId winner;
};

// --- tiles --------------------------------------------------------------------------------------------
/// A tile started to roll over to a colour. `inPlay` is false for the starting tiles.
struct TileTurned {
    Tile& tile;
    ColorId colorId;
    bool inPlay;
};
/// A captured tile let out what it carried (a soldier or an item).
struct ItemAppeared {
    Tile& tile;
    Treasure treasure;
};

// --- launch -------------------------------------------------------------------------------------------
/// A catapult began its throw.
struct ThrowReleased {
    Catapult& catapult;
};
/// A catapult's team froze (a stop clock): the listener may hang an effect on it and hand it back.
struct CatapultFrozen {
    Catapult& catapult;
    ff::GameObject* effect = nullptr;
};

// --- soldiers -----------------------------------------------------------------------------------------
/// A thrown soldier landed on its aimed cell and claimed `tile`.
struct SoldierLanded {
    Soldier& soldier;
    Tile& tile;
};
/// A soldier began to guard its tile: the listener may hang a ring at its feet and hand it back.
struct SoldierGuarding {
    Soldier& soldier;
    ff::GameObject* effect = nullptr;
};
/// A soldier's blow hit `hits` targets from `from`, facing `rotation`, with `power`.
struct SoldierStruck {
    Soldier& soldier;
    ff::Vec3 from;
    ff::Quat rotation;
    int power;
};
/// A soldier died; `byAttacker` when another soldier's blow killed it.
struct SoldierDied {
    Soldier& soldier;
    bool byAttacker;
};
/// The dead soldier's soul leaves, at `at`.
struct SoldierSoulLeft {
    Soldier& soldier;
    ff::Vec3 at;
};
/// A soldier joined `colorId`; `head` is its head bone (may be null).
struct SoldierChangedSides {
    Soldier& soldier;
    ColorId colorId;
    ff::Transform* head;
};

// --- items --------------------------------------------------------------------------------------------
/// A bomb's fuse was lit: the listener may start a looping tick and hand back its serial.
struct BombFuseLit {
    Bomberman& bomb;
    int priority;
    int soundSerial = -1;
};
/// A bomb's fuse went quiet (it blew, or play ended); `soundSerial` is the tick it was handed.
struct BombFuseOut {
    int soundSerial;
};
/// One of a bomb's two blasts (`second` for the later one) at `at`.
struct BombExploded {
    ff::Vec3 at;
    bool second;
    float lifeTime;
    float scale;
};

/// A soldier took a colour: as it was made, or as it changed sides (the colour-blind marks follow it).
struct SoldierTookColour {
    Soldier& soldier;
    ColorId colorId;
};

/// A team was frozen by a stop clock (`frozen`) or let go again: once each way, however many clocks.
struct TeamFrozen {
    ColorId colorId;
    bool frozen;
};

}  // namespace MatchEvent

/// The listeners of one event type: a fixed table, so subscribing and publishing never allocate.
template <class E>
class MatchChannel {
public:
    using Handler = void (*)(void* self, E& event);
    // HUD, sound, effects, camera, colour marks, tips and the phone's motor: room for all with some to spare
    static constexpr size_t CAPACITY = 8;

    /// Adds a listener; the same (self, handler) twice is kept once. False when the table is full, which is a
    /// fault of the code (a listener that would never hear): debug builds stop on it.
    bool Subscribe(void* self, Handler handler) {
        for (size_t i = 0; i < m_count; ++i)
            if (m_listeners[i].self == self && m_listeners[i].handler == handler) return true;
        FF_ASSERT(m_count < CAPACITY, "a match event has more listeners than its table holds");
        if (m_count == CAPACITY) return false;
        m_listeners[m_count++] = {self, handler};
        return true;
    }
    /// Removes every listener of `self`, keeping the others' order.
    void Unsubscribe(const void* self) {
        size_t kept = 0;
        for (size_t i = 0; i < m_count; ++i)
            if (m_listeners[i].self != self) m_listeners[kept++] = m_listeners[i];
        m_count = kept;
    }
    void Publish(E& event) const {
        for (size_t i = 0; i < m_count; ++i) m_listeners[i].handler(m_listeners[i].self, event);
    }
    size_t Count() const { return m_count; }

private:
    struct Listener {
        void* self = nullptr;
        Handler handler = nullptr;
    };
    std::array<Listener, CAPACITY> m_listeners{};
    size_t m_count = 0;
};

/// The one place the rules publish to; the channel of each event type lives for the process.
template <class E>
MatchChannel<E>& MatchEvents() {
    static MatchChannel<E> channel;
    return channel;
}

/// Publishes an event built in place (for events without a reply).
template <class E>
void Publish(E event) {
    MatchEvents<E>().Publish(event);
}

/// Publishes an event whose reply the caller reads back.
template <class E>
void PublishFor(E& event) {
    MatchEvents<E>().Publish(event);
}

/// Subscribes `self`'s member function `Handler` to event E: `Listen<E, &SoundController::OnTileTurned>(this)`.
template <class E, auto Handler, class T>
void Listen(T* self) {
    MatchEvents<E>().Subscribe(self, [](void* s, E& event) { (static_cast<T*>(s)->*Handler)(event); });
}

/// Subscribes a free function to event E, for a listener without state of its own.
template <class E, void (*Handler)(E&)>
void Listen() {
    MatchEvents<E>().Subscribe(nullptr, [](void*, E& event) { Handler(event); });
}

/// Leaves event E.
template <class E>
void StopListening(const void* self) {
    MatchEvents<E>().Unsubscribe(self);
}

}  // namespace Flankfall
