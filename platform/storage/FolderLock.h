#pragma once
// One running game per data folder: an advisory lock (flock) on a lock file inside it, held for the life of
// the process and let go by the system however the process ends, a kill included. Without it two games on
// one folder would each write their own record over the other's.

#include <string>
#include <string_view>

namespace ff {

class FolderLock {
public:
    static constexpr std::string_view FILE_NAME = "flankfall.lock";

    enum class State {
        Unlocked,  ///< not tried, or let go
        Held,      ///< this process holds the folder
        Busy,      ///< another process holds it
        Failed,    ///< the lock file cannot be made or locked here (error() says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Tries to take the folder's lock without waiting.
    static FolderLock Take(const std::string& folderPath);

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    const std::string& error() const { return m_error; }
    /// Lets go of the lock (also done by the destructor).
    void Release();

private:
    int m_fd = -1;
    State m_state = State::Unlocked;
    std::string m_error;
};

}  // namespace ff
