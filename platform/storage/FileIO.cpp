#include "platform/storage/FileIO.h"

#include "platform/storage/StorageSync.h"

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
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
    ReadResult r;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        r.notFound = errno == ENOENT;
        r.error = Why("cannot open", path, errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.error = Why("cannot stat", path, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = "not a regular file '" + path + "'";
        return r;
    }
    maxBytes = std::min(maxBytes, MAX_READ_BYTES);
    if (size_t(st.st_size) > maxBytes) {
        r.error = "file too large '" + path + "' (more than " + std::to_string(maxBytes) + " bytes)";
        return r;
    }
    r.bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // the size is a hint: a file that grows or shrinks while we read is still read to its end
    for (;;) {
        if (got == r.bytes.size()) {
            if (got > maxBytes) {
                r.error = "file too large '" + path + "' (grew past " + std::to_string(maxBytes) + " bytes)";
                r.bytes.clear();
                return r;
            }
            r.bytes.resize(std::min(r.bytes.size() + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = Why("cannot read", path, errno);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    r.bytes.resize(got);
    return r;
}

WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
    WriteResult r;
    std::string temp = path + ".tmp-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mkostemp creates with 0600
    if (fd.get() < 0) {
        r.error = Why("cannot create a temporary file for", path, errno);
        return r;
    }
    auto abandon = [&](std::string why) {
        ::unlink(temp.c_str());
        r.error = std::move(why);
        return r;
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
    return r;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

WriteResult RemoveFile(const std::string& path) {
    WriteResult r;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) r.error = Why("cannot remove", path, errno);
    else SyncStorage();
    return r;
}

}  // namespace ff
