#pragma once
// The real game in a process of its own (fork, then the application's main with a command line), so a test
// can kill it, hang it up, stop it or cut its disk, and then read what it left: its exit status, its stderr
// and its data folder.

#include "persistence/LocalSaveData.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/app/Application.h"
#include "platform/storage/FileIO.h"
#include "scenes/GameContent.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace faults {

/// Wait() for a process that was still running at the deadline (it is killed then).
inline constexpr int STILL_RUNNING = INT_MIN;

class GameProcess {
public:
    /// Starts `flankfall args...` with its stderr (and stdout) in `outputFile`. `inChild` runs in the child
    /// first: environment settings, limits.
    GameProcess(const std::vector<std::string>& args, std::string outputFile,
                const std::function<void()>& inChild = {})
        : m_output(std::move(outputFile)) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        const int fd = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) ::_exit(120);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (inChild) inChild();
        std::vector<std::string> words{"flankfall"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::_exit(ff::RunApplication(int(words.size()), argv.data(), Flankfall::MakeGameContent()));
    }
    ~GameProcess() {
        if (running()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return m_pid > 0; }
    void Signal(int signal) const {
        if (running()) ::kill(m_pid, signal);
    }
    /// Stops it (SIGSTOP) and returns once it has stopped: nothing it does is under way any more.
    void Stop() const {
        if (!running()) return;
        ::kill(m_pid, SIGSTOP);
        int status = 0;
        ::waitpid(m_pid, &status, WUNTRACED);
    }
    /// The exit status; minus the signal's number when a signal ended it; STILL_RUNNING when it had not
    /// ended `seconds` from now (it is killed then).
    int Wait(double seconds) {
        if (m_status) return *m_status;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
            if (got == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
                return *m_status;
            }
            if (got < 0) return -1;
            if (std::chrono::steady_clock::now() > until) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                m_status = STILL_RUNNING;
                return STILL_RUNNING;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /// What it wrote on stderr (and stdout) so far.
    std::string Output() const {
        const ff::Result<std::string> r = ff::ReadWholeFile(m_output);
        return r.ok() ? r.value() : std::string();
    }

private:
    bool running() const { return m_pid > 0 && !m_status; }

    pid_t m_pid = -1;
    std::string m_output;
    std::optional<int> m_status;
};

/// Checks `done` every few milliseconds until it holds or `seconds` pass.
inline bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// The table of a save file as the game reads it with the built-in key; empty when it cannot be read. (The
/// store's own key is left alone: a child forked later must still take its key from its environment.)
inline KettleLib::LocalSaveData::Table ReadSave(const std::string& path) {
    using KettleLib::LocalSaveData;
    const ff::Result<std::string> r = ff::ReadWholeFile(path);
    std::string iv, base64, error;
    if (!r || !LocalSaveData::DecodeFile(r.value(), iv, base64, error)) return {};
    const ff::Result<std::vector<uint8_t>> cipher = ff::Base64Decode(base64);
    if (!cipher) return {};
    auto bytes = [](std::string_view s) { return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
    const auto plain = ff::AesCbcDecrypt(bytes(LocalSaveData::DEFAULT_ENCRYPT_KEY), bytes(iv), cipher.value());
    if (!plain) return {};
    return LocalSaveData::ParseText(std::string(plain.value().begin(), plain.value().end()));
}

inline int Count(const KettleLib::LocalSaveData::Table& save, const std::string& key) {
    const auto it = save.find(key);
    return it == save.end() ? -1 : std::atoi(it->second.c_str());
}

/// The lines of a JSON Lines file that end in a line feed (a line being written is left out).
inline std::vector<std::string> WholeLines(const std::string& path) {
    const ff::Result<std::string> r = ff::ReadWholeFile(path);
    std::vector<std::string> lines;
    if (!r) return lines;
    size_t start = 0;
    for (size_t end; (end = r.value().find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(r.value().substr(start, end - start));
    return lines;
}

/// The switches of a headless, silent run on `dataDir`.
inline std::vector<std::string> Headless(const std::string& dataDir, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--skip-logo", "--video", "none", "--audio", "none", "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

inline size_t LineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace faults
