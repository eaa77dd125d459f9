#include "platform/storage/FileIO.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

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
    std::string bytes("\0\x01\xff zero and high bytes\n", 24);
    const mode_t old = ::umask(0);  // even a permissive umask must not widen the mode
    ASSERT_TRUE(ff::WriteFileAtomic(path, bytes));
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0600u);
    auto r = ff::ReadWholeFile(path);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r.value(), bytes);
    EXPECT_EQ(EntriesIn(tmp.path()), 1u);  // no temporary left behind

    // replacing a world-readable file leaves a private one
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(ff::WriteFileAtomic(path, ""));
    EXPECT_EQ(ModeOf(path), 0600u);
    r = ff::ReadWholeFile(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), "");
}

TEST(FileIO, ReadErrorsAreClear) {
    TempFolder tmp;
    auto missing = ff::ReadWholeFile(tmp / "missing");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.notFound());
    EXPECT_NE(missing.error().find("missing"), std::string::npos);

    auto folder = ff::ReadWholeFile(tmp.path());
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folder.notFound());

    EXPECT_FALSE(ff::FileExists(tmp.path()));
    EXPECT_FALSE(ff::WriteFileAtomic(tmp / "no/such/folder/file", "x"));
}

TEST(FileIO, AbandonedWriteBeforeRenameKeepsTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "save";
    ASSERT_TRUE(ff::WriteFileAtomic(path, "old contents"));
    ff::AtomicWriteOptions options;
    bool reached = false;
    options.beforeRename = [&] {
        reached = true;
        return false;
    };
    EXPECT_FALSE(ff::WriteFileAtomic(path, "new contents that never land", options));
    EXPECT_TRUE(reached);
    EXPECT_EQ(ff::ReadWholeFile(path).value(), "old contents");
    EXPECT_EQ(EntriesIn(tmp.path()), 1u);
}

TEST(FileIO, ProcessDyingBeforeRenameKeepsTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "save";
    ASSERT_TRUE(ff::WriteFileAtomic(path, "old contents"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ff::AtomicWriteOptions options;
        options.beforeRename = [] {
            ::_exit(0);  // the app is killed with the new data synced but not yet renamed
            return true;
        };
        (void)ff::WriteFileAtomic(path, "new contents", options);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ff::ReadWholeFile(path).value(), "old contents");
    // and the next write still works with the stale temporary lying there
    ASSERT_TRUE(ff::WriteFileAtomic(path, "next"));
    EXPECT_EQ(ff::ReadWholeFile(path).value(), "next");
}

// Runs `body` in a child process under a deadline; its exit status, or -1 when it hung (and was killed) or
// died of a signal. A hang then fails one test instead of stopping the suite.
int InChild(const std::function<int()>& body, unsigned deadlineSeconds = 10) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(deadlineSeconds);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file cut off at `limit` bytes, as a full disk does it: a write past it is short, the next fails (EFBIG).
void LimitFileSize(rlim_t limit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &r);
}

// Opening a fifo for reading waits for a writer: it, and anything else that is not a regular file, must be
// refused before anything can block.
TEST(FileIO, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder tmp;
    const std::string fifo = tmp / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, tmp.path(), std::string("/dev/null")}) {
        const int status = InChild([&] {
            const ff::Result<std::string> r = ff::ReadWholeFile(path);
            return !r && r.error().find("not a regular file") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << path << (status < 0 ? ": the read hung" : ": not refused as not a regular file");
    }
}

TEST(FileIO, AnAppendGoesInWholeOrNotAtAllAndSaysWhy) {
    TempFolder tmp;
    const std::string path = tmp / "log.jsonl";
    const std::string first = "{\"n\":1}\n";
    ASSERT_TRUE(ff::AppendWhole(path, first));
    // past the limit the write is short: what went in comes out again, and the cause is the real one
    const int status = InChild([&] {
        LimitFileSize(first.size() + 10);
        const ff::Result<void> cut = ff::AppendWhole(path, "{\"n\":2,\"long\":\"" + std::string(40, 'x') + "\"}\n");
        if (cut || cut.error().find(std::strerror(EFBIG)) == std::string::npos) return 1;
        return ff::AppendWhole(path, "{\"n\":3}\n") ? 0 : 2;  // the next one that fits starts on its own line
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ff::ReadWholeFile(path).value(), first + "{\"n\":3}\n");

    // a fragment an older run left is closed before the next line
    const std::string fragment = tmp / "fragment.jsonl";
    ASSERT_TRUE(ff::WriteFileAtomic(fragment, "{\"n\":"));
    ASSERT_TRUE(ff::AppendWhole(fragment, "{\"n\":4}\n"));
    EXPECT_EQ(ff::ReadWholeFile(fragment).value(), "{\"n\":\n{\"n\":4}\n");

    // a full device
    const std::string full = tmp / "full.jsonl";
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    const ff::Result<void> none = ff::AppendWhole(full, "x\n");
    EXPECT_FALSE(none);
    EXPECT_NE(none.error().find(std::strerror(ENOSPC)), std::string::npos) << none.error();
}

// What --record writes at the end of a run is tried at its start.
TEST(FileIO, AFileThatCannotBeWrittenIsFoundBeforeItIsNeeded) {
    TempFolder tmp;
    const struct {
        std::string path;
        const char* says;
    } refused[] = {
        {tmp.path(), "a folder"},
        {"/dev/full", "not a regular file"},
        {tmp / "missing/r.json", "cannot create"},
        {"/proc/ff-record.json", "cannot create"},  // a place nobody, root included, can make a file in
    };
    for (const auto& c : refused) {
        const ff::Result<void> r = ff::CheckWritableFile(c.path);
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
    const std::string good = tmp / "r.json";
    EXPECT_TRUE(ff::CheckWritableFile(good));
    EXPECT_EQ(EntriesIn(tmp.path()), 0u) << "the probe leaves nothing behind";
    // a disk with no room: the small file of the probe does not fit
    EXPECT_EQ(InChild([&] {
                  LimitFileSize(0);
                  const ff::Result<void> r = ff::CheckWritableFile(good);
                  return !r && r.error().find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1;
              }),
              0);
}

TEST(FileIO, LeftoversOfAtomicWritesAreTheOnlyFilesCleared) {
    TempFolder tmp;
    const std::string kept[] = {"where.bytes", "where.bytes.tmp-Ab12C", "notes.tmp-Ab12C!", "where.bytes.unreadable-1"};
    for (const std::string& name : kept) ASSERT_TRUE(ff::WriteFileAtomic(tmp / name, "x"));
    std::filesystem::create_directory(tmp / "folder.tmp-abcdef");
    ASSERT_EQ(::symlink("/etc/hostname", (tmp / "link.tmp-abcdef").c_str()), 0);
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "where.bytes.tmp-Ab12Cd", "stale"));
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "r.json.tmp-000000", "stale"));
    EXPECT_EQ(ff::RemoveLeftoverTemporaries(tmp.path()), 2u);
    EXPECT_FALSE(std::filesystem::exists(tmp / "where.bytes.tmp-Ab12Cd"));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(tmp / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "folder.tmp-abcdef"));
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link.tmp-abcdef"));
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
