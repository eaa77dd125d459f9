/*
 * Turns relative resource names into files under one root folder and reads them as text or JSON.
 * Both loaders go through Resolve, which first checks the path's spelling and then where it really
 * leads on disk, before they read anything. They try the exact name first and a default extension
 * second.
 */
#include "platform/resources/Resources.h"

#include "platform/storage/FileIO.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace ff {
namespace fs = std::filesystem;

namespace {

bool LexicallySafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is inclusive so that a last part is checked too; start then becomes size + 1 and
    // ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole part counts: "a/../b" is refused, "a..b" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Compares part by part, not as text, so /data/assets2 is not inside /data/assets. Both paths must
// already be canonical.
bool Inside(const fs::path& child, const fs::path& parent) {
    auto c = child.begin();
    for (auto p = parent.begin(); p != parent.end(); ++p, ++c) {
        if (p->empty()) continue;  // a trailing separator in the parent
        if (c == child.end() || *c != *p) return false;
    }
    return true;
}

}  // namespace

Resources::Resources() : Resources(DefaultRoot()) {}

Resources::Resources(std::string root) : m_root(std::move(root)) {}

std::string Resources::DefaultRoot() {
    if (const char* env = std::getenv("FLANKFALL_ASSETS"); env && env[0] != '\0') return env;
    return FF_ASSETS_DIR;
}

std::optional<std::string> Resources::Resolve(std::string_view path) const {
    // The spelling check must precede the join, because joining an absolute path would discard the
    // root.
    if (!LexicallySafe(path) || m_root.empty()) return std::nullopt;
    const fs::path full = fs::path(m_root) / fs::path(path);
    // links inside the assets folder must not lead out of it either
    std::error_code ec;
    // The root is resolved as well, or a root that is itself a link would never match. The weak
    // form tolerates missing files, which lets the loaders go on to try their extension.
    const fs::path rootReal = fs::weakly_canonical(m_root, ec);
    if (ec) return std::nullopt;
    const fs::path fullReal = fs::weakly_canonical(full, ec);
    if (ec || !Inside(fullReal, rootReal)) return std::nullopt;
    return full.string();
}

Result<TextFile> Resources::LoadText(std::string_view path) const {
    const auto file = Resolve(path);
    if (!file) return Fail("refused resource path '" + std::string(path) + "'");
    TextFile r;
    Result<std::string> read = ReadWholeFile(*file);
    r.path = *file;
    // Only a missing file leads to the second name; any other read error is returned as it is.
    if (!read && read.notFound()) {
        read = ReadWholeFile(*file + ".txt");
        r.path = *file + ".txt";
    }
    if (!read) {
        if (read.notFound()) return Fail("missing text resource '" + std::string(path) + "' under " + m_root, true);
        return read.failure();
    }
    r.text = std::move(read.value());
    if (r.text.starts_with("\xEF\xBB\xBF")) r.text.erase(0, 3);
    return r;
}

Result<nlohmann::json> Resources::LoadJson(std::string_view path) const {
    const auto file = Resolve(path);
    if (!file) return Fail("refused resource path '" + std::string(path) + "'");
    Result<std::string> read = ReadWholeFile(*file);
    std::string used = *file;
    if (!read && read.notFound()) {
        read = ReadWholeFile(*file + ".json");
        used = *file + ".json";
    }
    if (!read) {
        if (read.notFound()) return Fail("missing JSON resource '" + std::string(path) + "' under " + m_root, true);
        return read.failure();
    }
    // Parse errors name the file actually read, including an added extension.
    return ParseJson(read.value(), used);
}

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
    try {
        // The parser reports bad input by throwing; the catch turns that into a failed Result.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Fail(std::string(source) + ": " + e.what());
    }
}

}  // namespace ff
