// Frame routine semantics: when steps run, what waits mean, and how routines end.
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

// An empty component gives the routines an owner. Its object can be destroyed or deactivated to
// show what that does to the routines started on it.
struct Host : Component {};

// The fixed step makes every frame last 1/60 s, so frame numbers can be compared exactly. Each log
// entry reads "what@frame", so comparing the log checks the order of the steps and their frames at
// once.
struct RoutineFixture : ::testing::Test {
    World world;
    Host* host = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        world.time().SetFixedStep(true);
        host = &world.CreateObject("host").AddComponent<Host>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame();
    }
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(world.time().frameCount())); }
};

// A count of n gives n waits and n + 1 runs: Steps(2) started in frame 1 logs step0@1, step1@2 and
// done@3. With a count of 0 there is no wait, so it finishes inside StartRoutine.
Routine Steps(RoutineFixture& f, int count) {
    for (int i = 0; i < count; ++i) {
        f.Mark("step" + std::to_string(i));
        co_await NextFrame{};
    }
    f.Mark("done");
}

TEST_F(RoutineFixture, FirstStepRunsInsideStartThenOncePerFrame) {
    Step();  // frame 1
    RoutineHandle h = host->StartRoutine(Steps(*this, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"step0@1"}));
    EXPECT_TRUE(h.IsRunning());
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"step0@1", "step1@2", "done@3"}));
    EXPECT_FALSE(h.IsRunning());
}

// At a fixed 1/60 s step a wait of t seconds resumes in the first frame whose game time reaches it;
// a wait of 0 still gives up the rest of the frame.
TEST_F(RoutineFixture, SecondsWaitTable) {
    // A wait is measured in whole steps from frame 1: 0.5 s is 30 steps, which gives frame 31, and
    // 0.001 s still costs one full step, which gives frame 2.
    struct Case {
        float seconds;
        int resumeFrame;  // started in frame 1
    } cases[] = {{0.0f, 2}, {0.001f, 2}, {1.0f / 60.0f, 2}, {0.5f, 31}, {1.0f, 61}};
    for (const Case& c : cases) {
        World w;
        w.time().SetFixedStep(true);
        Host& h = w.CreateObject("h").AddComponent<Host>();
        w.Frame();
        uint64_t resumed = 0;
        // The lambda takes its data as parameters and captures nothing. Parameters live in the
        // coroutine's own frame, but captures would live in this temporary closure, which is gone
        // at the end of the statement while the routine still waits.
        h.StartRoutine([](World& world, float s, uint64_t& out) -> Routine {
            co_await Seconds{s};
            out = world.time().frameCount();
        }(w, c.seconds, resumed));
        // The cap of 80 frames lies above the longest wait, which ends in frame 61. A routine that
        // never resumes leaves 0 here and fails the check instead of hanging the test.
        for (int i = 0; i < 80 && resumed == 0; ++i) w.Frame();
        EXPECT_EQ(resumed, uint64_t(c.resumeFrame)) << "wait of " << c.seconds << " s";
    }
}

TEST_F(RoutineFixture, ScaledWaitFollowsTimeScaleButRealWaitDoesNot) {
    // At half speed a frame adds only 1/120 s of game time, so 0.5 s takes 60 frames and ends in
    // frame 61. The real wait takes 30 frames and ends in frame 31.
    world.time().SetTimeScale(0.5f);
    Step();
    uint64_t scaled = 0, real = 0;
    host->StartRoutine([](World& w, uint64_t& out) -> Routine {
        co_await Seconds{0.5f};
        out = w.time().frameCount();
    }(world, scaled));
    host->StartRoutine([](World& w, uint64_t& out) -> Routine {
        co_await RealSeconds{0.5f};
        out = w.time().frameCount();
    }(world, real));
    Step(80);
    EXPECT_EQ(real, 31u);
    EXPECT_EQ(scaled, 61u);
}

TEST_F(RoutineFixture, RoutineThatStopsItselfEndsAtItsNextWait) {
    Step();
    RoutineHandle self;
    // The handle comes in by reference because it is assigned only when StartRoutine returns. The
    // first NextFrame puts the stop after that assignment; without it the routine would stop an
    // empty handle.
    self = host->StartRoutine([](RoutineFixture& f, RoutineHandle& me) -> Routine {
        co_await NextFrame{};
        f.host->StopRoutine(me);
        f.Mark("after-stop");  // still runs: the routine ends at its next wait
        co_await NextFrame{};
        f.Mark("never");
    }(*this, self));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after-stop@2"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, OwnerDestroyedMidWaitNeverResumes) {
    Step();
    // Its destructor shows that the locals of a routine dropped in the middle of a wait are really
    // destroyed.
    struct Probe {
        bool* destroyed;
        ~Probe() { *destroyed = true; }
    };
    bool localsDestroyed = false;
    RoutineHandle h = host->StartRoutine([](RoutineFixture& f, bool* flag) -> Routine {
        Probe p{flag};
        co_await Seconds{0.1f};
        f.Mark("resumed");
    }(*this, &localsDestroyed));
    Step();
    world.Destroy(&host->gameObject());
    // The handle reads as stopped right after Destroy, before another frame has run.
    EXPECT_FALSE(h.IsRunning());
    // The wait would end after about 6 frames, so 20 frames leave ample time for a wrong resume to
    // show in the log.
    Step(20);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(localsDestroyed);
}

TEST_F(RoutineFixture, WaitingOnAnotherRoutineResumesInTheFrameItFinishes) {
    Step();
    RoutineHandle inner = host->StartRoutine(Steps(*this, 2));
    host->StartRoutine([](RoutineFixture& f, RoutineHandle other) -> Routine {
        co_await other;
        f.Mark("outer");
    }(*this, inner));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"step0@1", "step1@2", "done@3", "outer@3"}));
}

TEST_F(RoutineFixture, WaitingOnAFinishedRoutineDoesNotWait) {
    Step();
    // With no steps to wait for, this routine is already over when its handle is returned, so the
    // waiter logs in frame 1 without any call to Step.
    RoutineHandle finished = host->StartRoutine(Steps(*this, 0));
    EXPECT_FALSE(finished.IsRunning());
    host->StartRoutine([](RoutineFixture& f, RoutineHandle other) -> Routine {
        co_await other;
        f.Mark("outer");
    }(*this, finished));
    EXPECT_EQ(log, (std::vector<std::string>{"done@1", "outer@1"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsInlineAndStopsWithItsParent) {
    Step();
    RoutineHandle outer = host->StartRoutine([](RoutineFixture& f) -> Routine {
        f.Mark("outer");
        // Awaiting the routine itself, not a handle, makes it part of the outer one: step0 is
        // logged in the same frame as "outer", and stopping the outer handle ends both.
        co_await Steps(f, 3);
        f.Mark("outer-end");
    }(*this));
    EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "step0@1"}));
    Step();
    host->StopRoutine(outer);
    Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "step0@1", "step1@2"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, StoppedRoutineReleasesItsWaiters) {
    Step();
    RoutineHandle inner = host->StartRoutine(Steps(*this, 10));
    host->StartRoutine([](RoutineFixture& f, RoutineHandle other) -> Routine {
        co_await other;
        f.Mark("released");
    }(*this, inner));
    // Left alone, the inner routine would finish in frame 11. Stopping it lets the waiter go on in
    // frame 2.
    host->StopRoutine(inner);
    Step();
    EXPECT_EQ(log.back(), "released@2");
}

TEST_F(RoutineFixture, StopAllAndDeactivationEndEveryRoutineOfTheOwner) {
    Step();
    host->StartRoutine(Steps(*this, 10));
    host->StartRoutine(Steps(*this, 10));
    host->StopAllRoutines();
    EXPECT_EQ(world.routines().runningCount(), 0u);
    host->StartRoutine(Steps(*this, 10));
    // No frame runs between the deactivation and the count, so the routine must end inside the
    // call.
    host->gameObject().SetActive(false);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, WaitUntilChecksOncePerFrame) {
    Step();
    int calls = 0;
    bool open = false;
    host->StartRoutine([](RoutineFixture& f, int& n, bool& gate) -> Routine {
        co_await WaitUntil{[&] {
            ++n;
            return gate;
        }};
        f.Mark("open");
    }(*this, calls, open));
    Step(3);
    open = true;
    Step();
    // The four checks fall in frames 2 to 5. Starting the routine in frame 1 does not test the
    // condition.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"open@5"}));
}

}  // namespace
}  // namespace ff
