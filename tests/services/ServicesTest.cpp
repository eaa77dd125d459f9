/*
 * Tests the analytics log, the store review request and the vibration service. The fixture gives
 * each analytics test a temporary folder of its own, and Lines reads the log back from disk as
 * parsed JSON, so those tests judge the file as well as the object's own count. The full-disk test
 * writes from a forked child, since a file size limit binds a whole process; the warning comes
 * back through a pipe and the event count as the exit status. The review and vibration tests touch
 * no files and do without the fixture.
 */
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/services/Vibration.h"
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include "platform/scene/Log.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the template has to be a writable string, and it
        // holds the real path only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "ff-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_path = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_path); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        auto r = ff::ReadWholeFile(m_path + "/analytics.jsonl");
        EXPECT_TRUE(r) << r.error();
        std::istringstream in(r.value());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        // getline also returns a last line that lacks its newline, so only this look at the final
        // byte notices a missing line end.
        EXPECT_TRUE(r.value().empty() || r.value().back() == '\n');
        return out;
    }
    std::string m_path;
};

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEvent) {
    {
        // The inner scope ends this object before another is made on the same folder, as with two
        // runs one after the other.
        ff::Analytics analytics{ff::DataFolder(m_path)};
        analytics.GameStarted();
        analytics.GameFinished(true, 0);
        // The caller's fields clash with the log's own names: "event" must stay "custom" and
        // "time" must not become -5. The newline in the text has to be escaped, or this event
        // would take two lines of the file.
        analytics.Event("custom", {{"a", 1}, {"event", "hijack"}, {"time", -5}, {"text", "line\nbreak"}});
        EXPECT_EQ(analytics.eventsWritten(), 3);
    }
    ff::Analytics again{ff::DataFolder(m_path)};  // a later run appends, it does not start over
    again.GameFinished(false, 0);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0].size(), 2u);  // event and time only
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_GT(lines[0]["time"].get<double>(), 1.6e9);
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["levelComplete"], true);
    EXPECT_EQ(lines[1]["score"], 0);
    EXPECT_EQ(lines[2]["event"], "custom");
    EXPECT_EQ(lines[2]["a"], 1);
    EXPECT_EQ(lines[2]["text"], "line\nbreak");
    EXPECT_GT(lines[2]["time"].get<double>(), 0.0);
    EXPECT_EQ(lines[3]["levelComplete"], false);

    auto mode = std::filesystem::status(m_path + "/analytics.jsonl").permissions();
    // Equality, not a test for the owner's bits: one bit for group or others fails it.
    EXPECT_EQ(mode & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ServicesTest, AnalyticsWithoutAWritableFolderDropsEvents) {
    ff::Analytics unset{ff::DataFolder()};
    unset.GameStarted();
    EXPECT_EQ(unset.eventsWritten(), 0);

    // The parent folder exists but "missing" does not, so this also shows that logging does not
    // create the folder.
    ff::Analytics gone{ff::DataFolder(m_path + "/missing")};
    gone.GameStarted();  // warns once
    gone.GameStarted();
    EXPECT_EQ(gone.eventsWritten(), 0);
}

// A full disk, as a file size limit makes it for real: the line that does not fit is left out whole (the
// file keeps whole lines, and the next one starts on its own), and the warning gives the cause.
TEST_F(ServicesTest, AnalyticsOnAFullDiskKeepsWholeLinesAndSaysWhy) {
    {
        ff::Analytics analytics{ff::DataFolder(m_path)};
        analytics.GameStarted();
    }
    const auto size = std::filesystem::file_size(m_path + "/analytics.jsonl");
    int warning[2];
    ASSERT_EQ(::pipe(warning), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(warning[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // A write past the limit raises SIGXFSZ, which kills the process unless ignored; ignored,
        // the write fails with EFBIG. A write that crosses the limit is first cut short without an
        // error, here after 20 bytes, and only the next attempt gives the cause.
        const rlimit limit{rlim_t(size + 20), rlim_t(size + 20)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string said;
        // Set in the child only, so the parent's log sink stays as it was. The child leaves
        // through _exit and never runs the rest of the test program.
        ff::SetLogSink([&](ff::LogLevel, std::string_view text) { said += text; });
        ff::Analytics analytics{ff::DataFolder(m_path)};
        analytics.GameFinished(true, 0);  // about 60 bytes: 20 go in before the limit
        (void)!::write(warning[1], said.data(), said.size());
        ::_exit(analytics.eventsWritten());
    }
    ::close(warning[1]);
    std::string said;
    char buf[256];
    // read returns 0 once every write end is closed, which is why the parent closed its own first.
    // Draining the pipe before waitpid keeps a long warning from blocking the child.
    for (ssize_t n; (n = ::read(warning[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    ::close(warning[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no event counts as written";
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
    // "Success" is the text for errno 0, which a message would show if it took the short write for
    // the failure.
    EXPECT_EQ(said.find("Success"), std::string::npos) << said;
    // The same size as before the child ran: the 20 bytes that did fit are gone again.
    EXPECT_EQ(std::filesystem::file_size(m_path + "/analytics.jsonl"), size);

    ff::Analytics later{ff::DataFolder(m_path)};
    later.GameFinished(false, 0);
    const auto lines = Lines();  // every line parses
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["levelComplete"], false);
}

TEST(StoreReview, DesktopRequestsEndAtOnceWithAnError) {
    ff::StoreReview service;
    auto client = service.CreateClient();
    ASSERT_NE(client, nullptr);
    auto request = client->RequestReviewFlow();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->errorCode(), ff::StoreReview::NO_STORE);
    // The token comes from a request that failed, and the launch must still return a finished
    // operation with an error.
    auto launch = client->LaunchReviewFlow(request->token());
    EXPECT_TRUE(launch->done());
    EXPECT_NE(launch->errorCode(), 0);

    ff::StoreReviewOperation op;  // an operation completes once; later completions change nothing
    op.Complete(0, "token");
    op.Complete(5);
    EXPECT_EQ(op.errorCode(), 0);
    EXPECT_EQ(op.token(), "token");
}

TEST(Vibration, HeadlessMachineHasNoVibratorAndIgnoresRequests) {
    ff::Vibration vibration;
    if (vibration.HasVibrator()) GTEST_SKIP() << "this machine has a rumble device";
    // These calls have no result to check; the test passes them by getting through, the negative
    // duration included.
    vibration.Vibrate(40);
    vibration.Vibrate(-1);
    vibration.Cancel();
    ff::Vibration second;  // the haptic subsystem is reference counted: two owners are fine
    EXPECT_FALSE(second.HasVibrator());
}

}  // namespace
