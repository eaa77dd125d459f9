/*
 * Reads JSON documents into typed settings while leaving the caller's defaults in place when
 * something is wrong. Load and FromText produce a root object, or the shared empty one on failure;
 * Section and Sections step down to nested objects, and the Read overloads copy out single
 * entries. Lookups go through entry and failed reads end in warn, which builds its message from
 * the path gathered on the way down. A section shares ownership of the whole document, so its node
 * pointer stays valid after its parent section is gone.
 */
#include "framework/SceneData.h"

#include "platform/resources/Resources.h"
#include "platform/scene/World.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

namespace BaseSystem {

namespace {

using nlohmann::json;

// One immutable object shared by failed or empty sections. It is an object rather than JSON null,
// so lookups take their normal path and simply find nothing.
std::shared_ptr<const json> emptyObject() {
    static const auto empty = std::make_shared<const json>(json::object());
    return empty;
}

// a number a float can hold: a larger double would become infinity
bool finite(const json& j) {
    // The type test comes first because get<double> throws on a text or a list. 1e39 is finite as
    // a double but above the float maximum, so the second test refuses it.
    return j.is_number() && std::isfinite(j.get<double>()) &&
           std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// an integer an int can hold; the parser keeps non-negative ones as unsigned, which a signed read would wrap
bool int32(const json& j, int& out) {
    // Must come before the signed branch, since is_number_integer is also true for unsigned
    // values. 3000000000 is refused here instead of turning negative.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > uint64_t(INT32_MAX)) return false;
        out = int(v);
        return true;
    }
    // A number written with a fraction, even 3.0, is stored as floating point and refused.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

// Checks and copies in one pass, so out may be partly filled when this returns false; callers pass
// a scratch array of at least maxCount floats. With fewer items than maxCount the remaining slots
// keep what the caller put there.
bool floats(const json& j, size_t minCount, size_t maxCount, Range range, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!finite(j[i]) || !range.Contains(j[i].get<double>())) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Short form for warnings: %g keeps six significant digits, so 0.1 stays "0.1" while 2147483647
// prints as "2.14748e+09".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string within(Range range) {
    return number(range.min) + ".." + number(range.max);
}

constexpr Range UNIT{0.0, 1.0};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes two digits per channel after the '#'. "#FF8000" gives 1, 128/255 (about 0.502) and 0, with
// alpha left at 1; a nine-character text supplies alpha as well. The length test guarantees
// complete pairs, so s[i + 1] stays inside the text, and out is written only once all digits are
// valid.
bool hexColor(const std::string& s, ff::Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[c] = float(hi * 16 + lo) / 255.0f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

}  // namespace

// m_node is taken from m_root, which works because the class declares m_root first and members are
// initialised in declaration order.
SceneData::SceneData() : m_root(emptyObject()), m_node(m_root.get()), m_where("(no scene data)") {}

// The node must lie inside the document that root owns. A null node or root is replaced by the
// empty object, so m_node is never null and the other methods dereference it unchecked; callers
// use a null node to ask for an empty section that still has its own path.
SceneData::SceneData(std::shared_ptr<const json> root, const json* node, std::string where)
    : m_root(std::move(root)), m_node(node), m_where(std::move(where)) {
    if (!m_node || !m_root) {
        m_root = emptyObject();
        m_node = m_root.get();
    }
}

SceneData SceneData::Load(ff::World& world, std::string_view path) {
    // scene data does not change while the game runs: parse each file once
    static std::map<std::string, std::shared_ptr<const json>, std::less<>> cache;
    const ff::Resources* resources = world.Get<ff::Resources>();
    // The resource root is part of the key, so the same path under two roots gets two cache
    // entries.
    const std::string key = (resources ? resources->root() : std::string()) + "|" + std::string(path);
    if (auto it = cache.find(key); it != cache.end()) return SceneData(it->second, it->second.get(), std::string(path));

    std::shared_ptr<const json> root;
    if (!resources) {
        ff::LogWarning("scene data " + std::string(path) + ": no resources in this world; using defaults");
        root = emptyObject();
    } else if (ff::Result<json> loaded = resources->LoadJson(path); !loaded) {
        ff::LogWarning("scene data: " + loaded.error() + "; using defaults");
        root = emptyObject();
    } else if (!loaded->is_object()) {
        ff::LogWarning("scene data " + std::string(path) + ": not a JSON object; using defaults");
        root = emptyObject();
    } else {
        root = std::make_shared<const json>(std::move(*loaded));
    }
    // Failures are cached too: a missing or malformed file warns on its first load, and later
    // loads get the empty object without another attempt.
    cache.emplace(key, root);
    return SceneData(root, root.get(), std::string(path));
}

SceneData SceneData::FromText(std::string_view text, std::string_view source) {
    ff::Result<json> parsed = ff::ParseJson(text, source);
    if (!parsed || !parsed->is_object()) {
        ff::LogWarning("scene data " + std::string(source) + ": " +
                       (parsed ? std::string("not a JSON object") : parsed.error()) + "; using defaults");
        return SceneData(emptyObject(), nullptr, std::string(source));
    }
    auto root = std::make_shared<const json>(std::move(*parsed));
    return SceneData(root, root.get(), std::string(source));
}

// Returns null only for an absent key. A key whose value is JSON null still yields a pointer, so
// Has is true and a Read reports a wrong type instead of "missing". The pointer belongs to the
// document held by m_root.
const json* SceneData::entry(std::string_view key) const {
    if (!m_node->is_object()) return nullptr;
    auto it = m_node->find(key);
    return it == m_node->end() ? nullptr : &*it;
}

bool SceneData::Has(std::string_view key) const { return entry(key) != nullptr; }

void SceneData::warn(std::string_view key, std::string_view problem) const {
    ff::LogWarning("scene data " + m_where + "." + std::string(key) + ": " + std::string(problem) +
                   "; keeping the default");
}

// Compares names exactly, including case, and changes nothing; it looks only at this object's own
// keys, not at nested ones.
void SceneData::warnUnknown(std::span<const std::string_view> known) const {
    if (!m_node->is_object()) return;
    for (auto it = m_node->begin(); it != m_node->end(); ++it) {
        bool named = false;
        for (std::string_view k : known) named = named || k == it.key();
        if (!named) ff::LogWarning("scene data " + m_where + "." + it.key() + ": not a key this reader knows; ignored");
    }
}

SceneData SceneData::Section(std::string_view key) const {
    const json* e = entry(key);
    if (!e || !e->is_object()) {
        warn(key, e ? "not an object" : "missing");
        return SceneData(emptyObject(), nullptr, m_where + "." + std::string(key));
    }
    // The child shares m_root and extends the path: "camera" under "Scenes/Flankfall.json" warns
    // as "Scenes/Flankfall.json.camera".
    return SceneData(m_root, e, m_where + "." + std::string(key));
}

std::vector<SceneData> SceneData::Sections(std::string_view key, size_t maxCount) const {
    std::vector<SceneData> out;
    const json* e = entry(key);
    if (!e || !e->is_array()) {
        warn(key, e ? "not a list" : "missing");
        return out;
    }
    // An overlong list is dropped whole, not cut to maxCount.
    if (e->size() > maxCount) {
        warn(key, "a list of " + std::to_string(e->size()) + ", more than " + std::to_string(maxCount));
        return out;
    }
    for (size_t i = 0; i < e->size(); ++i) {
        const std::string where = m_where + "." + std::string(key) + "[" + std::to_string(i) + "]";
        // Skipped items leave no gap, so positions in the result can differ from the file: with a
        // number in the middle of three entries, two sections come back, whose paths still end in
        // [0] and [2].
        if ((*e)[i].is_object()) {
            out.emplace_back(m_root, &(*e)[i], where);
        } else {
            ff::LogWarning("scene data " + where + ": not an object; skipped");
        }
    }
    return out;
}

// The comma expressions here and in the other overloads call warn, which returns nothing, and then
// yield false.
bool SceneData::Read(std::string_view key, float& io, Range range) const {
    const json* e = entry(key);
    if (!e || !finite(*e)) return warn(key, e ? "not a finite number" : "missing"), false;
    // Tested as a double, before narrowing: 0.1 as a float is slightly above 0.1 and would fail a
    // range that ends there.
    if (!range.Contains(e->get<double>()))
        return warn(key, number(e->get<double>()) + " is outside " + within(range)), false;
    io = e->get<float>();
    return true;
}

bool SceneData::Read(std::string_view key, int& io, Range range) const {
    const json* e = entry(key);
    if (!e || !e->is_number_integer()) return warn(key, e ? "not an integer" : "missing"), false;
    int v = 0;
    // A value too large for int fails in int32 and is reported as out of range, printed from the
    // JSON itself because v never received it.
    if (!int32(*e, v) || !range.Contains(double(v)))
        return warn(key, e->dump() + " is outside " + within(range)), false;
    io = v;
    return true;
}

// Accepts only JSON true and false; 0 and 1 are refused.
bool SceneData::Read(std::string_view key, bool& io) const {
    const json* e = entry(key);
    if (!e || !e->is_boolean()) return warn(key, e ? "not true or false" : "missing"), false;
    io = e->get<bool>();
    return true;
}

bool SceneData::Read(std::string_view key, std::string& io) const {
    const json* e = entry(key);
    if (!e || !e->is_string()) return warn(key, e ? "not a text" : "missing"), false;
    io = e->get<std::string>();
    return true;
}

bool SceneData::Read(std::string_view key, ff::Vec2& io, Range range) const {
    const json* e = entry(key);
    float v[2];
    // v has no initial value and is read only after floats has filled both slots; a list of any
    // other length is refused.
    if (!e || !floats(*e, 2, 2, range, v))
        return warn(key, e ? "not two numbers in " + within(range) : "missing"), false;
    io = {v[0], v[1]};
    return true;
}

bool SceneData::Read(std::string_view key, ff::Vec3& io, Range range) const {
    const json* e = entry(key);
    float v[3];
    if (!e || !floats(*e, 3, 3, range, v))
        return warn(key, e ? "not three numbers in " + within(range) : "missing"), false;
    io = {v[0], v[1], v[2]};
    return true;
}

// Tries the hex text first, then a list of numbers. Absence is handled before either, as both
// dereference the entry.
bool SceneData::Read(std::string_view key, ff::Color& io) const {
    const json* e = entry(key);
    if (!e) return warn(key, "missing"), false;
    ff::Color c;
    // Alpha starts at 1 for lists of three: [1, 0.5, 0] is opaque, while [255, 0, 0] is refused
    // because components must lie in 0..1.
    float v[4] = {1, 1, 1, 1};
    if (e->is_string() && hexColor(e->get<std::string>(), c)) {
        io = c;
        return true;
    }
    if (floats(*e, 3, 4, UNIT, v)) {
        io = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return warn(key, "not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])"), false;
}

bool SceneData::Read(std::string_view key, std::vector<float>& io, Range range, size_t maxCount) const {
    const json* e = entry(key);
    if (!e || !e->is_array()) return warn(key, e ? "not a list of numbers" : "missing"), false;
    if (e->size() > maxCount)
        return warn(key, "a list of " + std::to_string(e->size()) + ", more than " + std::to_string(maxCount)), false;
    // Collected in a local list so that one bad item leaves io untouched. An empty list is valid
    // and replaces the default with nothing.
    std::vector<float> out;
    for (const auto& v : *e) {
        if (!finite(v) || !range.Contains(v.get<double>()))
            return warn(key, "not a list of numbers in " + within(range)), false;
        out.push_back(v.get<float>());
    }
    io = std::move(out);
    return true;
}

bool SceneData::Read(std::string_view key, std::vector<int>& io, Range range, size_t maxCount) const {
    const json* e = entry(key);
    if (!e || !e->is_array()) return warn(key, e ? "not a list of integers" : "missing"), false;
    if (e->size() > maxCount)
        return warn(key, "a list of " + std::to_string(e->size()) + ", more than " + std::to_string(maxCount)), false;
    std::vector<int> out;
    for (const auto& v : *e) {
        int n = 0;
        // Wrong type, overflow and out of range share one message here, unlike the single-integer
        // Read.
        if (!int32(v, n) || !range.Contains(double(n)))
            return warn(key, "not a list of integers in " + within(range)), false;
        out.push_back(n);
    }
    io = std::move(out);
    return true;
}

// Limits the number of texts, not their length; one item of another type rejects the list.
bool SceneData::Read(std::string_view key, std::vector<std::string>& io, size_t maxCount) const {
    const json* e = entry(key);
    if (!e || !e->is_array()) return warn(key, e ? "not a list of texts" : "missing"), false;
    if (e->size() > maxCount)
        return warn(key, "a list of " + std::to_string(e->size()) + ", more than " + std::to_string(maxCount)), false;
    std::vector<std::string> out;
    for (const auto& v : *e) {
        if (!v.is_string()) return warn(key, "not a list of texts"), false;
        out.push_back(v.get<std::string>());
    }
    io = std::move(out);
    return true;
}

}  // namespace BaseSystem
