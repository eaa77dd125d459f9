#pragma once
// Whole-file reads and atomic whole-file writes on the local file system.

#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ff {

/// Largest file ReadWholeFile accepts; anything bigger is not one of ours.
inline constexpr size_t MAX_READ_BYTES = size_t(256) << 20;

/// Reads a regular file whole: its bytes. A missing file (notFound()), a folder, a device or pipe, an
/// unreadable file, or one of more than `maxBytes` (also when it grows past that while being read) is an error.
Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = MAX_READ_BYTES);

struct AtomicWriteOptions {
    /// Called after the temporary file is written and synced, before it is renamed over `path`.
    /// Returning false abandons the write (the temporary file is removed, the old file stays). Tests use
    /// it to stand for a crash at the worst moment.
    std::function<bool()> beforeRename;
};

/// Replaces `path` with `bytes` so that a reader (or the next run after a crash) sees either the old file
/// or the new one, never a mix: a temporary file in the same folder is written, flushed and synced,
/// renamed over the old one, and the folder is synced. The file gets mode 0600.
Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options = {});

/// Appends `bytes` to `path` (created with mode 0600) in one piece or not at all: a write cut short (a full
/// disk, a file size limit) is cut back out, so the file never ends in a fragment. A file that already
/// ends without a line feed (an older crash) gets one first. The error names the real cause.
Result<void> AppendWhole(const std::string& path, std::string_view bytes);

/// Whether a file can be written at `path` now: not an existing folder, device or pipe, and the folder
/// takes a small file of ours (written, synced and removed), so a read-only or full file system is found
/// before a run rather than at its end.
Result<void> CheckWritableFile(const std::string& path);

/// The device and inode of a file: two names of one file (a link, "./a" and "a") have the same.
struct FileIdentity {
    uint64_t device = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);
/// Both exist and are the same file.
bool SameFile(const std::string& a, const std::string& b);

/// Whether `name` has the form of a temporary file WriteFileAtomic makes ("<name>.tmp-" and six letters
/// or digits).
bool IsAtomicWriteTemporary(std::string_view name);
/// Removes the temporary files WriteFileAtomic leaves in `folder` when a process dies before its rename
/// (regular files named like them); returns how many went. Only for a caller that knows no other process
/// is writing in that folder at the same time.
size_t RemoveLeftoverTemporaries(const std::string& folder);

/// Renames a file, replacing `to` if it exists.
Result<void> RenameFile(const std::string& from, const std::string& to);

bool FileExists(const std::string& path);
/// Removes a file; a file that is already gone is not an error.
Result<void> RemoveFile(const std::string& path);

}  // namespace ff
