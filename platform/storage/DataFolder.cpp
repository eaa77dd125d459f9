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
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// mkdir -p with 0700 for every folder we make; folders that exist are left as they are.
bool MakeFolders(const std::string& path, std::string& outError) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            outError = "cannot create the data folder '" + part + "': " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        outError = "the data folder '" + path + "' is not a folder";
        return false;
    }
    return true;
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

DataFolderResult DataFolder::Open(std::string_view path) {
    DataFolderResult r;
    std::string full = path.empty() ? DefaultPath() : std::string(path);
    if (full.empty()) {
        r.error = "no data folder: HOME is not set; pass --data-dir";
        return r;
    }
    if (full.find('\0') != std::string::npos) {
        r.error = "the data folder path holds a NUL character";
        return r;
    }
    if (full[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) {
            r.error = std::string("cannot resolve the data folder: ") + std::strerror(errno);
            return r;
        }
        full = std::string(cwd) + "/" + full;
        std::free(cwd);
    }
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    if (!MakeFolders(full, r.error)) return r;
    r.folder = DataFolder(std::move(full));
    return r;
}

std::optional<std::string> DataFolder::PathFor(std::string_view fileName) const {
    if (!valid() || fileName.empty() || fileName == "." || fileName == "..") return std::nullopt;
    if (fileName.find('/') != std::string_view::npos || fileName.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string p = m_path;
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

ReadResult DataFolder::Read(std::string_view fileName) const {
    if (auto p = PathFor(fileName)) return ReadWholeFile(*p);
    ReadResult r;
    r.error = Refused(fileName);
    return r;
}

WriteResult DataFolder::Write(std::string_view fileName, std::string_view bytes,
                              const AtomicWriteOptions& options) const {
    WriteResult r;
    if (m_readOnly) {
        r.error = Held(m_path);
        return r;
    }
    if (auto p = PathFor(fileName)) return WriteFileAtomic(*p, bytes, options);
    r.error = Refused(fileName);
    return r;
}

bool DataFolder::Exists(std::string_view fileName) const {
    auto p = PathFor(fileName);
    return p && FileExists(*p);
}

WriteResult DataFolder::Remove(std::string_view fileName) const {
    WriteResult r;
    if (m_readOnly) {
        r.error = Held(m_path);
        return r;
    }
    if (auto p = PathFor(fileName)) return RemoveFile(*p);
    r.error = Refused(fileName);
    return r;
}

WriteResult DataFolder::Rename(std::string_view fromName, std::string_view toName) const {
    WriteResult r;
    if (m_readOnly) {
        r.error = Held(m_path);
        return r;
    }
    const auto from = PathFor(fromName);
    const auto to = PathFor(toName);
    if (!from || !to) {
        r.error = Refused(from ? toName : fromName);
        return r;
    }
    return RenameFile(*from, *to);
}

size_t DataFolder::ClearLeftoverTemporaries() const {
    return m_readOnly || !valid() ? 0 : RemoveLeftoverTemporaries(m_path);
}

}  // namespace ff
