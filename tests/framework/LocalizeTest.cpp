// Localised text tables: parsing, the language choice and its fallbacks, failures, labels; the safe area.
#include "FrameworkWorld.h"

#include "framework/LocalizeTextManager.h"
#include "framework/SafeAreaPadding.h"
#include "framework/SetLocalize.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace BaseSystem;
namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Uses EXPECT rather than ASSERT because an ASSERT needs a void function. A mismatch is recorded
// with the parser's message, and the table built so far still comes back, so the caller's own
// checks run as well.
Table parse(std::string_view text, bool expectOk = true) {
    Table table;
    const ff::Result<void> parsed = LocalizeTextManager::ParseTable(text, table);
    EXPECT_EQ(parsed.ok(), expectOk) << parsed.error();
    return table;
}

}  // namespace

TEST(TextTable, EntriesKeysAndValues) {
    // Six entries come out of this text: the line without a comma and the empty line add nothing
    // and do not make the parse fail.
    const Table t = parse("TITLE,\"Hello<br>World\"\nA,b,c\n key ,spaced\nno comma here\n\nEMPTY,\nCR,x\r\nQ,\"\"\"q\"\"\"\n");
    EXPECT_EQ(t.at("TITLE"), "Hello\nWorld");
    // Only the first comma separates the key from the value; later ones belong to the value.
    EXPECT_EQ(t.at("A"), "b,c");
    // Spaces around a key are part of it, so a lookup must spell them the same way.
    EXPECT_EQ(t.at(" key "), "spaced");
    EXPECT_EQ(t.count("key"), 0u);
    EXPECT_EQ(t.at("EMPTY"), "");
    EXPECT_EQ(t.at("CR"), "x\r");  // a carriage return is kept, as the table format says
    // The file holds three quotes on each side of the q, and all six are gone from the value.
    EXPECT_EQ(t.at("Q"), "q");
    EXPECT_EQ(t.size(), 6u);
    EXPECT_EQ(parse("K,v\n").size(), 1u);  // a last empty line is fine
    EXPECT_EQ(parse("").size(), 0u);
}

TEST(TextTable, ASecondOccurrenceOfAKeyStopsTheLoad) {
    Table table;
    const ff::Result<void> parsed = LocalizeTextManager::ParseTable("A,1\nB,2\nA,3\nC,4\n", table);
    EXPECT_FALSE(parsed.ok());
    // A and B were stored before the repeated A on the third line stopped the parse. C is never
    // reached, and A keeps its first value.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("A"), "1");
    EXPECT_NE(parsed.error().find("line 3"), std::string::npos) << parsed.error();
}

TEST(TextTable, TheShippedTablesLoadAndShareTheirKeys) {
    const ff::Resources resources;
    Table english, japanese;
    const ff::Result<ff::TextFile> en = resources.LoadText(LocalizeTextManager::TablePath("English"));
    const ff::Result<ff::TextFile> ja = resources.LoadText(LocalizeTextManager::TablePath("Japanese"));
    ASSERT_TRUE(en.ok()) << en.error();
    ASSERT_TRUE(ja.ok()) << ja.error();
    const ff::Result<void> parsedEn = LocalizeTextManager::ParseTable(en->text, english);
    ASSERT_TRUE(parsedEn.ok()) << parsedEn.error();
    const ff::Result<void> parsedJa = LocalizeTextManager::ParseTable(ja->text, japanese);
    ASSERT_TRUE(parsedJa.ok()) << parsedJa.error();
    // Each English key must exist in the Japanese table. Together with the equal sizes checked
    // after the loop this proves the key sets identical: a key found only in Japanese would make
    // that table larger.
    for (const auto& [key, value] : english) {
        EXPECT_FALSE(value.empty()) << key;
        EXPECT_EQ(japanese.count(key), 1u) << key;
    }
    EXPECT_EQ(english.size(), japanese.size());
    for (const char* key : {"TOUCH_TO_START", "RESULT_WIN", "RESULT_LOSE", "RESULT_DRAW", "RESULT_ANNIHILATION",
                            "RESULT_CONQUERED", "PAUSED", "VS"}) {
        EXPECT_EQ(english.count(key), 1u) << key;
    }
    // the opponents' names are the ladder's own (Scenes/Opponents.json), shown as written: no entries here
    for (const auto& [key, value] : english) EXPECT_NE(key.rfind("OPPONENT_", 0), 0u) << key;
    EXPECT_EQ(english.at("RESULT_ANNIHILATION"), "Annihilation!");
    EXPECT_EQ(english.at("RESULT_CONQUERED"), "Conquered!");
}

namespace {

// A world whose assets folder is a temporary one with the tables a test writes.
class Localize : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folder apart from those of other tests, also
        // when several test processes run at once.
        root = fs::temp_directory_path() / ("ff_localize_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Text");
        resources = std::make_unique<ff::Resources>(root.string());
        fw.world.Provide<ff::Resources>(resources.get());
    }
    void TearDown() override { fs::remove_all(root); }
    // The file name has to match the one LocalizeTextManager asks for, or the manager finds no
    // table. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next call, and binary mode leaves the line ends as given.
    void write(const std::string& language, const std::string& text) {
        std::ofstream(root / "Text" / ("TextQPN07_" + language), std::ios::binary) << text;
    }
    // Tables must be written before this is called: the language is set first, then the hook
    // builds the manager, and the frame makes it load.
    LocalizeTextManager& start(const std::string& language) {
        fw.screen.SetSystemLanguage(language);
        fw.StartFramework();
        fw.world.Frame();  // the manager loads when first active
        return *LocalizeTextManager::Instance();
    }

    fs::path root;
    // Declared before fw so that it is destroyed after it: the world is handed a plain pointer to
    // these resources.
    std::unique_ptr<ff::Resources> resources;
    fftest::FrameworkWorld fw;
};

}  // namespace

TEST_F(Localize, LanguagesPickTheirTableAndOthersGetEnglish) {
    write("English", "HELLO,Hello\n");
    write("Japanese", "HELLO,こんにちは\n");
    struct Case {
        const char* device;
        const char* language;
        const char* hello;
    };
    for (const Case& c : {Case{"Japanese", "Japanese", "こんにちは"}, Case{"English", "English", "Hello"},
                          Case{"French", "English", "Hello"}, Case{"Unknown", "English", "Hello"}}) {
        // A fresh world for each device language, so that the choice is made anew at start-up. It
        // shares the fixture's tables; the fixture's own world is not started here.
        fftest::FrameworkWorld w;
        w.world.Provide<ff::Resources>(resources.get());
        w.screen.SetSystemLanguage(c.device);
        w.StartFramework();
        w.world.Frame();
        const LocalizeTextManager* m = LocalizeTextManager::Instance();
        ASSERT_TRUE(m->IsReady()) << c.device;
        EXPECT_EQ(m->language(), c.language) << c.device;
        ASSERT_NE(m->Get("HELLO"), nullptr);
        EXPECT_EQ(*m->Get("HELLO"), c.hello) << c.device;
        // An unknown key gives a null pointer, not an empty text, so callers have to check before
        // they dereference.
        EXPECT_EQ(m->Get("MISSING"), nullptr);
    }
}

TEST_F(Localize, AMissingOrBrokenTableLeavesTheManagerNotReady) {
    write("English", "A,1\nA,2\n");
    // The fallback to English depends on the language, not on the file: Japanese is a supported
    // language, so a lost Japanese table leaves the manager on Japanese and not ready, even though
    // an English file exists.
    LocalizeTextManager& m = start("Japanese");  // no Japanese table at all
    EXPECT_FALSE(m.IsReady());
    EXPECT_EQ(m.language(), "Japanese");
    m.Setup("English", false);  // duplicate key
    EXPECT_FALSE(m.IsReady());
    // The entry read before the duplicate can still be looked up, so a result from Get does not
    // show that the load succeeded; IsReady does.
    ASSERT_NE(m.Get("A"), nullptr);
    EXPECT_EQ(*m.Get("A"), "1");
}

TEST_F(Localize, AsynchronousSetupArrivesInALaterFrameAndTheSameLanguageIsNotReloaded) {
    write("English", "K,en\n");
    write("Japanese", "K,ja\n");
    LocalizeTextManager& m = start("English");
    ASSERT_TRUE(m.IsReady());
    m.Setup("Japanese", true);
    // Ready goes false as soon as the request is made, although the English table had been loaded
    // before.
    EXPECT_FALSE(m.IsReady());
    fw.world.Frame();
    ASSERT_TRUE(m.IsReady());
    EXPECT_EQ(*m.Get("K"), "ja");
    EXPECT_EQ(m.size(), 1u);  // the other language's table was replaced, not mixed in
    // The file now differs from what is in memory. Asking for the current language again must not
    // read it, so K stays at ja.
    write("Japanese", "K,changed\n");
    m.Setup("Japanese", false);
    EXPECT_EQ(*m.Get("K"), "ja");
}

TEST_F(Localize, LabelsWaitForTheTableAndShowAnErrorForMissingKeys) {
    write("English", "TITLE,\"Flank<br>Fall\"\nBLANK,\n");
    fw.screen.SetSystemLanguage("English");
    fw.StartFramework();
    // Builds a label with a placeholder text, so the checks can tell an untouched label from a
    // translated one.
    auto label = [&](const char* name, const char* key) -> ff::Text& {
        ff::GameObject& go = fw.world.CreateObject(name);
        ff::Text& text = go.AddComponent<ff::Text>();
        text.SetText("design");
        go.AddComponent<SetLocalize>().SetTextId(key);
        return text;
    };
    ff::Text& title = label("Title", "TITLE");
    ff::Text& missing = label("Missing", "NOPE");
    ff::Text& blank = label("Blank", "BLANK");
    // The manager loads during the first frame; the second gives labels that ran before it the
    // chance to pick up their text.
    fw.world.Frame();
    fw.world.Frame();
    EXPECT_EQ(title.text(), "Flank\nFall");
    EXPECT_EQ(missing.text(), "* error *");
    // BLANK is in the table with an empty value and is treated like a missing key, so a forgotten
    // translation shows on screen.
    EXPECT_EQ(blank.text(), "* error *");
}

TEST_F(Localize, WithoutATableLabelsKeepTheirDesignText) {
    LocalizeTextManager& m = start("English");
    ASSERT_FALSE(m.IsReady());
    ff::GameObject& go = fw.world.CreateObject("Label");
    ff::Text& text = go.AddComponent<ff::Text>();
    text.SetText("design");
    go.AddComponent<SetLocalize>().SetTextId("TITLE");
    // Several frames pass without a table, and the label goes on waiting: it shows neither the
    // error text nor an empty one.
    fw.Frames(5);
    EXPECT_EQ(text.text(), "design");
}

TEST(SafeArea, AnchorsFollowTheSafeAreaAndARotation) {
    fftest::FrameworkWorld fw(1000, 2000);
    // The area starts at 100 and ends at 100 + 1800 = 1900 of 2000 pixels in height, which gives
    // the anchors 0.05 and 0.95. It spans the full width, hence 0 and 1.
    fw.screen.SetSafeAreaOverride(ff::Rect{0, 100, 1000, 1800});
    ff::GameObject& panel = fw.world.CreateObject("Panel");
    ff::RectTransform& rect = ff::RectTransform::Of(panel);
    // An offset left over from the design would shift the panel out of the safe area; the
    // component is expected to reset it to zero.
    rect.SetAnchoredPosition(ff::Vec2(5, 5));
    panel.AddComponent<SafeAreaPadding>();
    fw.world.Frame();
    EXPECT_EQ(rect.anchorMin(), ff::Vec2(0.0f, 0.05f));
    EXPECT_EQ(rect.anchorMax(), ff::Vec2(1.0f, 0.95f));
    EXPECT_EQ(rect.anchoredPosition(), ff::Vec2(0));
    EXPECT_EQ(rect.sizeDelta(), ff::Vec2(0));

    // The same component follows the change in a later frame without being added again. The
    // margins now lie on the x axis: 100 / 2000 = 0.05 and 1900 / 2000 = 0.95.
    fw.screen.SetSize(2000, 1000);
    fw.screen.SetSafeAreaOverride(ff::Rect{100, 0, 1800, 1000});
    fw.world.Frame();
    EXPECT_EQ(rect.anchorMin(), ff::Vec2(0.05f, 0.0f));
    EXPECT_EQ(rect.anchorMax(), ff::Vec2(0.95f, 1.0f));
}
