#include "platform/storage/FileIO.h"

#include "platform/storage/StorageSync.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace ff {
namespace {

std::string Why(std::string_view what, const std::string& path, int err) {
    std::string s(what);
    s += " '";
    s += path;
    s += "': ";
    s += std::strerror(err);
    return s;
}

// Closes on every path out; a failed close after writing is reported by the caller itself.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor over and leaves -1 behind, so the destructor closes nothing and the
    // caller must close it.
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// write may accept only part of the data, so the loop goes on from where it stopped: 10 bytes with
// 4 taken leaves 6. On failure errno still holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".", the working directory.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a fifo waits for a writer, and a device may wait for a carrier; either would hang
    // us before the check below could refuse it. Regular files read the same with or without it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        return Fail(Why("cannot open", path, err), err == ENOENT);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Fail(Why("cannot stat", path, errno));
    if (!S_ISREG(st.st_mode)) return Fail("not a regular file '" + path + "'");
    maxBytes = std::min(maxBytes, MAX_READ_BYTES);
    if (size_t(st.st_size) > maxBytes)
        return Fail("file too large '" + path + "' (more than " + std::to_string(maxBytes) + " bytes)");
    std::string bytes(size_t(st.st_size), '\0');
    size_t got = 0;
    // the size is a hint: a file that grows or shrinks while we read is still read to its end
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes)
                return Fail("file too large '" + path + "' (grew past " + std::to_string(maxBytes) + " bytes)");
            bytes.resize(std::min(bytes.size() + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Why("cannot read", path, errno));
        }
        if (n == 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
    std::string temp = path + ".tmp-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mkostemp creates with 0600
    if (fd.get() < 0) return Fail(Why("cannot create a temporary file for", path, errno));
    auto abandon = [&](std::string why) -> Result<void> {
        ::unlink(temp.c_str());
        return Fail(std::move(why));
    };
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) return abandon(Why("cannot set the mode of", temp, errno));
    if (!WriteAll(fd.get(), bytes)) return abandon(Why("cannot write", temp, errno));
    if (::fsync(fd.get()) != 0) return abandon(Why("cannot sync", temp, errno));
    if (::close(fd.release()) != 0) return abandon(Why("cannot close", temp, errno));
    if (options.beforeRename && !options.beforeRename()) return abandon("write of '" + path + "' abandoned");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(Why("cannot rename over", path, errno));

    // the rename is only durable once the folder entry is on disk too; a failure here leaves a good file
    const std::string folder = FolderOf(path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    SyncStorage();
    return Ok();
}

Result<void> AppendWhole(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600));  // read: its last byte
    if (fd.get() < 0) return Fail(Why("cannot open", path, errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Fail(Why("cannot stat", path, errno));
    const bool regular = S_ISREG(st.st_mode);
    const off_t end = regular ? st.st_size : 0;
    // a piece cut short by an older crash or a full disk is closed first, so this one starts on its own line
    if (regular && end > 0 && !bytes.empty()) {
        char last = '\n';
        if (::pread(fd.get(), &last, 1, end - 1) == 1 && last != '\n' && !WriteAll(fd.get(), "\n")) {
            std::string why = Why("cannot write", path, errno);
            if (::ftruncate(fd.get(), end) != 0) why += " (and cannot cut the short write back)";
            return Fail(std::move(why));
        }
    }
    if (!WriteAll(fd.get(), bytes)) {
        std::string why = Why("cannot write", path, errno);
        // what went in of a short write comes out again: the file keeps whole pieces only
        if (regular && ::ftruncate(fd.get(), end) != 0) why += " (and cannot cut the short write back)";
        return Fail(std::move(why));
    }
    if (::close(fd.release()) != 0) return Fail(Why("cannot close", path, errno));
    SyncStorage();
    return Ok();
}

Result<void> CheckWritableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail("'" + path + "' is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file"));
    // a file of ours next to it, written and synced: a read-only or full file system says so now
    std::string probe = path + ".tmp-XXXXXX";
    Fd fd(::mkostemp(probe.data(), O_CLOEXEC));
    if (fd.get() < 0) return Fail(Why("cannot create a file beside", path, errno));
    const std::string block(4096, '\0');
    Result<void> r = Ok();
    if (!WriteAll(fd.get(), block) || ::fsync(fd.get()) != 0) r = Fail(Why("cannot write beside", path, errno));
    ::unlink(probe.c_str());
    return r;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool SameFile(const std::string& a, const std::string& b) {
    const auto ia = IdentityOf(a);
    return ia && ia == IdentityOf(b);
}

bool IsAtomicWriteTemporary(std::string_view name) {
    // WriteFileAtomic's names: the file's name, ".tmp-" and mkstemp's six letters or digits
    constexpr std::string_view MARK = ".tmp-";
    constexpr size_t LETTERS = 6;
    if (name.size() <= MARK.size() + LETTERS) return false;
    const std::string_view letters = name.substr(name.size() - LETTERS);
    name.remove_suffix(LETTERS);
    if (!name.ends_with(MARK)) return false;
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

size_t RemoveLeftoverTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    size_t removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsAtomicWriteTemporary(e->d_name)) continue;
        const std::string leftover = folder + "/" + e->d_name;
        struct stat st {};
        // a regular file only: never a folder, nor a link out of the folder
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(leftover.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) SyncStorage();
    return removed;
}

Result<void> RenameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(Why("cannot rename", from, errno) + " to '" + to + "'");
    SyncStorage();
    return Ok();
}

// Follows symbolic links; a stat that fails for lack of permission also gives false.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<void> RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(Why("cannot remove", path, errno));
    SyncStorage();
    return Ok();
}

}  // namespace ff
