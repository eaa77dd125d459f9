// The screen service: size and orientation, the safe area and its switch, the system language.
#include "platform/input/Screen.h"
#include "platform/input/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ff {
namespace {

// Checks the values a Screen reports and the free functions that turn text into such values. The
// Screen tests change one object step by step, so each expectation depends on the calls before it.
// The two switch parsers return a Result that holds either the value or an error message. The
// language tests go from a locale name to a language, then from the environment to a locale, and
// last check the spelling of the names themselves.
TEST(Screen, OrientationFollowsTheSizeAndBadSizesAreIgnored) {
    Screen s;
    EXPECT_EQ(s.size(), Vec2(540, 960));
    EXPECT_EQ(s.orientation(), ScreenOrientation::Portrait);
    s.SetSize(1920, 1080);
    EXPECT_EQ(s.orientation(), ScreenOrientation::Landscape);
    // Landscape needs a width greater than the height, so a square counts as portrait.
    s.SetSize(800, 800);
    EXPECT_EQ(s.orientation(), ScreenOrientation::Portrait);
    // A size with one bad side is refused as a whole. The good 500 is not taken either, and
    // 800x800 stays.
    s.SetSize(0, 500);
    s.SetSize(500, -1);
    EXPECT_EQ(s.size(), Vec2(800, 800));
    EXPECT_FALSE(s.isPhone());
    // A density of 0 is not accepted, so the default is still reported.
    s.SetDpi(0.0f);
    EXPECT_EQ(s.dpi(), Screen::DEFAULT_DPI);
    s.SetDpi(326.0f);
    EXPECT_EQ(s.dpi(), 326.0f);
}

TEST(Screen, SafeAreaIsTheWholeScreenUnlessOverriddenAndStaysOnScreen) {
    Screen s;
    s.SetSize(540, 960);
    EXPECT_EQ(s.safeArea(), (Rect{0, 0, 540, 960}));
    s.SetSafeAreaOverride(Rect{0, 40, 540, 880});
    EXPECT_EQ(s.safeArea(), (Rect{0, 40, 540, 880}));
    s.SetSize(1080, 1920);  // the override is in pixels and does not scale with the screen
    EXPECT_EQ(s.safeArea(), (Rect{0, 40, 540, 880}));
    s.SetSize(540, 900);
    // The override reaches to 40 + 880 = 920 on a screen 900 high, so its height is cut to 860
    // while its origin stays.
    EXPECT_EQ(s.safeArea(), (Rect{0, 40, 540, 860}));
    // Clipping this one would leave nothing, so the whole screen is reported instead of an empty
    // area.
    s.SetSafeAreaOverride(Rect{600, 0, 10, 10});  // wholly off screen
    EXPECT_EQ(s.safeArea(), (Rect{0, 0, 540, 900}));
    s.SetSafeAreaOverride(std::nullopt);
    EXPECT_EQ(s.safeArea(), (Rect{0, 0, 540, 900}));
}

TEST(Screen, SafeAreaSwitchParsing) {
    struct Good {
        const char* text;
        Rect rect;
    };
    // Spaces around a number are allowed, and so are fractions.
    const Good good[] = {
        {"0,40,540,880", {0, 40, 540, 880}},
        {" 10 , 20 ,30,40 ", {10, 20, 30, 40}},
        {"0.5,0,100.25,200", {0.5f, 0, 100.25f, 200}},
    };
    for (const Good& g : good) {
        const Result<Rect> r = ParseSafeArea(g.text);
        ASSERT_TRUE(r) << g.text << ": " << r.error();
        EXPECT_EQ(*r, g.rect) << g.text;
    }
    // Covers wrong counts, empty fields, other separators, a negative origin, a width or height
    // that is not positive, trailing text, and 1e50, which is too large for a float.
    const char* bad[] = {"",           "1,2,3",    "1,2,3,4,5", "a,b,c,d",     "1,2,3,",      "1;2;3;4",
                         "-1,0,10,10", "0,0,0,10", "0,0,10,-5", "0,0,10,10px", "0,0,1e50,10", "0,,10,10"};
    for (const char* text : bad) {
        const Result<Rect> r = ParseSafeArea(text);
        EXPECT_FALSE(r) << text;
        EXPECT_FALSE(r.error().empty()) << text;
        // The message has to quote the rejected text, even when that is empty and shows as a bare
        // pair of quotes.
        EXPECT_NE(r.error().find(std::string("'") + text + "'"), std::string::npos) << r.error();
    }
}

TEST(Screen, ScreenSizeSwitchParsing) {
    const Result<ScreenSize> s = ParseScreenSize("1080x1920");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->width, 1080);
    EXPECT_EQ(s->height, 1920);
    // Both sides must be whole positive numbers joined by one x with nothing after them. 99999
    // shows that there is an upper limit too.
    for (const char* text :
         {"", "540", "540x", "x960", "540*960", "0x960", "540x-1", "540x960x2", "99999x10", "54.5x960"}) {
        const Result<ScreenSize> r = ParseScreenSize(text);
        EXPECT_FALSE(r) << text;
        EXPECT_FALSE(r.error().empty()) << text;
    }
}

TEST(SystemLanguage, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Case is ignored, and the region may follow either _ or -. Chinese needs more than the
    // language code: CN gives the simplified form, TW or Hant the traditional one, and a bare zh
    // stays plain Chinese.
    const Case cases[] = {
        {"ja_JP.UTF-8", "Japanese"},
        {"fr_FR", "French"},
        {"en_US.UTF-8", "English"},
        {"en", "English"},
        {"de_DE@euro", "German"},
        {"pt-BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh-Hant-HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"JA_jp", "Japanese"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
        {"_US", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

// Restores the locale variables a test changes.
class LocaleEnvironment : public ::testing::Test {
protected:
    // Listed from strongest to weakest, as POSIX ranks them. The loops below count to 3, so that
    // number and the size of m_saved have to change along with this list.
    static constexpr const char* VARS[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(VARS[i]);
            // An unset variable is saved as nullopt and not as an empty string, so TearDown can
            // tell the two apart and restore either.
            m_saved[i] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(VARS[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i]) {
                ::setenv(VARS[i], m_saved[i]->c_str(), 1);
            } else {
                ::unsetenv(VARS[i]);
            }
        }
    }
    std::optional<std::string> m_saved[3];
};

TEST_F(LocaleEnvironment, FirstSetVariableWins) {
    EXPECT_EQ(LanguageFromEnvironment(), "Unknown");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(LanguageFromEnvironment(), "French");
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(LanguageFromEnvironment(), "Japanese");
    ::setenv("LC_ALL", "", 1);  // set but empty does not count
    EXPECT_EQ(LanguageFromEnvironment(), "Japanese");
    ::setenv("LC_ALL", "C", 1);
    // Unlike an empty value, C counts as set. It ends the search with Unknown, although
    // LC_MESSAGES still names Japanese.
    EXPECT_EQ(LanguageFromEnvironment(), "Unknown");
    // A new Screen is built for each check, so neither depends on a language that an earlier
    // object may have read.
    EXPECT_EQ(Screen().systemLanguage(), "Unknown");
    ::setenv("LC_ALL", "de_AT", 1);
    EXPECT_EQ(Screen().systemLanguage(), "German");
}

// Only whole language names match, in any case, and come back in their standard spelling. Unknown
// is itself a valid name, so a failed match is nullopt, and a locale code such as ja does not
// match.
TEST(SystemLanguage, CanonicalNames) {
    EXPECT_EQ(CanonicalLanguageName("japanese"), "Japanese");
    EXPECT_EQ(CanonicalLanguageName("ENGLISH"), "English");
    EXPECT_EQ(CanonicalLanguageName("chinesetraditional"), "ChineseTraditional");
    EXPECT_EQ(CanonicalLanguageName("Unknown"), "Unknown");
    EXPECT_EQ(CanonicalLanguageName("Klingon"), std::nullopt);
    EXPECT_EQ(CanonicalLanguageName(""), std::nullopt);
    EXPECT_EQ(CanonicalLanguageName("ja"), std::nullopt);
}

}  // namespace
}  // namespace ff
