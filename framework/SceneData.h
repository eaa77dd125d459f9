#pragma once
// Scene data: the values a scene or template supplies to its components, kept as JSON under assets/.
// A component describes its tunables in a struct with defaults, then fills it from its section:
//
//   struct CameraData { float duration = 2.2f; ff::Vec3 offset{0, 4, -6}; };
//   SceneData data = SceneData::Load(world, "Scenes/Flankfall.json").Section("camera");
//   data.Read("duration", m_data.duration, {0.1, 30});
//   data.Read("offset", m_data.offset, {-50, 50});
//
// Every number is read with the range it may take (a size, a count, a time the game can live with): a
// damaged file's 1e30 or 2147483647 never reaches a loop or the physics. A missing, malformed or
// out-of-range entry is a warning (naming the file and the path of the entry) and the field keeps its
// default, so content faults never stop or hang the game.

#include "platform/math/Types.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ff {
class World;
}

namespace BaseSystem {

/// The values a number from scene data may take, both ends included.
struct Range {
    double min, max;
    bool Contains(double v) const { return v >= min && v <= max; }
};

/// One row of a reader's table: the key, the member of `S` it fills and, for a number, the range it may take.
/// A struct's tunables are then listed once, each key in one row:
///
///   constexpr BaseSystem::Field<CameraData> CAMERA_FIELDS[] = {
///       {"duration", &CameraData::duration, {0.1, 30}},
///       {"offset", &CameraData::offset, {-50, 50}},
///   };
///   data.ReadFields(CAMERA_FIELDS, m_data);
template <class S>
struct Field {
    using Member =
        std::variant<float S::*, int S::*, bool S::*, ff::Vec2 S::*, ff::Vec3 S::*, ff::Color S::*, std::string S::*>;
    std::string_view key;
    Member member;
    Range range{0, 0};  // numbers only
};

class SceneData {
public:
    /// An empty section: every Read keeps its default (and warns, naming `where`).
    SceneData();
    SceneData(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string where);

    /// The JSON file at `path` under assets/, parsed once per process and shared. A missing or malformed
    /// file is a warning and gives an empty section.
    static SceneData Load(ff::World& world, std::string_view path);
    /// The same from text (tests, tools); `source` names it in warnings.
    static SceneData FromText(std::string_view text, std::string_view source);

    /// The object at `key` (an empty section, with a warning, if absent or not an object).
    SceneData Section(std::string_view key) const;
    /// The array of objects at `key`, one section each (empty, with a warning, if absent, not an array or
    /// longer than `maxCount`).
    std::vector<SceneData> Sections(std::string_view key, size_t maxCount) const;

    bool Has(std::string_view key) const;
    /// The object's own path in warnings, e.g. "Scenes/Flankfall.json: hud.clock".
    const std::string& where() const { return m_where; }
    const nlohmann::json* node() const { return m_node; }

    // Each Read fills `io` from the entry when it is present and well-formed; otherwise it warns and leaves
    // `io` as it was. Numbers are finite and inside their range (each component of a vector, each item of a
    // list); a list holds at most `maxCount` items; a colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]
    // in 0..1.
    bool Read(std::string_view key, float& io, Range range) const;
    bool Read(std::string_view key, int& io, Range range) const;
    bool Read(std::string_view key, ff::Vec2& io, Range range) const;
    bool Read(std::string_view key, ff::Vec3& io, Range range) const;
    bool Read(std::string_view key, std::vector<float>& io, Range range, size_t maxCount) const;
    bool Read(std::string_view key, std::vector<int>& io, Range range, size_t maxCount) const;
    bool Read(std::string_view key, bool& io) const;
    bool Read(std::string_view key, std::string& io) const;
    bool Read(std::string_view key, ff::Color& io) const;
    bool Read(std::string_view key, std::vector<std::string>& io, size_t maxCount) const;

    /// Reads without a warning when the entry is absent (still warns when it is malformed).
    template <class T>
    bool ReadOptional(std::string_view key, T& io) const {
        return Has(key) && Read(key, io);
    }
    template <class T>
    bool ReadOptional(std::string_view key, T& io, Range range) const {
        return Has(key) && Read(key, io, range);
    }
    template <class T>
    bool ReadOptional(std::string_view key, T& io, Range range, size_t maxCount) const {
        return Has(key) && Read(key, io, range, maxCount);
    }
    template <class T>
    bool ReadOptional(std::string_view key, T& io, size_t maxCount) const {
        return Has(key) && Read(key, io, maxCount);
    }

    /// Whether ReadFields warns about a key the section leaves out.
    enum class Absent { Warn, Quiet };
    /// Reads every row of `fields` into `io`, as Read (or ReadOptional, with Absent::Quiet) would.
    template <class S>
    void ReadFields(std::span<const Field<S>> fields, S& io, Absent absent = Absent::Warn) const {
        for (const Field<S>& f : fields) {
            if (absent == Absent::Quiet && !Has(f.key)) continue;
            std::visit([&](auto member) { readField(f.key, io.*member, f.range); }, f.member);
        }
    }
    /// The keys of the section that no row of `fields` (nor one of `others`) names, each with a warning:
    /// a misspelt key would otherwise leave its field at the default without a word.
    template <class S>
    void WarnUnknownKeys(std::span<const Field<S>> fields, std::initializer_list<std::string_view> others = {}) const {
        std::vector<std::string_view> known(others);
        for (const Field<S>& f : fields) known.push_back(f.key);
        warnUnknown(known);
    }

private:
    template <class T>
    void readField(std::string_view key, T& io, Range range) const {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, ff::Color>)
            Read(key, io);
        else
            Read(key, io, range);
    }
    void warnUnknown(std::span<const std::string_view> known) const;

    const nlohmann::json* entry(std::string_view key) const;
    void warn(std::string_view key, std::string_view problem) const;

    std::shared_ptr<const nlohmann::json> m_root;  // keeps m_node alive
    const nlohmann::json* m_node = nullptr;
    std::string m_where;
};

}  // namespace BaseSystem
