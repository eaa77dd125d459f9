// Nothing draws a headless match, so its soldiers' poses are left unwritten until something asks for
// them: a blow's hit point, a ragdoll taking over a body. Such a match must play exactly as one that
// writes every pose, as a drawn game does: the same state at every frame.
#include "platform/animation/AnimationSystem.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/StateDump.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Played {
    uint64_t frames = 0;
    uint64_t hashOfHashes = 0;  // every frame's state hash, folded in turn
    uint64_t finalHash = 0;
    bool ok = false;
};

// One whole autoplayed match; in a child process of its own, since the soldiers' serial numbers and the
// win count live on across matches inside one.
Played Play(uint64_t seed, bool writeEveryPose) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        Played p;
        {
            TempFolder folder;
            ff::LaunchOptions o = ff::HeadlessLaunch(folder.path());
            o.skipLogo = true;
            o.seed = seed;
            o.autoplay = true;
            o.matches = 1;
            o.frames = 60 * 90;
            ff::Engine engine(Flankfall::MakeGameContent());
            if (engine.Start(o).ok()) {
                ff::AnimationSystem* animation = engine.world().Get<ff::AnimationSystem>();
                p.ok = animation != nullptr && !animation->drawing();
                if (writeEveryPose && animation) animation->SetDrawing(true);
                while (engine.Step()) {
                    p.finalHash = ff::StateHash(engine.world(), engine.session());
                    p.hashOfHashes = (p.hashOfHashes ^ p.finalHash) * 0x100000001b3ull;
                    ++p.frames;
                }
                p.ok = engine.Finish().ok() && p.ok;
            }
        }
        const ssize_t written = ::write(fds[1], &p, sizeof p);
        ::_exit(written == ssize_t(sizeof p) ? 0 : 1);
    }
    ::close(fds[1]);
    Played p;
    const ssize_t got = ::read(fds[0], &p, sizeof p);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof p) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return p;
}

// seed 3 has fights, deaths under blows and a crowd of ragdolls before its result
TEST(UndrawnPose, AHeadlessMatchPlaysAsOneThatWritesEveryPose) {
    const Played undrawn = Play(3, false);
    const Played everyPose = Play(3, true);
    ASSERT_TRUE(undrawn.ok) << "the headless match did not run, or it was not left undrawn";
    ASSERT_TRUE(everyPose.ok);
    EXPECT_GT(undrawn.frames, 600u);
    EXPECT_EQ(undrawn.frames, everyPose.frames);
    EXPECT_EQ(ff::StateHashText(undrawn.finalHash), ff::StateHashText(everyPose.finalHash));
    EXPECT_EQ(undrawn.hashOfHashes, everyPose.hashOfHashes) << "the two matches parted on the way";
}

}  // namespace
