// Scene data read from a real file under a temporary assets folder: well-formed entries fill the fields,
// missing or malformed ones warn with their path and keep the default.
#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using BaseSystem::SceneData;
using ff::LogLevel;

// Well inside a float's limits but far wider than an int's, so a whole number such as 9999999999
// passes this range and is stopped by the type's own limit.
constexpr BaseSystem::Range ANY{-1e30, 1e30};

class SceneDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/ff-scenedata-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        std::filesystem::create_directories(m_dir / "Scenes");
        // Good and bad entries sit side by side: fov is a word, big does not fit an int, short has
        // two numbers where a reader may want three, and one of the rows is not an object. The
        // stream closes at the end of the statement, so the file is complete before a test loads
        // it.
        std::ofstream(m_dir / "Scenes" / "Test.json") << R"({
            "camera": {"duration": 2.5, "offset": [0, 4, -6], "fov": "wide", "steps": 3, "big": 9999999999,
                       "on": true, "name": "cam", "size": [1, 2], "short": [1, 2]},
            "colours": {"hex": "#FF8000", "hexAlpha": "#00FF0080", "list": [0.5, 0.25, 1], "bad": "#GG0000",
                        "tooLong": [1, 1, 1, 1, 1]},
            "lists": {"f": [1, 2.5], "i": [1, 2], "s": ["a", "b"], "mixed": [1, "x"]},
            "rows": [{"n": 1}, 7, {"n": 3}],
            "notObject": 5
        })";
        m_resources = std::make_unique<ff::Resources>(m_dir.string());
        m_world.Provide<ff::Resources>(m_resources.get());
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
    // Declared before m_world so that it outlives it: the world is given a plain pointer. The
    // fixture keeps ownership.
    std::unique_ptr<ff::Resources> m_resources;
    ff::World m_world;
};

TEST_F(SceneDataFile, WellFormedEntriesFillAndBadOnesWarnAndKeepTheDefault) {
    ff::ScopedLogCapture log;
    const SceneData cam = SceneData::Load(m_world, "Scenes/Test.json").Section("camera");
    // The starting values differ from those in the file, so each check tells a filled field from
    // one left alone.
    float duration = 1, fov = 60, missing = 7;
    ff::Vec3 offset(1);
    ff::Vec2 size(0);
    int steps = 0, big = 5;
    bool on = false;
    std::string name;
    EXPECT_TRUE(cam.Read("duration", duration, ANY));
    EXPECT_TRUE(cam.Read("offset", offset, ANY));
    EXPECT_TRUE(cam.Read("steps", steps, ANY));
    EXPECT_TRUE(cam.Read("on", on));
    EXPECT_TRUE(cam.Read("name", name));
    EXPECT_TRUE(cam.Read("size", size, ANY));
    EXPECT_EQ(duration, 2.5f);
    EXPECT_EQ(offset, ff::Vec3(0, 4, -6));
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(on);
    EXPECT_EQ(name, "cam");
    EXPECT_EQ(size, ff::Vec2(1, 2));
    // This must come before the bad reads below, which write their warnings into the same capture.
    EXPECT_TRUE(log.lines().empty());

    struct Bad {
        bool read;
        const char* path;
    };
    // The reads run while this list is being built, so their warnings are already in the log when
    // the loop starts. Two of them aim a valid entry at the wrong type: duration is 2.5 and cannot
    // fill an int, and short has only two numbers for a Vec3.
    for (const Bad& b : {Bad{cam.Read("fov", fov, ANY), "camera.fov: not a finite number"},
                         Bad{cam.Read("missing", missing, ANY), "camera.missing: missing"},
                         Bad{cam.Read("big", big, ANY), "camera.big: 9999999999 is outside"},
                         Bad{cam.Read("duration", steps, ANY), "camera.duration: not an integer"},
                         Bad{cam.Read("short", offset, ANY), "camera.short: not three numbers"}}) {
        EXPECT_FALSE(b.read) << b.path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, b.path)) << b.path;
    }
    EXPECT_EQ(fov, 60.0f);
    EXPECT_EQ(missing, 7.0f);
    EXPECT_EQ(big, 5);
    // The refused reads into steps and offset leave the values that the good reads put there, not
    // the ones the fields were declared with.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(offset, ff::Vec3(0, 4, -6));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scenes/Test.json")) << "warnings name the file";
}

TEST_F(SceneDataFile, ColoursFromHexOrListsAndSectionsOfAList) {
    ff::ScopedLogCapture log;
    const SceneData root = SceneData::Load(m_world, "Scenes/Test.json");
    const SceneData c = root.Section("colours");
    ff::Color hex, hexAlpha, list, bad = ff::Color(0, 0, 1), tooLong = ff::Color(0, 1, 0);
    EXPECT_TRUE(c.Read("hex", hex));
    EXPECT_TRUE(c.Read("hexAlpha", hexAlpha));
    EXPECT_TRUE(c.Read("list", list));
    // G is not a hexadecimal digit, so the text is refused although its length is right. tooLong
    // has five channels, one more than a colour holds.
    EXPECT_FALSE(c.Read("bad", bad));
    EXPECT_FALSE(c.Read("tooLong", tooLong));
    EXPECT_EQ(hex, ff::Color::FromHex(0xFF8000));
    // The last two digits are the alpha: hexadecimal 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(hexAlpha.a, 128.0f / 255.0f, 1e-6f);
    // A list of three channels gives an opaque colour.
    EXPECT_EQ(list, ff::Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(bad, ff::Color(0, 0, 1)) << "a bad colour keeps the default";
    EXPECT_EQ(tooLong, ff::Color(0, 1, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "colours.bad"));

    std::vector<float> f;
    std::vector<int> i, mixed{42};
    std::vector<std::string> s;
    const SceneData lists = root.Section("lists");
    EXPECT_TRUE(lists.Read("f", f, ANY, 16));
    EXPECT_TRUE(lists.Read("i", i, ANY, 16));
    EXPECT_TRUE(lists.Read("s", s, 16));
    // The first item is a valid 1, but the second is text, so mixed keeps its 42.
    EXPECT_FALSE(lists.Read("mixed", mixed, ANY, 16));
    EXPECT_EQ(f, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(s, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(mixed, std::vector<int>{42}) << "a list is taken whole or not at all";

    // the one row that is not an object is skipped with its index named
    const std::vector<SceneData> rows = root.Sections("rows", 16);
    // An ASSERT, because rows[1] is read below and must exist.
    ASSERT_EQ(rows.size(), 2u);
    int n = 0;
    EXPECT_TRUE(rows[1].Read("n", n, ANY));
    // Positions in the result close up over the skipped row: rows[1] here is the file's third
    // entry, with n = 3. The warning counts as the file does, so its rows[1] is the bare 7.
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "rows[1]: not an object"));
    // a section that is absent or not an object reads as empty: every field keeps its default
    float kept = 4;
    // Reading from such an empty section is allowed and returns false, so readers can chain
    // Section and Read without checking in between.
    EXPECT_FALSE(root.Section("notObject").Read("x", kept, ANY));
    EXPECT_FALSE(root.Section("absent").Read("x", kept, ANY));
    EXPECT_EQ(kept, 4.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "notObject: not an object"));
}

TEST_F(SceneDataFile, AMissingOrDamagedFileWarnsAndGivesDefaults) {
    std::ofstream(m_dir / "Scenes" / "Broken.json") << R"({"camera": {"duration": )";
    std::ofstream(m_dir / "Scenes" / "List.json") << "[1, 2]";
    // Three ways to fail: text that breaks off in the middle, valid JSON whose top level is a list
    // instead of an object, and a file that was never written. The reader sees the same result for
    // each, its default and a warning with the file's name.
    for (const char* file : {"Scenes/Broken.json", "Scenes/List.json", "Scenes/Absent.json"}) {
        ff::ScopedLogCapture log;
        float duration = 1.5f;
        EXPECT_FALSE(SceneData::Load(m_world, file).Section("camera").Read("duration", duration, ANY));
        EXPECT_EQ(duration, 1.5f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file)) << file;
    }
    ff::ScopedLogCapture log;
    // The second argument takes the place of the file name in warnings, as there is no file behind
    // the text.
    const SceneData text = SceneData::FromText("not json", "inline");
    int v = 2;
    EXPECT_FALSE(text.Read("v", v, ANY));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inline"));
}

// a reader's table: each row fills its member as the single Read of its kind would, and the keys no row names
// are told
struct CameraTunables {
    // These initial values are the defaults that a refused or missing entry leaves in place.
    float duration = 1.0f, fov = 60.0f, missing = 7.0f;
    ff::Vec3 offset{1.0f};
    int steps = 0;
    bool on = false;
    std::string name;
};
// Each row ties a key to a member, and the member's type decides how the entry is read. Numbers
// carry the range they must lie in; the bool and the string have none. The steps row ends at 2 so
// that the 3 in the file is refused.
constexpr BaseSystem::Field<CameraTunables> CAMERA_FIELDS[] = {
    {"duration", &CameraTunables::duration, {0, 10}},
    {"fov", &CameraTunables::fov, ANY},
    {"offset", &CameraTunables::offset, {-10, 10}},
    {"steps", &CameraTunables::steps, {0, 2}},
    {"on", &CameraTunables::on},
    {"name", &CameraTunables::name},
    {"missing", &CameraTunables::missing, ANY},
};

TEST_F(SceneDataFile, ATableFillsEachMemberItNamesAndWarnsLikeItsReads) {
    const SceneData cam = SceneData::Load(m_world, "Scenes/Test.json").Section("camera");
    {
        ff::ScopedLogCapture log;
        CameraTunables t;
        // A refused row does not stop the others: steps and fov fail, yet name, further down the
        // table, is still filled.
        cam.ReadFields<CameraTunables>(CAMERA_FIELDS, t);
        EXPECT_EQ(t.duration, 2.5f);
        EXPECT_EQ(t.offset, ff::Vec3(0, 4, -6));
        EXPECT_TRUE(t.on);
        EXPECT_EQ(t.name, "cam");
        EXPECT_EQ(t.steps, 0) << "3 is outside the row's range";
        EXPECT_EQ(t.fov, 60.0f);
        EXPECT_EQ(t.missing, 7.0f);
        for (const char* path :
             {"camera.steps: 3 is outside 0..2", "camera.fov: not a finite number", "camera.missing: missing"})
            EXPECT_TRUE(log.Contains(LogLevel::Warning, path)) << path;
    }
    {
        ff::ScopedLogCapture log;
        CameraTunables t;
        // Quiet silences only the warning for an absent key. An entry that is present but
        // malformed is still reported.
        cam.ReadFields<CameraTunables>(CAMERA_FIELDS, t, SceneData::Absent::Quiet);
        EXPECT_EQ(t.duration, 2.5f);
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "camera.missing")) << "an absent key is no fault here";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "camera.fov: not a finite number")) << "a bad one still is";
    }
    ff::ScopedLogCapture log;
    // The second argument lists keys that are known although the table has no row for them. Of the
    // section's keys that leaves big and short to be reported.
    cam.WarnUnknownKeys<CameraTunables>(CAMERA_FIELDS, {"size"});
    for (const char* key : {"camera.big", "camera.short"}) EXPECT_TRUE(log.Contains(LogLevel::Warning, key)) << key;
    for (const char* key : {"camera.duration", "camera.size", "camera.name"})
        EXPECT_FALSE(log.Contains(LogLevel::Warning, key)) << key;
}

TEST_F(SceneDataFile, ThePaletteIsItsFilesTeamsEntryAndKeepsAColourItCannotRead) {
    // The file has to be written before the first call of Of, which reads it. It holds one good
    // text colour, one malformed one and a list, and leaves out the target colours.
    std::ofstream(m_dir / "Scenes" / "Palette.json")
        << R"({"teams": {"blue": "#000000", "red": "#GG0000", "neutral": [0.5, 0.5, 0.5]}})";
    ff::ScopedLogCapture log;
    const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(m_world);
    EXPECT_EQ(palette.blue, ff::Color(0, 0, 0, 1));
    // The palette's built-in red, kept because the file's red cannot be read. Blue and neutral
    // from the same file are still taken.
    EXPECT_EQ(palette.red, ff::Color::FromHex(0xFF4A4A));
    EXPECT_EQ(palette.Teams()[2], ff::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(palette.Targets()[2], palette.neutral) << "the marker's neutral is the board's";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scenes/Palette.json.teams.red"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "teams.blueTarget: missing"));
    // Comparing addresses shows that the world's palette is one shared object and that a second
    // call does not build another.
    EXPECT_EQ(&BaseSystem::TeamPalette::Of(m_world), &palette) << "read once";
}

}  // namespace
