// The scene-data reader fed one input as a scene file's JSON: the text becomes a SceneData, and every entry
// of it, down to a few levels of sections and lists of sections, is read as each kind a component asks for.

#include "FuzzCheck.h"

#include "framework/SceneData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using BaseSystem::SceneData;

bool Finite(float v) { return std::isfinite(v); }

// every number a float can hold, and a narrow range whose reads must land inside it
constexpr BaseSystem::Range ANY{-1e300, 1e300}, NARROW{-2, 3};
bool Narrow(float v) {
    return v >= -2.0f && v <= 3.0f;
}

// a struct read through a key -> field table, as the effects and the palette are: every field in its range or
// still at its default, whatever the keys hold
struct Table {
    float size = 7.0f;
    int count = 7;
    bool on = true;
    ff::Vec3 at{7.0f};
    ff::Color tint{};
    std::string name = "default";
};
constexpr BaseSystem::Field<Table> TABLE[] = {
    {"size", &Table::size, NARROW}, {"count", &Table::count, NARROW}, {"on", &Table::on},
    {"at", &Table::at, NARROW},     {"tint", &Table::tint},           {"name", &Table::name},
};

void ReadTable(const SceneData& data) {
    for (SceneData::Absent absent : {SceneData::Absent::Warn, SceneData::Absent::Quiet}) {
        Table t;
        data.ReadFields<Table>(TABLE, t, absent);
        FF_FUZZ_CHECK(t.size == 7.0f || Narrow(t.size));
        FF_FUZZ_CHECK(t.count == 7 || (t.count >= -2 && t.count <= 3));
        FF_FUZZ_CHECK(t.at == ff::Vec3(7.0f) || (Narrow(t.at.x) && Narrow(t.at.y) && Narrow(t.at.z)));
        for (float channel : {t.tint.r, t.tint.g, t.tint.b, t.tint.a})
            FF_FUZZ_CHECK(channel >= 0.0f && channel <= 1.0f);
    }
    data.WarnUnknownKeys<Table>(TABLE, {"other"});
}

void ReadEverything(const SceneData& data, int depth) {
    ReadTable(data);
    const nlohmann::json* node = data.node();
    FF_FUZZ_CHECK(node);
    if (!node->is_object()) return;
    std::vector<std::string> keys;
    for (auto it = node->begin(); it != node->end(); ++it) keys.push_back(it.key());
    keys.push_back("no such entry");
    for (const std::string& key : keys) {
        const bool present = data.Has(key);
        float f = 7.0f;
        if (data.Read(key, f, ANY))
            FF_FUZZ_CHECK(Finite(f));
        else FF_FUZZ_CHECK(f == 7.0f);
        float narrow = 7.0f;
        if (data.Read(key, narrow, NARROW))
            FF_FUZZ_CHECK(Narrow(narrow));
        else
            FF_FUZZ_CHECK(narrow == 7.0f);
        // an integer read is the number the file holds, never a wrapped or cut one
        const nlohmann::json* entry = present ? &node->at(key) : nullptr;
        int i = 7;
        if (data.Read(key, i, ANY))
            FF_FUZZ_CHECK(double(i) == entry->get<double>());
        else FF_FUZZ_CHECK(i == 7);
        int narrowInt = 7;
        if (data.Read(key, narrowInt, NARROW))
            FF_FUZZ_CHECK(narrowInt >= -2 && narrowInt <= 3);
        else
            FF_FUZZ_CHECK(narrowInt == 7);
        bool b = true;
        (void)data.Read(key, b);
        std::string s = "default";
        if (!data.Read(key, s)) FF_FUZZ_CHECK(s == "default");
        ff::Vec2 v2{7.0f};
        if (data.Read(key, v2, ANY)) FF_FUZZ_CHECK(Finite(v2.x) && Finite(v2.y));
        ff::Vec3 v3{7.0f};
        if (data.Read(key, v3, ANY)) FF_FUZZ_CHECK(Finite(v3.x) && Finite(v3.y) && Finite(v3.z));
        if (data.Read(key, v3, NARROW)) FF_FUZZ_CHECK(Narrow(v3.x) && Narrow(v3.y) && Narrow(v3.z));
        ff::Color c{};
        if (data.Read(key, c)) {
            for (float channel : {c.r, c.g, c.b, c.a}) FF_FUZZ_CHECK(channel >= 0.0f && channel <= 1.0f);
        }
        std::vector<float> fs{7.0f};
        if (data.Read(key, fs, NARROW, 8)) {
            FF_FUZZ_CHECK(fs.size() <= 8);
            for (float x : fs) FF_FUZZ_CHECK(Narrow(x));
        } else {
            FF_FUZZ_CHECK(fs.size() == 1 && fs[0] == 7.0f);
        }
        std::vector<int> is;
        if (data.Read(key, is, ANY, 1u << 20)) {
            FF_FUZZ_CHECK(is.size() == entry->size());
            for (size_t k = 0; k < is.size(); ++k) FF_FUZZ_CHECK(double(is[k]) == (*entry)[k].get<double>());
        }
        std::vector<std::string> ss;
        if (data.Read(key, ss, 4)) FF_FUZZ_CHECK(ss.size() <= 4);
        (void)data.ReadOptional(key, f, ANY);
        if (!present) FF_FUZZ_CHECK(!data.ReadOptional(key, f, ANY));
        if (depth > 0) {
            ReadEverything(data.Section(key), depth - 1);
            const std::vector<SceneData> items = data.Sections(key, 16);
            FF_FUZZ_CHECK(items.size() <= 16);
            for (const SceneData& item : items) ReadEverything(item, depth - 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadEverything(SceneData::FromText(text, "fuzz.json"), 1);
    return 0;
}
