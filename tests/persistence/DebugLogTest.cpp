/*
 * Checks the debug log and the application's constant tables. The log tests name
 * BasicGameDebug<true> and BasicGameDebug<false> directly, so both variants are covered whichever
 * way the build sets its own switch. A LogCapture at the top of a test collects each written line
 * as a pair of level and text, which the checks then read in call order. The formatting of call
 * sites is tested through a real call and through the helper functions on their own. AppEnv keeps
 * its connect target in static state, so the test that changes it has to put it back.
 */
#include "SaveTestKit.h"

#include "framework/AppEnv.h"
#include "framework/DebugLog.h"

#include <gtest/gtest.h>

namespace {

using BaseSystem::AppEnv;
using BaseSystem::DebugLog;
using BaseSystem::LogLevel;
using savekit::LogCapture;

// Covers the kinds of value a call accepts: text, numbers, a bool written as True, and a callable
// that is run so that its result becomes the message.
TEST(GameDebug, LevelsAndValuesReachTheLog) {
    LogCapture log;
    BaseSystem::BasicGameDebug<true>::Log("info text");
    BaseSystem::BasicGameDebug<true>::LogWarning(42);
    const std::string bad = "bad";
    BaseSystem::BasicGameDebug<true>::LogError(bad);
    BaseSystem::BasicGameDebug<true>::Log(true);
    BaseSystem::BasicGameDebug<true>::Log(1.5f);
    BaseSystem::BasicGameDebug<true>::Log([] { return std::string("made late"); });
    // An ASSERT, because the lines below index into the list and would read past its end if a
    // message were missing.
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines[0], std::make_pair(LogLevel::Info, std::string("info text")));
    EXPECT_EQ(log.lines[1], std::make_pair(LogLevel::Warning, std::string("42")));
    EXPECT_EQ(log.lines[2], std::make_pair(LogLevel::Error, std::string("bad")));
    EXPECT_EQ(log.lines[3].second, "True");
    EXPECT_EQ(log.lines[4].second, "1.5");
    EXPECT_EQ(log.lines[5].second, "made late");
}

// The callables are passed in but must never be run, so a costly message costs nothing when the
// log is off. The counter would show a run even if no line came out.
TEST(GameDebug, WithoutTheDebugSwitchNothingRunsOrIsWritten) {
    LogCapture log;
    int evaluated = 0;
    using Off = BaseSystem::BasicGameDebug<false>;
    Off::Log([&] {
        ++evaluated;
        return "x";
    });
    Off::LogWarning([&] {
        ++evaluated;
        return 1;
    });
    Off::LogError([&] {
        ++evaluated;
        return "y";
    });
    Off::DetailsLog("hello");
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.lines.empty());
    static_assert(!Off::ENABLED);
#ifdef GAME_DEBUG
    // Checked at compile time: the type the game uses has to follow GAME_DEBUG in either build.
    static_assert(BaseSystem::GameDebug::ENABLED);
#else
    static_assert(!BaseSystem::GameDebug::ENABLED);
#endif
}

// With the log compiled out a call leaves no trace: not even its arguments are evaluated.
TEST(GameDebug, WithoutTheDebugSwitchACallsArgumentsAreNotEvaluated) {
    LogCapture log;
    int evaluated = 0;
    auto counted = [&](const char* text) {
        ++evaluated;
        return std::string_view(text);
    };
    using Off = BaseSystem::BasicGameDebug<false>;
    using On = BaseSystem::BasicGameDebug<true>;
    // A plain function call would evaluate counted() before entering Log, even with an empty body.
    // The macro has to drop the whole argument list, which is what the zero below proves.
    GAME_DEBUG_CALL_WITH(Off, Log, counted("a"));
    GAME_DEBUG_CALL_WITH(Off, LogWarning, "pieces ", counted("b"), 3);
    GAME_DEBUG_CALL_WITH(Off, LogError, counted("c"));
    GAME_DEBUG_CALL_WITH(Off, DetailsLog, counted("d"));
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.lines.empty());
    // Several arguments are joined without separators: "pieces ", "b" and 3 give "pieces b3". The
    // two calls here take the counter from 0 to 2.
    GAME_DEBUG_CALL_WITH(On, LogWarning, "pieces ", counted("b"), 3);
    GAME_DEBUG_CALL_WITH(On, DetailsLog, counted("d"));
    EXPECT_EQ(evaluated, 2);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second, "pieces b3");
    // the game's own calls follow the build's switch
    GAME_DEBUG_LOG(counted("e"));
    EXPECT_EQ(evaluated, BaseSystem::GameDebug::ENABLED ? 3 : 2);
}

namespace caller {
void Run(int& outLine) {
    // The logging call has to stay on the very next line, since its number is worked out here as
    // this line plus one. Anything put between the two breaks the test.
    outLine = __LINE__ + 1;
    BaseSystem::BasicGameDebug<true>::DetailsLog("hello");
}
}  // namespace caller

TEST(GameDebug, DetailsLogNamesTheCallSite) {
    LogCapture log;
    int line = 0;
    caller::Run(line);
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& text = log.lines[0].second;
    // Only the end of the message is compared in full, as the path in front of it depends on where
    // the sources are built.
    const std::string expectedTail = "\nMethod:Run|Line:" + std::to_string(line) + "|Message:hello";
    // Guards the subtraction below, which is unsigned and would wrap round if the text were
    // shorter than the tail.
    ASSERT_GE(text.size(), expectedTail.size());
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
    EXPECT_NE(text.substr(0, text.find('\n')).find("DebugLogTest.cpp"), std::string::npos);

    EXPECT_EQ(DebugLog::FormatDetails("hello", "a/b", "Run", 12), "a/b\nMethod:Run|Line:12|Message:hello");
    // Empty parts keep their labels and separators, so the layout stays the same for whoever reads
    // the log.
    EXPECT_EQ(DebugLog::FormatDetails("", "", "", 0), "\nMethod:|Line:0|Message:");
}

TEST(GameDebug, FunctionNamesComeOutBare) {
    // The bare name is what stands between the last scope or space and the parameter list. The
    // Holder case is the hard one: its template arguments hold spaces, commas and scopes of their
    // own, and a trailing const follows the parameters.
    const std::pair<const char*, const char*> cases[] = {
        {"void Run(int&)", "Run"},
        {"void {anonymous}::Run(int&)", "Run"},
        {"static void KettleLib::LocalSaveData::Save()", "Save"},
        {"std::map<int, std::string> ns::Holder<std::pair<int, int> >::Get(int) const", "Get"},
        {"int main()", "main"},
        {"", ""},
    };
    for (auto [signature, name] : cases) EXPECT_EQ(DebugLog::FunctionName(signature), name) << signature;
}

TEST(AppEnv, DefaultsAndTables) {
    EXPECT_EQ(AppEnv::BuildTime, 1492080904);
    EXPECT_EQ(AppEnv::BaseWidth, 1184.0f);
    EXPECT_EQ(AppEnv::BaseHeight, 792.0f);
    EXPECT_EQ(AppEnv::letterBoxDirection, AppEnv::LetterBoxDirection::TopBottom);
    EXPECT_EQ(AppEnv::Region(), AppEnv::RegionType::Japan);
    EXPECT_EQ(AppEnv::Build(), AppEnv::BuildType::Develop);
    EXPECT_EQ(AppEnv::PelicanConnectTarget(), AppEnv::PelicanConnectTargetType::develop);
    EXPECT_EQ(AppEnv::ActionServerUrl(), "url");
    EXPECT_EQ(AppEnv::PelicanConnectTargetName(), "develop");
    static_assert(sizeof(AppEnv::LetterBoxDirection) == 4 && int(AppEnv::PelicanConnectTargetType::Count) == 4);

    AppEnv::SetPelicanConnectTarget(AppEnv::PelicanConnectTargetType::server_private);
    EXPECT_EQ(AppEnv::PelicanConnectTargetName(), "server_private");
    // Count is 4, so 99 has no name in the table and must give an empty string instead of reading
    // beyond it.
    AppEnv::SetPelicanConnectTarget(AppEnv::PelicanConnectTargetType(99));  // outside the table
    EXPECT_EQ(AppEnv::PelicanConnectTargetName(), "");
    // The target is static and outlives this test, so the default goes back for whatever runs next
    // in the process.
    AppEnv::SetPelicanConnectTarget(AppEnv::PelicanConnectTargetType::develop);
}

}  // namespace
