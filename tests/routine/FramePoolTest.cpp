// Routine frames come from spares: once a crowd of routines has run and the pool was topped up, starting as
// many again, or more of them, takes no memory from the heap.
#include "AllocationCounter.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace ff {
namespace {

struct Host : Component {};

// a frame of a size no other routine of this program has, so the counts below are this test's alone
Routine Lingering(int frames, int& ended) {
    std::array<volatile char, 1700> scratch{};
    for (int i = 0; i < frames; ++i) {
        scratch[size_t(i) % scratch.size()] = char(i);
        co_await NextFrame{};
    }
    ++ended;
}

constexpr int CROWD = 40;

TEST(RoutineFrames, ACrowdStartsFromSparesOnceThePoolIsToppedUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every frame its own heap block";
#endif
    World world;
    world.time().SetFixedStep(true);
    Host& host = world.CreateObject("host").AddComponent<Host>();
    int ended = 0;
    for (int i = 0; i < CROWD; ++i) host.StartRoutine(Lingering(3, ended));
    RoutineScheduler::TopUpFrames();  // as the world does when it makes an object

    // with the first crowd still running, half as many again start without the heap
    const long before = testalloc::NewCount();
    for (int i = 0; i < CROWD / 2; ++i) host.StartRoutine(Lingering(3, ended));
    EXPECT_EQ(testalloc::NewCount() - before, 0) << "the spares of a top-up cover half a crowd more";

    for (int i = 0; i < 4; ++i) world.Frame();
    ASSERT_EQ(ended, CROWD + CROWD / 2);
    // the crowd's frames are back in the pool: the same crowd again costs nothing
    const long again = testalloc::NewCount();
    for (int i = 0; i < CROWD + CROWD / 2; ++i) host.StartRoutine(Lingering(2, ended));
    EXPECT_EQ(testalloc::NewCount() - again, 0) << "finished routines leave their frames for the next";
    for (int i = 0; i < 3; ++i) world.Frame();
    EXPECT_EQ(ended, 2 * (CROWD + CROWD / 2));
}

TEST(RoutineFrames, MakingAnObjectTopsUpTheSpares) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every frame its own heap block";
#endif
    World world;
    world.time().SetFixedStep(true);
    Host& host = world.CreateObject("host").AddComponent<Host>();
    int ended = 0;
    // a class of its own: a frame this big is used nowhere else in this program
    auto start = [&](int frames) {
        return host.StartRoutine([](int n, int& e) -> Routine {
            std::array<volatile char, 2500> scratch{};
            for (int i = 0; i < n; ++i) {
                scratch[size_t(i)] = 1;
                co_await NextFrame{};
            }
            ++e;
        }(frames, ended));
    };
    for (int i = 0; i < 8; ++i) start(100);
    world.CreateObject("made");  // a frame that makes something
    const long before = testalloc::NewCount();
    for (int i = 0; i < 8; ++i) start(100);
    EXPECT_EQ(testalloc::NewCount() - before, 0) << "the object made left spares for the routines that follow";
}

}  // namespace
}  // namespace ff
