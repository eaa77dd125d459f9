#pragma once
// One run of the whole game without a window or sound, at a fixed step and seed, on a data folder that
// outlives it (so a second run reads what the first one saved). Touches go through the real input path.

#include "match/FlankfallMaster.h"
#include "persistence/GameSaveData.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace beyond {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;

class GameRun {
public:
    /// `language`: the system language the platform reports (empty: from the environment); `video`: Offscreen
    /// to draw the frames (the text is laid out as it is drawn).
    explicit GameRun(const std::string& dataDir, bool colourMarks = false, const std::string& language = {},
                     ff::VideoMode video = ff::VideoMode::None)
        : m_engine(Flankfall::MakeGameContent()) {
        FlankfallMaster::ResetRunCounters();
        ff::LaunchOptions o = ff::HeadlessLaunch(dataDir, video);
        o.skipLogo = true;
        o.seed = 7;
        o.colourMarks = colourMarks;
        o.language = language;
        const ff::Result<void> started = m_engine.Start(o);
        m_started = started.ok();
        EXPECT_TRUE(m_started) << started.error();
    }
    ~GameRun() {
        if (m_started) {
            const ff::Result<void> finished = m_engine.Finish();  // quits: the store writes its file
            EXPECT_TRUE(finished) << finished.error();
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool started() const { return m_started; }
    ff::World& world() { return m_engine.world(); }
    FlankfallMaster* master() const { return FlankfallMaster::Instance(); }
    ProjectName::GameSaveData* save() const { return ProjectName::GameSaveData::Instance(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_engine.Step();
    }
    /// Steps until `done` holds; false when `maxFrames` pass first.
    bool Until(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            m_engine.Step();
        }
        return done();
    }
    /// A finger down at (x, y) screen pixels for two frames, then lifted.
    void Tap(float x = 270.0f, float y = 480.0f) {
        input().InjectTouch(0, ff::TouchPhase::Began, {x, y});
        Frames(2);
        input().InjectTouch(0, ff::TouchPhase::Ended, {x, y});
        Frames(1);
    }
    /// A finger put down at (x, y) screen pixels, and lifted again there.
    void Press(float x = 270.0f, float y = 760.0f) { input().InjectTouch(0, ff::TouchPhase::Began, {x, y}); }
    void Release(float x = 270.0f, float y = 760.0f) { input().InjectTouch(0, ff::TouchPhase::Ended, {x, y}); }
    /// A finger down low on the screen, dragged `dy` pixels up over 20 frames and lifted: a throw when
    /// Blue's catapult has a rider seated.
    void Drag(float dy = 200.0f) {
        const ff::Vec2 from{270.0f, 760.0f};
        input().InjectTouch(0, ff::TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            input().InjectTouch(0, ff::TouchPhase::Moved, from + ff::Vec2(0.0f, -dy * float(i) / 20.0f));
            Frames(1);
        }
        input().InjectTouch(0, ff::TouchPhase::Ended, from + ff::Vec2(0.0f, -dy));
        Frames(1);
    }
    /// Taps until play has begun.
    bool StartPlay() {
        if (!Until([&] { return master() != nullptr; })) return false;
        for (int i = 0; i < 60 && !master()->IsGamePlaying(); ++i) {
            Tap();
            Frames(12);
        }
        return master()->IsGamePlaying();
    }
    /// Turns every cell of `loser` to the other side, and steps until the result shows.
    bool Conquer(ColorId winner) {
        const ColorId loser = winner == ColorId::Blue ? ColorId::Red : ColorId::Blue;
        for (int x = 0; x < 5; ++x) {
            for (int z = 0; z < 7; ++z) {
                if (master()->GetTileCell()[size_t(x)][size_t(z)].m_colorId == loser)
                    master()->ReverseTileOne(winner, x, z, {1, 0, 0});
            }
        }
        return Until([&] { return master()->GetPlayingMode() == FlankfallMaster::PlayingMode::Result; });
    }
    /// Taps on the result until the next match's master is there.
    bool LeaveResult() {
        const ff::Ref<FlankfallMaster> before(master());
        for (int i = 0; i < 40 && before; ++i) {
            Tap();
            Frames(30);
        }
        return !before && Until([&] { return master() != nullptr; });
    }

private:
    ff::Input& input() { return *m_engine.world().Get<ff::Input>(); }

    ff::Engine m_engine;
    bool m_started = false;
};

}  // namespace beyond
