/*
 * Checks whole-file reading, atomic replacement and removal on real files, each test in its own
 * TempFolder. Writes are expected to prepare the new data under a temporary name and rename it
 * over the target, so the tests use the beforeRename hook to stop in between and then read the old
 * contents back. Counting folder entries shows whether a temporary was left behind.
 */
#include "platform/storage/FileIO.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

namespace {

unsigned ModeOf(const std::string& path) {
    // Zeroed so that a failed stat yields mode 0 after the recorded failure, not leftover stack
    // data.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(FileIO, WriteThenReadGivesTheSameBytesWithPrivateMode) {
    TempFolder tmp;
    const std::string path = tmp / "a.bin";
    // The length is given because the text starts with a NUL: 3 special bytes plus 21 of text make
    // 24.
    std::string bytes("\0\x01\xff zero and high bytes\n", 24);
    const mode_t old = ::umask(0);  // even a permissive umask must not widen the mode
    ASSERT_TRUE(ff::WriteFileAtomic(path, bytes));
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0600u);
    auto r = ff::ReadWholeFile(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.bytes, bytes);
    EXPECT_EQ(EntriesIn(tmp.path()), 1u);  // no temporary left behind

    // replacing a world-readable file leaves a private one
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(ff::WriteFileAtomic(path, ""));
    EXPECT_EQ(ModeOf(path), 0600u);
    r = ff::ReadWholeFile(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.bytes, "");
}

TEST(FileIO, ReadErrorsAreClear) {
    TempFolder tmp;
    auto missing = ff::ReadWholeFile(tmp / "missing");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.notFound);
    EXPECT_NE(missing.error.find("missing"), std::string::npos);

    // A folder exists but cannot be read as a file, so it must fail without being reported as not
    // found.
    auto folder = ff::ReadWholeFile(tmp.path());
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folder.notFound);

    EXPECT_FALSE(ff::FileExists(tmp.path()));
    EXPECT_FALSE(ff::WriteFileAtomic(tmp / "no/such/folder/file", "x"));
}

TEST(FileIO, AbandonedWriteBeforeRenameKeepsTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "save";
    ASSERT_TRUE(ff::WriteFileAtomic(path, "old contents"));
    ff::AtomicWriteOptions options;
    // Proves the write got as far as the hook; a failure at an earlier step would also return
    // false and keep the old file.
    bool reached = false;
    options.beforeRename = [&] {
        reached = true;
        return false;
    };
    EXPECT_FALSE(ff::WriteFileAtomic(path, "new contents that never land", options));
    EXPECT_TRUE(reached);
    EXPECT_EQ(ff::ReadWholeFile(path).bytes, "old contents");
    EXPECT_EQ(EntriesIn(tmp.path()), 1u);
}

TEST(FileIO, ProcessDyingBeforeRenameKeepsTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "save";
    ASSERT_TRUE(ff::WriteFileAtomic(path, "old contents"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit, which skips destructors; otherwise its copy of tmp would
    // delete the folder the parent still checks.
    if (child == 0) {
        ff::AtomicWriteOptions options;
        options.beforeRename = [] {
            ::_exit(0);  // the app is killed with the new data synced but not yet renamed
            // Not reached, but it gives the lambda its bool return type.
            return true;
        };
        (void)ff::WriteFileAtomic(path, "new contents", options);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 means the child ended inside the hook, 1 that the write returned without ending there.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ff::ReadWholeFile(path).bytes, "old contents");
    // and the next write still works with the stale temporary lying there
    ASSERT_TRUE(ff::WriteFileAtomic(path, "next"));
    EXPECT_EQ(ff::ReadWholeFile(path).bytes, "next");
}

TEST(FileIO, RemoveToleratesMissingFiles) {
    TempFolder tmp;
    const std::string path = tmp / "f";
    ASSERT_TRUE(ff::WriteFileAtomic(path, "x"));
    EXPECT_TRUE(ff::FileExists(path));
    EXPECT_TRUE(ff::RemoveFile(path));
    EXPECT_FALSE(ff::FileExists(path));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(ff::RemoveFile(path));
}

}  // namespace
