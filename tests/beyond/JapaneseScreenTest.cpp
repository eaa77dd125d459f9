// A game started on a Japanese phone: every label whose words the text table translates shows the Japanese
// table's words, before play and on the result, and none of the English ones is left on screen.
#include "GameRun.h"
#include "framework/LocalizeTextManager.h"
#include "platform/ui/Text.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using namespace beyond;

std::map<std::string, std::string> table(const std::string& language) {
    std::map<std::string, std::string> out;
    const std::filesystem::path file = std::filesystem::path(FF_ASSETS_DIR) / "Text" / ("TextQPN07_" + language);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        std::string value = line.substr(comma + 1);
        while (!value.empty() && value.front() == '"') value.erase(value.begin());
        while (!value.empty() && value.back() == '"') value.pop_back();
        out[line.substr(0, comma)] = value;
    }
    return out;
}

// The words of every label shown now.
std::set<std::string> shown(ff::World& world) {
    std::set<std::string> out;
    for (const ff::Text* t : world.FindObjectsOfType<ff::Text>())
        if (t->isActiveAndEnabled() && !t->text().empty()) out.insert(t->text());
    return out;
}

TEST(JapaneseScreen, EveryTranslatedLabelShowsTheJapaneseWords) {
    const std::map<std::string, std::string> english = table("English"), japanese = table("Japanese");
    ASSERT_EQ(english.size(), japanese.size());
    std::set<std::string> untranslated;  // English words that the Japanese table changes
    for (const auto& [key, words] : english)
        if (japanese.at(key) != words) untranslated.insert(words);

    TempFolder folder;
    GameRun run(folder / "data", false, "Japanese");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.Until([&] { return run.master() != nullptr; }));
    run.Frames(90);  // the touch prompt shows a second after the screen uncovers
    std::set<std::string> seen = shown(run.world());
    EXPECT_TRUE(seen.count(japanese.at("YOU"))) << "Blue's box";
    EXPECT_TRUE(seen.count(japanese.at("TOUCH_TO_START")));
    for (const std::string& s : seen) EXPECT_FALSE(untranslated.count(s)) << "English on screen: " << s;

    ASSERT_TRUE(run.StartPlay());
    ASSERT_TRUE(run.Conquer(ColorId::Blue));
    run.Frames(5);
    seen = shown(run.world());
    EXPECT_TRUE(seen.count(japanese.at("RESULT_WIN")));
    EXPECT_TRUE(seen.count(japanese.at("RESULT_CONQUERED"))) << "the reason";
    for (const std::string& s : seen) EXPECT_FALSE(untranslated.count(s)) << "English on screen: " << s;
}

}  // namespace
