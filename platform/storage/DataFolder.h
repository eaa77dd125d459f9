#pragma once
// The application's private writable folder (settings, the save file, analytics). A World service: the
// application opens it from --data-dir (or the default) and calls World::Provide<DataFolder>.

#include "platform/storage/FileIO.h"

#include <optional>
#include <string>
#include <string_view>

namespace ff {

class DataFolder {
public:
    /// A folder that is not set: every file operation fails with a clear error.
    DataFolder() = default;
    /// Wraps a folder that already exists (no check; Open is the checked way).
    explicit DataFolder(std::string path);

    /// Opens `path`, or the platform default when it is empty, creating missing folders with mode 0700.
    static Result<DataFolder> Open(std::string_view path);
    /// $XDG_DATA_HOME/flankfall when XDG_DATA_HOME is an absolute path, else ~/.local/share/flankfall;
    /// empty when no home folder is known.
    static std::string DefaultPath();

    const std::string& path() const { return m_path; }
    bool valid() const { return !m_path.empty(); }

    /// The full path of a file directly inside the folder. Refused (nullopt) for an empty name, ".", "..",
    /// or a name holding '/' or a NUL: names from outside must not reach other folders.
    std::optional<std::string> PathFor(std::string_view fileName) const;

    Result<std::string> Read(std::string_view fileName) const;
    /// Atomic replace with mode 0600 (see WriteFileAtomic).
    Result<void> Write(std::string_view fileName, std::string_view bytes, const AtomicWriteOptions& options = {}) const;
    bool Exists(std::string_view fileName) const;
    Result<void> Remove(std::string_view fileName) const;
    /// Renames one file of the folder to another name in it (replacing a file of that name).
    Result<void> Rename(std::string_view fromName, std::string_view toName) const;
    /// Removes what Write left behind when a process died in the middle of one; returns how many files
    /// went. Only for the process that holds the folder (see FolderLock): another one's write may be under
    /// way.
    size_t ClearLeftoverTemporaries() const;

    /// A folder another running game holds: it is read, but every change (Write, Remove, Rename, clearing
    /// leftovers) is refused, so this run keeps the other's files as they are.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

private:
    std::string m_path;
    bool m_readOnly = false;
};

}  // namespace ff
