// What a player hears, on the loopback device: a whole match, Blue played by the built-in player and Red by the
// computer, then a match of items (a bomb, a stop clock and coins let out by Blue's tiles through their own
// release) played out to time up. Each
// event of the table is followed, within its delay, by its sound starting on a voice of the sound controller
// (or by the phone's buzz); the match must show every event the table requires. Over the beds: the theme and
// the sea play from the start, sink under the result, and keep voices of their own.
#include "tests/items/ItemWorld.h"
#include "tests/launch/ThrowWorld.h"

#include "launch/AutoPlayer.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/audio/AudioSource.h"
#include "platform/random/RandomStreams.h"
#include "platform/scene/World.h"
#include "platform/services/Vibration.h"
#include "presentation/sound/MusicPlayer.h"
#include "presentation/sound/SoundController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using fftest::ThrowWorld;
using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::MusicPlayer;
using Flankfall::Treasure;
using ProjectName::SEID;
using ProjectName::SoundController;
namespace Ev = Flankfall::MatchEvent;

// one line of the table: the event (as the listener filters it), what must follow and how soon
enum Row : size_t {
    Throw,
    Landing,
    BlueLandingBuzz,
    TileTurn,
    Capture,
    Blow,
    BlowKills,
    KillNoSlap,
    ItemOut,
    CoinsOut,
    CoatTurned,
    CoinTaken,
    FuseLit,
    Boom,
    BlastBuzz,
    Freeze,
    Thaw,
    Start,
    LastSeconds,
    PlayEnd,
    TimeUp,
    ResultBuzz,
    Lost,
    ROWS
};

struct Line {
    Line(const char* e, SEID s, float w, bool r) : event(e), sound(s), within(w), required(r) {}
    const char* event;
    SEID sound;  // COUNT: the phone's buzz instead
    float within;
    bool required;
    int seen = 0, heard = 0;
    std::string firstMiss;
};

std::vector<Line> Table() {
    return {
        {"ThrowReleased", SEID::Launch, 0.05f, true},
        {"SoldierLanded", SEID::Landing, 0.05f, true},
        {"SoldierLanded (Blue)", SEID::COUNT, 0.05f, true},
        {"TileTurned (in play)", SEID::ReverseTile, 0.05f, true},
        {"TileTurned (in play, to a team)", SEID::Capture, 0.05f, true},
        {"SoldierStruck (no one killed)", SEID::Blow, 0.05f, true},
        {"SoldierDied (by a blow)", SEID::Damage, 0.05f, false},
        // a blow that kills is heard as the thud alone: "heard" counts the blows with no slap
        {"SoldierStruck (killing): no slap", SEID::Blow, 0.0f, false},
        {"ItemAppeared", SEID::Item, 0.05f, true},
        {"ItemAppeared (coins)", SEID::CoinAppear, 0.05f, true},
        {"SoldierChangedSides", SEID::ChangeSides, 0.05f, true},
        {"SoldierChangedSides (a coin taken)", SEID::CoinTaken, 0.05f, true},
        {"BombFuseLit", SEID::BombTimer, 0.05f, true},
        {"BombExploded (first blast)", SEID::Boom, 0.05f, true},
        {"BombExploded (first blast)", SEID::COUNT, 0.05f, true},
        {"TeamFrozen (frozen)", SEID::Freeze, 0.05f, true},
        {"TeamFrozen (let go)", SEID::Thaw, 0.05f, true},
        {"MatchStarted", SEID::GameStart, 0.05f, true},
        {"ClockTicked (past 5, 4, 3, 2, 1 s)", SEID::ClockTick, 0.05f, true},
        {"PlayStopped", SEID::GameEnd, 0.05f, true},
        {"MatchEnded (time up)", SEID::TimeUp, 0.05f, true},
        {"MatchEnded", SEID::COUNT, 0.05f, true},
        {"ResultDance (Red won)", SEID::YouLose, 0.6f, false},
    };
}

class SoundWatch {
public:
    std::vector<Line>& lines;

    SoundWatch(std::vector<Line>& table, ff::Vibration& vibration) : lines(table), m_vibration(vibration) {
        listen<Ev::ThrowReleased>([](SoundWatch& w, Ev::ThrowReleased&) { w.saw(Throw); });
        listen<Ev::SoldierLanded>([](SoundWatch& w, Ev::SoldierLanded& e) {
            w.saw(Landing);
            if (e.soldier.GetColorId() == ColorId::Blue) w.saw(BlueLandingBuzz);
        });
        listen<Ev::TileTurned>([](SoundWatch& w, Ev::TileTurned& e) {
            if (!e.inPlay) return;
            w.saw(TileTurn);
            if (e.colorId != ColorId::Neutral) w.saw(Capture);
        });
        listen<Ev::SoldierDied>([](SoundWatch& w, Ev::SoldierDied& e) {
            if (!e.byAttacker) return;
            w.saw(BlowKills);
            if (!w.m_killedInBlow) w.m_serialAtKill = latestSerial();
            w.m_killedInBlow = true;
        });
        listen<Ev::SoldierStruck>([](SoundWatch& w, Ev::SoldierStruck&) {
            if (!w.m_killedInBlow) {
                w.saw(Blow);
            } else {
                // nothing played since the kill in this same blow may be the slap
                ++w.lines[KillNoSlap].seen;
                if (!w.startedSince(SEID::Blow, w.m_serialAtKill)) ++w.lines[KillNoSlap].heard;
            }
            w.m_killedInBlow = false;
        });
        listen<Ev::ItemAppeared>([](SoundWatch& w, Ev::ItemAppeared& e) {
            w.saw(ItemOut);
            if (e.treasure == Treasure::Coin) w.saw(CoinsOut);
        });
        listen<Ev::SoldierChangedSides>([](SoundWatch& w, Ev::SoldierChangedSides&) {
            w.saw(CoatTurned);
            w.saw(CoinTaken);
        });
        listen<Ev::BombFuseLit>([](SoundWatch& w, Ev::BombFuseLit&) { w.saw(FuseLit); });
        listen<Ev::BombExploded>([](SoundWatch& w, Ev::BombExploded& e) {
            if (e.second) return;
            w.saw(Boom);
            w.saw(BlastBuzz);
        });
        listen<Ev::TeamFrozen>([](SoundWatch& w, Ev::TeamFrozen& e) { w.saw(e.frozen ? Freeze : Thaw); });
        listen<Ev::MatchStarted>([](SoundWatch& w, Ev::MatchStarted&) {
            w.saw(Start);
            w.m_clock = 1e9f;
        });
        listen<Ev::ClockTicked>([](SoundWatch& w, Ev::ClockTicked& e) {
            for (int s = 5; s >= 1; --s) {
                if (w.m_clock > float(s) && e.timeLeft <= float(s)) w.saw(LastSeconds);
            }
            w.m_clock = e.timeLeft;
        });
        listen<Ev::PlayStopped>([](SoundWatch& w, Ev::PlayStopped&) { w.saw(PlayEnd); });
        listen<Ev::MatchEnded>([](SoundWatch& w, Ev::MatchEnded& e) {
            if (e.reason == FlankfallMaster::EndReason::TimeUp) w.saw(TimeUp);
            w.saw(ResultBuzz);
        });
        listen<Ev::ResultDance>([](SoundWatch& w, Ev::ResultDance& e) {
            if (e.winner == ColorId::Red) w.saw(Lost);
        });
    }
    ~SoundWatch() { m_leave(); }
    SoundWatch(const SoundWatch&) = delete;
    SoundWatch& operator=(const SoundWatch&) = delete;

    /// Before each frame: what has been played and buzzed so far.
    void BeforeFrame() {
        m_serialFloor = latestSerial();
        m_buzzFloor = m_vibration.vibrationsAccepted();
    }
    /// After each frame: settles what has been heard and what waited too long.
    void AfterFrame() {
        ++m_frame;
        settle();
    }
    bool Waiting() const { return !m_pending.empty(); }
    bool Subscribed() const { return m_subscribed; }

private:
    struct Pending {
        size_t row;
        int serialFloor;
        uint64_t buzzFloor;
        int deadline;
        int frame;
    };

    template <class E>
    void listen(void (*handler)(SoundWatch&, E&)) {
        // one handler per event type: it is kept in a static so the channel's plain function can reach it
        static void (*s_handler)(SoundWatch&, E&) = nullptr;
        s_handler = handler;
        m_subscribed &= Flankfall::MatchEvents<E>().Subscribe(
            this, [](void* self, E& e) { s_handler(*static_cast<SoundWatch*>(self), e); });
        auto previous = m_leave;
        m_leave = [this, previous] {
            Flankfall::StopListening<E>(this);
            previous();
        };
    }

    static int latestSerial() {
        int latest = 0;
        if (const SoundController* sound = SoundController::Instance()) {
            for (const auto& info : sound->playingInfo()) latest = std::max(latest, info ? info->m_serialId : 0);
        }
        return latest;
    }

    void saw(size_t row) {
        ++lines[row].seen;
        const int frames = std::max(1, int(lines[row].within * 60.0f + 0.5f));
        m_pending.push_back({row, m_serialFloor, m_buzzFloor, m_frame + frames, m_frame});
        settle();  // most answers come inside the very publish that told us
    }

    /// A play of `id` started after the play numbered `floor` is sounding.
    static bool startedSince(SEID id, int floor) {
        const SoundController* sound = SoundController::Instance();
        if (!sound) return false;
        for (const auto& info : sound->playingInfo()) {
            if (info && info->m_seId == id && info->m_serialId > floor && SoundController::IsSounding(*info))
                return true;
        }
        return false;
    }

    bool answered(const Pending& p) const {
        const Line& line = lines[p.row];
        if (line.sound == SEID::COUNT) return m_vibration.vibrationsAccepted() > p.buzzFloor;
        return startedSince(line.sound, p.serialFloor);
    }

    void settle() {
        std::erase_if(m_pending, [&](const Pending& p) {
            if (answered(p)) {
                ++lines[p.row].heard;
                return true;
            }
            if (m_frame < p.deadline) return false;
            if (lines[p.row].firstMiss.empty()) lines[p.row].firstMiss = "frame " + std::to_string(p.frame);
            return true;
        });
    }

    ff::Vibration& m_vibration;
    std::function<void()> m_leave = [] {};
    bool m_subscribed = true;
    std::vector<Pending> m_pending;
    int m_frame = 0;
    int m_serialFloor = 0;
    uint64_t m_buzzFloor = 0;
    bool m_killedInBlow = false;
    int m_serialAtKill = 0;
    float m_clock = 1e9f;
};

/// A match world of either kind with the watch on it: each frame is settled against the table.
template <class W>
struct SoundMatch {
    W w;
    ff::Vibration vibration;
    SoundWatch watch;

    explicit SoundMatch(std::vector<Line>& table) : watch(table, vibration) {
        if (!w.world.template Get<ff::Vibration>()) w.world.template Provide<ff::Vibration>(&vibration);
    }
    void Frame() {
        watch.BeforeFrame();
        w.world.Frame();
        watch.AfterFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Settle() {
        for (int i = 0; i < 60 && watch.Waiting(); ++i) Frame();
    }

    /// The tile at (x, z), which must be `team`'s, lets out `want` through its own release: the tiles'
    /// random stream is drawn on until its next draws pick that item from the team's table.
    void Release(ColorId team, Treasure want, int x, int z) {
        const auto& cell = w.master->GetTileCell()[size_t(x)][size_t(z)];
        ASSERT_EQ(cell.m_colorId, team);
        ASSERT_TRUE(cell.m_tile);
        ff::Random& stream = w.world.random(ff::Stream::Tiles);
        // Blue's table is bomb, stop clock, coins; Red's bomb, coins
        const int size = team == ColorId::Blue ? 3 : 2;
        const int index = want == Treasure::Bomb ? 0 : want == Treasure::StopTimer ? 1 : size - 1;
        for (int i = 0; i < 100000; ++i) {
            ff::Random probe = stream;
            if (probe.Range(0, 100) > 93 && probe.Range(0, 100) % size == index) break;
            stream.Range(0, 100);
        }
        cell.m_tile->StartRoutine(cell.m_tile->CoPopupNewSoldier(team, 0.0f, {1, 0, 0}));
    }
};

/// Prints the table and holds each line to it: every required event seen, every event seen answered.
void Judge(const std::vector<Line>& table) {
    std::printf("  %-36s %-12s %6s %6s\n", "event", "sound", "seen", "heard");
    for (const Line& line : table) {
        std::printf("  %-36s %-12s %6d %6d\n", line.event,
                    line.sound == SEID::COUNT ? "buzz" : std::to_string(int(line.sound)).c_str(), line.seen,
                    line.heard);
        SCOPED_TRACE(line.event);
        if (line.required) {
            EXPECT_GT(line.seen, 0) << "the scripted matches never showed this event";
        }
        EXPECT_EQ(line.heard, line.seen) << "first unanswered at " << line.firstMiss;
    }
}

TEST(MatchSounds, EveryEventOfTheTableIsFollowedByItsSoundWithinItsDelay) {
    std::vector<Line> table = Table();
    {
        // a whole match: Blue played by the built-in player through the real input path (its tap starts the
        // match), Red by the computer, to whatever end it comes
        SoundMatch<ThrowWorld> m(table);
        ThrowWorld& w = m.w;
        ASSERT_NE(w.master, nullptr);
        ASSERT_TRUE(m.watch.Subscribed()) << "an event's listener table is full";
        Flankfall::AutoPlayer::SetSkillOverride(0.7f);
        w.master->gameObject().AddComponent<Flankfall::AutoPlayer>();
        Flankfall::AutoPlayer::SetSkillOverride(std::nullopt);
        for (int i = 0; i < 900 && !w.master->IsGamePlaying(); ++i) m.Frame();
        ASSERT_TRUE(w.master->IsGamePlaying());
        MusicPlayer* music = MusicPlayer::Instance();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->music() && music->music()->isPlaying()) << "no theme under the match";
        ASSERT_TRUE(music->ambience() && music->ambience()->isPlaying()) << "no sea under the match";
        for (int f = 0; f < 70 * 60 && w.master->GetPlayingMode() != FlankfallMaster::PlayingMode::Result; ++f)
            m.Frame();
        ASSERT_EQ(w.master->GetPlayingMode(), FlankfallMaster::PlayingMode::Result) << "the match did not end";
        m.Frames(90);  // the result's delayed sounds, and the theme sinking
        m.Settle();
        // the beds: still sounding on their own voices, the theme down under the result
        EXPECT_TRUE(music->music()->isPlaying());
        EXPECT_TRUE(music->ambience()->isPlaying());
        EXPECT_NEAR(music->music()->volume(), MusicPlayer::MUSIC_VOLUME * MusicPlayer::UNDER_RESULT, 1e-4f);
        for (const auto& info : SoundController::Instance()->playingInfo()) {
            EXPECT_NE(info->m_audioSource.get(), music->music());
            EXPECT_NE(info->m_audioSource.get(), music->ambience());
        }
    }
    {
        // the items and the clock's end: a match with no catapults and no opponent, its board set, a few
        // soldiers put down, and a bomb, a stop clock and coins let out by Blue's tiles, played to time up
        SoundMatch<fftest::ItemWorld> m(table);
        fftest::ItemWorld& w = m.w;
        ASSERT_TRUE(m.watch.Subscribed());
        m.Frames(1);
        w.SetBoard({"BBBBB", "BBBBB", "NNNNN", "NNBNN", "NNNNN", "RRRRR", "RRRRR"});
        m.Frames(40);
        // Red has more soldiers than the coins can turn, so it keeps some to the end
        w.AddSoldier(ColorId::Red, {0, 0, -1});  // beside the coins
        for (float x : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) w.AddSoldier(ColorId::Red, {x, 0, 6});
        w.AddSoldier(ColorId::Blue, {-4, 0, -6});
        w.AddSoldier(ColorId::Blue, {4, 0, -6});
        m.Frames(30);
        m.Release(ColorId::Blue, Treasure::Coin, 2, 1);
        m.Frames(30);
        m.Release(ColorId::Blue, Treasure::Bomb, 2, 3);
        m.Frames(30);
        m.Release(ColorId::Blue, Treasure::StopTimer, 0, 0);
        for (int f = 0; f < 70 * 60 && w.master->GetPlayingMode() != FlankfallMaster::PlayingMode::Result; ++f)
            m.Frame();
        EXPECT_EQ(w.master->endReason(), FlankfallMaster::EndReason::TimeUp)
            << "meant to play out the clock; " << w.master->timeLeft() << " s were left, end "
            << int(w.master->endReason());
        m.Frames(60);
        m.Settle();
    }
    Judge(table);
}

}  // namespace
