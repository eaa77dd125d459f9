// Touch script files: parsing good and malformed text, and writing then reading a file back.
#include "platform/input/TouchScript.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace ff {
namespace {

// Checks the touch script format from text to events and from events to a file and back. Parsing
// and loading return one object holding either the events or an error text, while saving returns
// just the error text, empty on success. Loading looks at the kind and size of the file before it
// parses the content. The file tests each work in a new temporary folder that is removed
// afterwards.
TEST(TouchScript, ParsesEveryPhaseAndOrdersByFrameKeepingFileOrder) {
    const TouchScript s = ParseTouchScript(R"({"touches":[
        {"frame":130,"finger":0,"phase":"ended","x":280,"y":790},
        {"frame":120,"finger":0,"phase":"began","x":270,"y":800},
        {"frame":125,"finger":1,"phase":"stationary","x":10.5,"y":0},
        {"frame":125,"finger":0,"phase":"moved","x":275,"y":795,"note":"extra keys are ignored"},
        {"frame":126,"finger":1,"phase":"cancelled","x":10.5,"y":0}]})");
    ASSERT_TRUE(s.ok()) << s.error;
    // Asserted, not just expected, because the loop below indexes five elements.
    ASSERT_EQ(s.touches.size(), 5u);
    // Sorted by frame: 120, 125, 125, 126, 130. The two events of frame 125 keep their order in
    // the file, finger 1 before finger 0, so the sort has to be stable.
    const ScriptedTouch expected[] = {
        {120, 0, TouchPhase::Began, {270, 800}}, {125, 1, TouchPhase::Stationary, {10.5f, 0}},
        {125, 0, TouchPhase::Moved, {275, 795}}, {126, 1, TouchPhase::Canceled, {10.5f, 0}},
        {130, 0, TouchPhase::Ended, {280, 790}},
    };
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.touches[i], expected[i]) << i;
}

// A list without events is a valid script, whereas a missing list is an error in the cases below.
TEST(TouchScript, EmptyListIsValid) {
    const TouchScript s = ParseTouchScript(R"({"touches":[]})");
    EXPECT_TRUE(s.ok()) << s.error;
    EXPECT_TRUE(s.touches.empty());
}

TEST(TouchScript, MalformedTextGivesOneLineNamingTheFault) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text has one fault, and the message gives the index and the field. Phase names must
    // match exactly: the file spelling is "cancelled" with two l's, unlike the enumerator, and
    // capitals are refused. The finger 9999999999 does not fit a 32-bit int, and an x of 1e8 is
    // out of range although 1e6 is accepted in the round trip further down.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"touches\":[", "not valid JSON"},
        {"[1,2]", "expected an object"},
        {"{}", "\"touches\" array"},
        {"{\"touches\":{}}", "\"touches\" array"},
        {"{\"touches\":[3]}", "touches[0] must be an object"},
        {R"({"touches":[{"finger":0,"phase":"began","x":1,"y":1}]})", "touches[0].frame is missing"},
        {R"({"touches":[{"frame":-1,"finger":0,"phase":"began","x":1,"y":1}]})", "touches[0].frame must be"},
        {R"({"touches":[{"frame":1.5,"finger":0,"phase":"began","x":1,"y":1}]})", "touches[0].frame must be"},
        {R"({"touches":[{"frame":"1","finger":0,"phase":"began","x":1,"y":1}]})", "touches[0].frame must be"},
        {R"({"touches":[{"frame":1,"phase":"began","x":1,"y":1}]})", "touches[0].finger is missing"},
        {R"({"touches":[{"frame":1,"finger":-2,"phase":"began","x":1,"y":1}]})", "touches[0].finger must be"},
        {R"({"touches":[{"frame":1,"finger":9999999999,"phase":"began","x":1,"y":1}]})", "touches[0].finger must be"},
        {R"({"touches":[{"frame":1,"finger":0,"x":1,"y":1}]})", "touches[0].phase is missing"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"canceled","x":1,"y":1}]})", "touches[0].phase must be one of"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"Began","x":1,"y":1}]})", "touches[0].phase must be one of"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":3,"x":1,"y":1}]})", "touches[0].phase must be one of"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"began","y":1}]})", "touches[0].x is missing"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"began","x":1,"y":"2"}]})", "touches[0].y must be a number"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"began","x":1e8,"y":1}]})", "touches[0].x must be a number"},
        {R"({"touches":[{"frame":1,"finger":0,"phase":"began","x":1,"y":1},
                        {"frame":2,"finger":0,"phase":"ended","x":1}]})",
         "touches[1].y is missing"},
    };
    for (const Case& c : cases) {
        // The second argument is the name put in front of the message, so text that came from no
        // file can still be labelled.
        const TouchScript s = ParseTouchScript(c.text, "in.json");
        EXPECT_FALSE(s.ok()) << c.text;
        // A fault discards everything: in the last case touches[0] is valid, yet no event is
        // returned.
        EXPECT_TRUE(s.touches.empty()) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this checks the
        // prefix.
        EXPECT_EQ(s.error.rfind("in.json: ", 0), 0u) << s.error;
        EXPECT_NE(s.error.find(c.mentions), std::string::npos) << c.text << " -> " << s.error;
        EXPECT_EQ(s.error.find('\n'), std::string::npos) << s.error;
    }
}

class TouchScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The array is writable because mkdtemp fills in the X characters in place.
        char pattern[] = "/tmp/ff-touchscript-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

TEST_F(TouchScriptFile, SaveThenLoadGivesTheSameEvents) {
    // Already in frame order, since loading sorts and the comparison is by position in the list.
    // Values such as 0.1f and 799.5f have to come back as exactly the same floats, and positions
    // off the screen, -5 and 1e6, are kept as they are.
    const std::vector<ScriptedTouch> touches = {
        {1, 0, TouchPhase::Began, {270, 800}},          {2, 0, TouchPhase::Moved, {271.25f, 799.5f}},
        {2, 3, TouchPhase::Stationary, {0.1f, 959.9f}}, {9, 0, TouchPhase::Ended, {-5, 1e6f}},
        {9, 3, TouchPhase::Canceled, {0, 0}},
    };
    const std::string file = path("rec.json");
    ASSERT_EQ(SaveTouchScript(file, touches), "");
    const TouchScript back = LoadTouchScript(file);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.touches, touches);
    // no temporary file is left beside it
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1);

    // An empty list is saved as a valid script, so afterwards none of the five earlier events may
    // be left.
    ASSERT_EQ(SaveTouchScript(file, {}), "");  // replaces the old one
    const TouchScript empty = LoadTouchScript(file);
    EXPECT_TRUE(empty.ok()) << empty.error;
    EXPECT_TRUE(empty.touches.empty());
}

TEST_F(TouchScriptFile, DevicesFoldersAndOversizedFilesAreRefusedUnread) {
    const std::string big = path("big.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is resized. It is a valid script, which leaves the size, one byte over the limit, as
    // the reason for the refusal.
    std::ofstream(big) << R"({"touches":[]})";
    std::filesystem::resize_file(big, MAX_TOUCH_SCRIPT_BYTES + 1);  // sparse: costs no disk
    struct Case {
        std::string file;
        const char* mentions;
    };
    // /dev/zero never ends and /dev/null is empty at once, so the kind of file has to be checked
    // before any reading. A folder is refused with the same message.
    for (const Case& c : {Case{"/dev/zero", "not a regular file"}, Case{"/dev/null", "not a regular file"},
                          Case{m_dir.string(), "not a regular file"}, Case{big, "too large"}}) {
        const TouchScript s = LoadTouchScript(c.file);
        EXPECT_FALSE(s.ok()) << c.file;
        EXPECT_NE(s.error.find(c.mentions), std::string::npos) << s.error;
    }
}

TEST_F(TouchScriptFile, MissingFileAndMissingFolderAreErrors) {
    const TouchScript s = LoadTouchScript(path("absent.json"));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("absent.json"), std::string::npos) << s.error;

    // Saving does not create missing folders. It reports the failure as one line of text.
    const std::string e = SaveTouchScript(path("no/such/folder/rec.json"), {{1, 0, TouchPhase::Began, {0, 0}}});
    EXPECT_NE(e, "");
    EXPECT_EQ(e.find('\n'), std::string::npos);
}

TEST_F(TouchScriptFile, MalformedFileNamesItsPath) {
    const std::string file = path("bad.json");
    std::ofstream(file) << R"({"touches":[{"frame":1,"finger":0,"phase":"tap","x":1,"y":1}]})";
    const TouchScript s = LoadTouchScript(file);
    EXPECT_FALSE(s.ok());
    // The path comes first and then the faulty field, so the message alone is enough to find the
    // place.
    EXPECT_EQ(s.error.rfind(file + ": touches[0].phase", 0), 0u) << s.error;
}

}  // namespace
}  // namespace ff
