/*
 * Exercises the data folder through real disk and environment access: opening it, file operations
 * by name, refused names and the default location. Tests that create files do so inside a
 * TempFolder, which removes them afterwards, while the name test uses a made-up path and expects
 * refusals. The default depends on two process-wide variables, so ScopedEnv objects in inner
 * blocks restore them before the next combination is tried.
 */
#include "platform/storage/DataFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <optional>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the variable changes, because setenv and unsetenv may invalidate the
        // pointer getenv returned.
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
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied, so the name must outlive this object; the tests pass string literals.
    const char* m_name;
    // Empty means the variable was not set at all, which differs from being set to "".
    std::optional<std::string> m_old;
};

TEST(DataFolder, OpenCreatesMissingFoldersPrivately) {
    TempFolder tmp;
    auto r = ff::DataFolder::Open(tmp / "a/b/flankfall/");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.folder.path(), tmp / "a/b/flankfall");
    struct stat st {};
    ASSERT_EQ(::stat(r.folder.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_TRUE(r.folder.Write("x.txt", "hello"));
    EXPECT_TRUE(r.folder.Exists("x.txt"));
    EXPECT_EQ(r.folder.Read("x.txt").bytes, "hello");
    EXPECT_TRUE(r.folder.Remove("x.txt"));
    EXPECT_FALSE(r.folder.Exists("x.txt"));
}

TEST(DataFolder, OpenFailsOnAFileInTheWay) {
    TempFolder tmp;
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "plain", "x"));
    auto r = ff::DataFolder::Open(tmp / "plain");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.folder.valid());
    EXPECT_FALSE(ff::DataFolder::Open(tmp / "plain/below"));
}

TEST(DataFolder, NamesFromOutsideCannotLeaveTheFolder) {
    ff::DataFolder folder("/data/ff");
    EXPECT_EQ(folder.PathFor("where.bytes"), "/data/ff/where.bytes");
    EXPECT_EQ(folder.PathFor(".hidden"), "/data/ff/.hidden");
    EXPECT_EQ(folder.PathFor("a..b"), "/data/ff/a..b");
    // The last name needs its explicit length of 3, or the view would end at the NUL and be the
    // valid name "a".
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
        // Declared before the two variables so that it is destroyed last: HOME stops pointing at
        // the folder before the folder is removed.
        TempFolder tmp;
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", tmp.path().c_str());
        auto r = ff::DataFolder::Open("");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.folder.path(), tmp / ".local/share/flankfall");
    }
}

}  // namespace
