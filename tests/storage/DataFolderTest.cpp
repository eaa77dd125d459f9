/*
 * Tests where the data folder lies, how it is created, which names it accepts, and how its lock
 * and read-only state protect it. Tests that touch the disk work in a TempFolder, and ScopedEnv
 * redirects the environment variables behind the default path. The lock test needs a second
 * process, so a helper forks a child that holds the lock until it is killed; the test itself must
 * kill and reap that child.
 */
#include "platform/storage/DataFolder.h"
#include "platform/storage/FolderLock.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the variable changes, because setenv and unsetenv may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    // Empty when the variable was not set, so the destructor removes it instead of leaving it set
    // to an empty text.
    std::optional<std::string> m_old;
};

TEST(DataFolder, OpenCreatesMissingFoldersPrivately) {
    TempFolder tmp;
    auto r = ff::DataFolder::Open(tmp / "a/b/flankfall/");
    ASSERT_TRUE(r) << r.error();
    // The trailing slash of the argument is dropped from the stored path.
    EXPECT_EQ(r.value().path(), tmp / "a/b/flankfall");
    struct stat st {};
    ASSERT_EQ(::stat(r.value().path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_TRUE(r.value().Write("x.txt", "hello"));
    EXPECT_TRUE(r.value().Exists("x.txt"));
    EXPECT_EQ(r.value().Read("x.txt").value(), "hello");
    EXPECT_TRUE(r.value().Remove("x.txt"));
    EXPECT_FALSE(r.value().Exists("x.txt"));
}

TEST(DataFolder, OpenFailsOnAFileInTheWay) {
    TempFolder tmp;
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "plain", "x"));
    auto r = ff::DataFolder::Open(tmp / "plain");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error().empty()) << "a failed open holds no folder, only why";
    // A plain file stands where a parent folder would be needed, so nothing can be created below
    // it.
    EXPECT_FALSE(ff::DataFolder::Open(tmp / "plain/below"));
}

TEST(DataFolder, NamesFromOutsideCannotLeaveTheFolder) {
    ff::DataFolder folder("/data/ff");
    EXPECT_EQ(folder.PathFor("where.bytes"), "/data/ff/where.bytes");
    EXPECT_EQ(folder.PathFor(".hidden"), "/data/ff/.hidden");
    EXPECT_EQ(folder.PathFor("a..b"), "/data/ff/a..b");
    // The last name is given with its length, since a plain literal would end at the null byte and
    // arrive as "a". The accepted names above show that dots are refused only as the whole names
    // "." and "..".
    const std::string_view refused[] = {"", ".", "..", "../x", "a/b", "/etc/passwd", "x/", std::string_view("a\0b", 3)};
    for (std::string_view bad : refused) {
        EXPECT_EQ(folder.PathFor(bad), std::nullopt) << bad;
        EXPECT_FALSE(folder.Read(bad));
        EXPECT_FALSE(folder.Write(bad, "x"));
    }
    ff::DataFolder unset;
    EXPECT_FALSE(unset.Read("where.bytes"));
    EXPECT_FALSE(unset.Write("where.bytes", "x"));
}

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(ff::DataFolder::DefaultPath(), "/xdg/data/flankfall");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(ff::DataFolder::DefaultPath(), "/home/player/.local/share/flankfall");
    }
    {
        // Open("") falls back to the default path and creates it, so HOME has to point into the
        // temporary folder or the test would write to the real one.
        TempFolder tmp;
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", tmp.path().c_str());
        auto r = ff::DataFolder::Open("");
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r.value().path(), tmp / ".local/share/flankfall");
    }
}

}  // namespace

namespace {

// A child that takes the folder's lock, says so through a pipe, and holds it until it is killed.
pid_t ChildHoldingTheLock(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const ff::FolderLock lock = ff::FolderLock::Take(folder);
        const char held = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        // pause returns after a handled signal, so the loop keeps the child, and with it the lock,
        // in place.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried the lock. With the parent's write end closed, a child that
    // dies early gives 0 bytes here instead of a hang.
    const bool ok = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
    // The check on child matters after a failed fork: kill with -1 would signal every process the
    // user may signal.
    if (!ok && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

TEST(FolderLock, OneProcessHoldsAFolderUntilItEndsHoweverItEnds) {
    TempFolder tmp;
    const pid_t other = ChildHoldingTheLock(tmp.path());
    ASSERT_GT(other, 0);
    ff::FolderLock second = ff::FolderLock::Take(tmp.path());
    EXPECT_EQ(second.state(), ff::FolderLock::State::Busy) << second.error();
    // killed outright, the holder lets go: the system drops the lock with the process
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // Taken only after waitpid, when the holder has surely ended; right after kill it might still
    // be alive.
    ff::FolderLock mine = ff::FolderLock::Take(tmp.path());
    ASSERT_TRUE(mine.held()) << mine.error();
    // A second Take is refused within the same process too, while mine still holds the lock.
    EXPECT_EQ(ff::FolderLock::Take(tmp.path()).state(), ff::FolderLock::State::Busy);
    mine.Release();
    EXPECT_TRUE(ff::FolderLock::Take(tmp.path()).held());
}

TEST(DataFolder, AFolderAnotherGameHoldsIsReadButNeverChanged) {
    TempFolder tmp;
    ff::DataFolder folder(tmp.path());
    ASSERT_TRUE(folder.Write("where.bytes", "theirs"));
    // Both files are made before SetReadOnly, as the folder refuses writes afterwards.
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "where.bytes.tmp-Ab12Cd", "theirs, being written"));
    folder.SetReadOnly(true);
    EXPECT_FALSE(folder.Write("where.bytes", "mine"));
    EXPECT_FALSE(folder.Rename("where.bytes", "elsewhere"));
    EXPECT_FALSE(folder.Remove("where.bytes"));
    EXPECT_EQ(folder.ClearLeftoverTemporaries(), 0u);
    EXPECT_EQ(folder.Read("where.bytes").value(), "theirs");
    EXPECT_TRUE(std::filesystem::exists(tmp / "where.bytes.tmp-Ab12Cd"));
    folder.SetReadOnly(false);
    // The same call that removed 0 files now removes 1, so it was the read-only state that kept
    // the temporary; where.bytes is not counted.
    EXPECT_EQ(folder.ClearLeftoverTemporaries(), 1u);
}

}  // namespace
