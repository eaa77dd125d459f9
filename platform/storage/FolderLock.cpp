/*
 * Keeps a folder locked for as long as one descriptor on its lock file stays open. Take opens the
 * file and tries the lock, and the object it returns carries either the descriptor or the reason
 * there is none. Moves pass the descriptor on, so one object at a time closes it, through Release.
 */
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace ff {

FolderLock::~FolderLock() { Release(); }

// The source is left with -1 and Unlocked, so its destructor cannot close the descriptor now owned
// here.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::Unlocked)),
      m_error(std::move(other.m_error)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a self-move would release the very lock it should keep.
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Unlocked);
        m_error = std::move(other.m_error);
    }
    return *this;
}

FolderLock FolderLock::Take(const std::string& folderPath) {
    FolderLock lock;
    std::string path = folderPath;
    if (path.empty() || path.back() != '/') path += '/';
    path += FILE_NAME;
    // the file stays: removing it would let a third process lock a new file while the second holds the old
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        lock.m_state = State::Failed;
        lock.m_error = "cannot open the lock file '" + path + "': " + std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        lock.m_state = err == EWOULDBLOCK ? State::Busy : State::Failed;
        lock.m_error = err == EWOULDBLOCK ? "'" + path + "' is locked by another process"
                                          : "cannot lock '" + path + "': " + std::strerror(err);
        return lock;
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

void FolderLock::Release() {
    if (m_fd >= 0) ::close(m_fd);  // closing the last descriptor lets the lock go
    m_fd = -1;
    // Busy and Failed survive a release, so they still match error().
    if (m_state == State::Held) m_state = State::Unlocked;
}

}  // namespace ff
