/*
 * Checks path resolution, text and JSON loading and the default root against real files on disk.
 * The fixture builds a fresh assets folder for each of its tests, plus a second folder outside it
 * that a symbolic link leads to, and each test opens its own reader on the assets folder. The last
 * test needs no files, but changes the process environment and puts it back.
 */
#include "SaveTestKit.h"

#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using savekit::TempFolder;

struct AssetsFixture : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(assets.path() + "/Text");
        ASSERT_TRUE(ff::WriteFileAtomic(assets.path() + "/Text/Table_English.txt", "\xEF\xBB\xBFkey,value\n"));
        ASSERT_TRUE(ff::WriteFileAtomic(assets.path() + "/Text/plain", "as given"));
        ASSERT_TRUE(ff::WriteFileAtomic(assets.path() + "/good.json", R"({"a": [1, 2]})"));
        ASSERT_TRUE(ff::WriteFileAtomic(assets.path() + "/bad.json", "{\"a\": [1, 2}"));
        ASSERT_TRUE(ff::WriteFileAtomic(outside.path() + "/secret", "outside"));
        // The link makes "escape/secret" name a real file without any "..", so looking at the
        // path's text alone would not catch it.
        std::filesystem::create_symlink(outside.path(), assets.path() + "/escape");
    }
    TempFolder assets, outside;
};

TEST_F(AssetsFixture, TextLoadsAsGivenOrWithTxt) {
    ff::Resources res(assets.path());
    auto t = res.LoadText("Text/Table_English");
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->text, "key,value\n");  // the byte-order mark is dropped
    EXPECT_EQ(t->path, assets.path() + "/Text/Table_English.txt");
    EXPECT_EQ(res.LoadText("Text/plain")->text, "as given");
    auto missing = res.LoadText("Text/Table_Klingon");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("Text/Table_Klingon"), std::string::npos);
}

TEST_F(AssetsFixture, JsonLoadsOrSaysWhereItBroke) {
    ff::Resources res(assets.path());
    auto good = res.LoadJson("good");
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ((*good)["a"][1], 2);
    auto bad = res.LoadJson("bad.json");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error().find("bad.json"), std::string::npos);
    EXPECT_NE(bad.error().find("parse error"), std::string::npos);
    EXPECT_FALSE(res.LoadJson("none"));
    EXPECT_FALSE(ff::ParseJson("", "empty"));
}

TEST_F(AssetsFixture, PathsCannotLeaveTheAssetsFolder) {
    ff::Resources res(assets.path());
    for (const char* bad :
         {"", "/etc/passwd", "../secret", "Text/../../secret", "..", "Text\\plain", "escape/secret"}) {
        // A load also fails for a file that does not exist, so the empty Resolve result is what
        // shows the path itself was refused.
        EXPECT_EQ(res.Resolve(bad), std::nullopt) << bad;
        EXPECT_FALSE(res.LoadText(bad)) << bad;
    }
    // SetUp makes no such file: Resolve accepts a path without needing it to exist.
    EXPECT_TRUE(res.Resolve("Text/..hidden"));  // dots inside a name are fine
}

TEST(Resources, RootComesFromTheEnvironmentOrTheBuild) {
    const char* old = std::getenv("FLANKFALL_ASSETS");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("FLANKFALL_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(ff::Resources::DefaultRoot(), "/somewhere/assets");
    ::unsetenv("FLANKFALL_ASSETS");
    EXPECT_EQ(ff::Resources::DefaultRoot(), FF_ASSETS_DIR);
    if (old) ::setenv("FLANKFALL_ASSETS", saved.c_str(), 1);
}

}  // namespace
