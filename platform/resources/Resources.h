#pragma once
// Read-only game data under the assets folder, looked up by relative path ("Text/TextQPN07_English").
// A World service; the folder is FLANKFALL_ASSETS when that is set, else the one the build names.

#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ff {

/// A text resource as loaded.
struct TextFile {
    std::string text;
    std::string path;  ///< the file that was read
};

class Resources {
public:
    /// Uses DefaultRoot().
    Resources();
    explicit Resources(std::string root);

    /// $FLANKFALL_ASSETS when set and not empty, else the assets folder of the source tree.
    static std::string DefaultRoot();

    const std::string& root() const { return m_root; }

    /// The file for a relative resource path; nullopt for a path that is empty, absolute, holds a ".."
    /// part, a backslash or a NUL, or leads (through links) outside the assets folder.
    std::optional<std::string> Resolve(std::string_view path) const;

    /// The path as given, then with ".txt" added. A UTF-8 byte-order mark is dropped.
    Result<TextFile> LoadText(std::string_view path) const;
    /// The file at `path` (as given, then with ".json") parsed as JSON.
    Result<nlohmann::json> LoadJson(std::string_view path) const;

private:
    std::string m_root;
};

/// Parses JSON text; the error names `source` and the parser's message.
Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source);

}  // namespace ff
