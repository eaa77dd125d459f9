// One log for the whole process: the engine's warnings and the game's debug log reach the same sink.
#include "framework/DebugLog.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>


namespace {

using BaseSystem::BasicGameDebug;
using ff::LogLevel;

TEST(Log, EngineWarningsAndTheGameDebugLogReachOneSink) {
    ff::ScopedLogCapture log;
    ff::World world;
    // No scene of that name is registered, so the load makes the engine warn, and the warning
    // carries the name. It is the first of the four lines, and the indices below rely on that
    // order.
    world.LoadSceneNow("NoSuchScene");  // the engine warns through ff::LogWarning
    BasicGameDebug<true>::LogWarning("from the game");
    BasicGameDebug<true>::LogError(7);
    BaseSystem::DebugLog::Write(LogLevel::Info, "plain");
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchScene"));
    EXPECT_EQ(log.lines()[1].text, "from the game");
    EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[2].text, "7");
    EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[3].level, LogLevel::Info);
}

// The inner capture takes the sink over for its block, and its destructor hands it back. That the
// outer one ends with a single line proves both that "inner" did not leak into it and that it
// receives lines again.
TEST(Log, CapturesNestAndPutTheOuterSinkBack) {
    ff::ScopedLogCapture outer;
    {
        ff::ScopedLogCapture inner;
        ff::LogWarning("inner");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    ff::LogWarning("outer");
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0].text, "outer");
}

// Counts how often it is turned into text.
struct Costly {
    // A pointer, because the pieces are logged from a const object and the count must still
    // change.
    int* conversions;
    friend std::ostream& operator<<(std::ostream& out, const Costly& c) { return out << "costly#" << ++*c.conversions; }
};

TEST(Log, PiecesAreJoinedOnlyWhenTheLogIsOn) {
    ff::ScopedLogCapture log;
    int conversions = 0;
    const Costly costly{&conversions};
    const std::string name = "Blue 3";
    BasicGameDebug<false>::LogWarning("[Soldier] ", name, " is ", costly, ", ", 42);
    EXPECT_EQ(conversions, 0) << "with the log off nothing is turned into text";
    EXPECT_TRUE(log.lines().empty());
    // The expected text holds two details: "costly#1" shows that the piece was streamed exactly
    // once, and the bool comes out as "True", where a plain stream would print 1.
    BasicGameDebug<true>::LogWarning("[Soldier] ", name, " is ", costly, ", ", 42, " ", true);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "[Soldier] Blue 3 is costly#1, 42 True");
    EXPECT_EQ(conversions, 1);
}

}  // namespace
