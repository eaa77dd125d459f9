/*
 * Confines file work to one folder: callers give a bare file name, and the file helpers get a full
 * path. Open settles the folder first, falling back to the default, making a relative path
 * absolute and creating what is missing. After that, operations on a named file get their path
 * from PathFor, and those that change files check the read-only flag before it.
 */
#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace ff {
namespace {

std::string HomeFolder() {
    // A relative or empty HOME is passed over for the password database's entry, so the default
    // never depends on the working directory.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// mkdir -p with 0700 for every folder we make; folders that exist are left as they are.
Result<void> MakeFolders(const std::string& path) {
    // Cuts the path at each slash and at its end, parents first: "/a/b" makes "/a", then "/a/b".
    // Starting at 1 skips the leading slash, which would give an empty name.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return Fail("cannot create the data folder '" + part + "': " + std::strerror(errno));
    }
    // mkdir reports EEXIST for a plain file too, so the final path still has to prove it is a
    // folder; stat follows a symbolic link to one.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Fail("the data folder '" + path + "' is not a folder");
    return Ok();
}

}  // namespace

DataFolder::DataFolder(std::string path) : m_path(std::move(path)) {
    while (m_path.size() > 1 && m_path.back() == '/') m_path.pop_back();
}

std::string DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/flankfall";
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + "/.local/share/flankfall";
}

Result<DataFolder> DataFolder::Open(std::string_view path) {
    std::string full = path.empty() ? DefaultPath() : std::string(path);
    if (full.empty()) return Fail("no data folder: HOME is not set; pass --data-dir");
    // The system calls take C strings and would stop at the NUL, creating a shorter path than the
    // one asked for.
    if (full.find('\0') != std::string::npos) return Fail("the data folder path holds a NUL character");
    if (full[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) return Fail(std::string("cannot resolve the data folder: ") + std::strerror(errno));
        full = std::string(cwd) + "/" + full;
        std::free(cwd);
    }
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    if (Result<void> made = MakeFolders(full); !made) return made.failure();
    return DataFolder(std::move(full));
}

std::optional<std::string> DataFolder::PathFor(std::string_view fileName) const {
    if (!valid() || fileName.empty() || fileName == "." || fileName == "..") return std::nullopt;
    if (fileName.find('/') != std::string_view::npos || fileName.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string p = m_path;
    // Trailing slashes were trimmed from the stored path except for the root itself, so only "/"
    // arrives here with one.
    if (p.back() != '/') p += '/';
    p += fileName;
    return p;
}

namespace {
std::string Refused(std::string_view fileName) {
    return "refused file name '" + std::string(fileName) + "' in the data folder";
}
std::string Held(const std::string& folder) {
    return "the data folder '" + folder + "' is in use by another instance: nothing is written";
}
}  // namespace

Result<std::string> DataFolder::Read(std::string_view fileName) const {
    if (auto p = PathFor(fileName)) return ReadWholeFile(*p);
    return Fail(Refused(fileName));
}

Result<void> DataFolder::Write(std::string_view fileName, std::string_view bytes,
                               const AtomicWriteOptions& options) const {
    // Checked before the name, so a held folder gives this error even for a name PathFor would
    // refuse.
    if (m_readOnly) return Fail(Held(m_path));
    if (auto p = PathFor(fileName)) return WriteFileAtomic(*p, bytes, options);
    return Fail(Refused(fileName));
}

bool DataFolder::Exists(std::string_view fileName) const {
    auto p = PathFor(fileName);
    return p && FileExists(*p);
}

Result<void> DataFolder::Remove(std::string_view fileName) const {
    if (m_readOnly) return Fail(Held(m_path));
    if (auto p = PathFor(fileName)) return RemoveFile(*p);
    return Fail(Refused(fileName));
}

Result<void> DataFolder::Rename(std::string_view fromName, std::string_view toName) const {
    if (m_readOnly) return Fail(Held(m_path));
    const auto from = PathFor(fromName);
    const auto to = PathFor(toName);
    // The error names one culprit: toName if fromName passed, otherwise fromName, even when both
    // are bad.
    if (!from || !to) return Fail(Refused(from ? toName : fromName));
    return RenameFile(*from, *to);
}

size_t DataFolder::ClearLeftoverTemporaries() const {
    return m_readOnly || !valid() ? 0 : RemoveLeftoverTemporaries(m_path);
}

}  // namespace ff
