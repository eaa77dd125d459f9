// The 2D pass on real GL: textured quads, glyphs from the font atlas, ordering, and screenshots on disk.
#include "RenderTestKit.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace ff::test {
namespace {

class Draw2DTest : public RenderFixture {
protected:
    /// Queues an axis-aligned quad from (x, y) to (x + w, y + h), uv over the whole texture.
    void Quad(Texture& t, float x, float y, float w, float h, Color c = Color(), int key = 0, Vec2 uv0 = {0, 0},
              Vec2 uv1 = {1, 1}) {
        // The corners run top-left, top-right, bottom-right, bottom-left with y growing downwards.
        // The two mixed corners take u from one uv and v from the other, so a part of an atlas can
        // be drawn as well as a whole texture.
        const Vertex2D a{{x, y}, uv0, c}, b{{x + w, y}, {uv1.x, uv0.y}, c}, d{{x + w, y + h}, uv1, c},
            e{{x, y + h}, {uv0.x, uv1.y}, c};
        // Two triangles that share the diagonal from a to d.
        const Vertex2D v[6] = {a, b, d, a, d, e};
        renderer->SubmitTriangles(t, v, key);
    }
    // Three steps per channel allow for rounding on the GPU. Alpha is not compared.
    static bool Near(Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    }
    std::shared_ptr<Texture> Quadrants() {
        // top-left red, top-right green, bottom-left blue, bottom-right white; 8 x 8 so that filtering
        // leaves the middle of each quadrant its own colour
        std::vector<uint8_t> px;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool right = x >= 4, bottom = y >= 4;
                // Red is on in the red and the white quadrant. For example x = 5, y = 1 is right
                // but not bottom, giving (0, 255, 0), and x = 5, y = 6 gives all three channels,
                // white.
                const uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
                const uint8_t g = right ? 255 : 0;
                const uint8_t b = bottom ? 255 : 0;
                px.insert(px.end(), {r, g, b, 255});
            }
        return renderer->CreateTexture(8, 8, px);
    }
};

TEST_F(Draw2DTest, TexturedQuadLandsWhereSubmittedTheRightWayUp) {
    auto tex = Quadrants();
    // The quad covers x 20 to 60 and y 30 to 70, so the quadrants meet at (40, 50) and the four
    // points below are their centres. A flipped picture would swap the colours.
    Quad(*tex, 20, 30, 40, 40);
    Render();
    EXPECT_TRUE(Near(At(30, 40), 255, 0, 0)) << At(30, 40);
    EXPECT_TRUE(Near(At(50, 40), 0, 255, 0)) << At(50, 40);
    EXPECT_TRUE(Near(At(30, 60), 0, 0, 255)) << At(30, 60);
    EXPECT_TRUE(Near(At(50, 60), 255, 255, 255)) << At(50, 60);
    // Two pixels outside the edge, and likewise at 72 below the bottom edge at 70.
    EXPECT_TRUE(Near(At(18, 40), 0, 0, 0)) << "left of the quad";
    EXPECT_TRUE(Near(At(30, 72), 0, 0, 0)) << "below the quad";
    EXPECT_EQ(renderer->lastFrameStats().uiDrawCalls, 1);

    Render();
    EXPECT_TRUE(Near(At(30, 40), 0, 0, 0)) << "submissions last one frame";
}

TEST_F(Draw2DTest, SortKeyOrdersSubmissionsAndTintAndAlphaBlend) {
    Texture& white = renderer->whiteTexture();
    Quad(white, 10, 10, 50, 50, Color(1, 0, 0), 5);    // submitted first, drawn last
    Quad(white, 10, 10, 50, 50, Color(0, 0, 1), 0);
    Quad(white, 100, 10, 50, 50, Color(0, 1, 0), 0);
    Quad(white, 100, 10, 50, 50, Color(1, 1, 1, 0.5f), 0);  // equal keys keep their order
    Render();
    EXPECT_TRUE(Near(At(30, 30), 255, 0, 0)) << At(30, 30);
    const Rgba blended = At(120, 30);
    // Half white over green: red is 0.5 * 255 + 0.5 * 0, about 128, while green stays at 255.
    // Drawn the other way round, the green quad would hide the white and red would be 0.
    EXPECT_NEAR(blended.r, 128, 4) << blended;
    EXPECT_NEAR(blended.g, 255, 4) << blended;
}

TEST_F(Draw2DTest, GlyphFromTheAtlasLandsInsideItsBox) {
    FontAtlas& font = renderer->Font(48);
    EXPECT_EQ(&font, &renderer->Font(48)) << "atlases are cached by size";
    EXPECT_GT(font.ascent(), 20.0f);
    const Glyph& h = font.GetGlyph(U'H');
    ASSERT_GT(h.size.x, 10.0f);
    ASSERT_GT(h.size.y, 20.0f);
    EXPECT_LT(h.offset.y, 0.0f) << "the bitmap sits above the baseline";
    // A copy, so that nothing below depends on a reference into the atlas.
    const Glyph glyph = h;
    const float penX = 60, baseline = 120;
    // The offset leads from the pen on the baseline to the top-left corner of the bitmap. With y
    // growing downwards, a negative offset.y lifts the box above the baseline.
    const float x0 = penX + glyph.offset.x, y0 = baseline + glyph.offset.y;
    Quad(font.texture(), x0, y0, glyph.size.x, glyph.size.y, Color(), 0, glyph.uvMin, glyph.uvMax);
    Render();
    int inside = 0, outside = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (At(x, y).r < 128) continue;
            // The box is widened by a pixel on each side, since filtering can spread the edge of
            // the ink.
            const bool in = x >= int(x0) - 1 && x <= int(x0 + glyph.size.x) + 1 && y >= int(y0) - 1 &&
                            y <= int(y0 + glyph.size.y) + 1;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, int(glyph.size.x * glyph.size.y * 0.3f)) << "an H is mostly ink";
    EXPECT_EQ(outside, 0);
    // both stems of the H, and the gap between them above the bar
    const int row = int(y0 + glyph.size.y * 0.2f);
    // A fifth of the way down is above the crossbar. Bright at 10% and 90% of the width and dark
    // in the middle can only be the two stems.
    EXPECT_GT(At(int(x0 + glyph.size.x * 0.1f), row).r, 128);
    EXPECT_GT(At(int(x0 + glyph.size.x * 0.9f), row).r, 128);
    EXPECT_LT(At(int(x0 + glyph.size.x * 0.5f), row).r, 64);
}

TEST_F(Draw2DTest, JapaneseComesFromTheFallbackAndUnknownGivesABox) {
    FontAtlas& font = renderer->Font(32);
    const Glyph a = font.GetGlyph(U'\u3042');  // hiragana a, not in DejaVu
    EXPECT_GT(a.size.x, 10.0f);
    EXPECT_GT(a.advance, 20.0f);
    const Glyph box = font.GetGlyph(U'\U0010FFFD');  // private use: no font has it
    EXPECT_GT(box.size.x, 0.0f);
    EXPECT_GT(box.advance, 0.0f);
    // Different places in the atlas show that the kana is a drawn character and not the box for
    // unknown ones.
    EXPECT_NE(a.uvMin, box.uvMin);
    EXPECT_GT(font.GetGlyph(U' ').advance, 0.0f);
    // A space moves the pen but has no bitmap, so its size is zero.
    EXPECT_EQ(font.GetGlyph(U' ').size, Vec2(0.0f));
}

// UTF-8 to code points; the tables are well-formed (the text manager's own reader is tested apart)
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        // The first byte gives the length of the sequence, and the masks on the next line keep its
        // payload bits.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // Each following byte adds six bits. E3 81 82 starts as 3, becomes (3 << 6) | 1 = 0xC1,
        // then (0xC1 << 6) | 2 = 0x3042. The size check stops a sequence cut off at the end from
        // reading past the text.
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) c = (c << 6) | (uint8_t(s[i + size_t(k)]) & 0x3F);
        out.push_back(c);
        i += size_t(n);
    }
    return out;
}

// Every character the Japanese table shows has a real glyph in the game's fonts, so no label shows a box.
TEST_F(Draw2DTest, TheFontsCoverEveryCharacterOfTheTextTables) {
    FontAtlas& font = renderer->Font(32);
    for (const char* table : {"TextQPN07_Japanese", "TextQPN07_English"}) {
        SCOPED_TRACE(table);
        std::ifstream in(std::string(FF_ASSETS_DIR) + "/Text/" + table);
        ASSERT_TRUE(in.good());
        int checked = 0;
        for (std::string line; std::getline(in, line);) {
            // What stands before the first comma is not checked, and a line without a comma is
            // skipped.
            const size_t comma = line.find(',');
            if (comma == std::string::npos) continue;
            for (char32_t c : CodePoints(std::string_view(line).substr(comma + 1))) {
                // Quotes and spaces are passed over, and so is the carriage return that getline
                // leaves when lines end in CR LF.
                if (c == U'"' || c == U'\r' || c == U' ') continue;
                ++checked;
                EXPECT_TRUE(font.Covers(c)) << "U+" << std::hex << uint32_t(c) << " in " << line;
            }
        }
        // Without a minimum, a table from which no characters were read would pass.
        EXPECT_GT(checked, 100);
    }
    // The counter-check: a Covers that said yes to everything would make the loop above
    // meaningless.
    EXPECT_FALSE(font.Covers(U'\U0010FFFD'));
}

TEST_F(Draw2DTest, MalformedTextureIsWhiteNotACrash) {
    const uint8_t few[4] = {1, 2, 3, 4};
    // An 8 x 8 RGBA texture needs 256 bytes and gets four. The replacement is a single white
    // pixel, which is why the green tint below comes out as pure green.
    auto tex = renderer->CreateTexture(8, 8, few);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 1);
    Quad(*tex, 0, 0, 10, 10, Color(0, 1, 0));
    Render();
    EXPECT_TRUE(Near(At(5, 5), 0, 255, 0));
}

TEST_F(Draw2DTest, ScreenshotIsThePictureTopRowFirst) {
    // The process id keeps test runs at the same time from overwriting each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("ff_render_shot_" + std::to_string(::getpid()) + ".png");
    const Result<void> early = renderer->SaveScreenshotPNG(path.string());
    EXPECT_FALSE(early) << "nothing rendered yet";
    EXPECT_FALSE(early.error().empty());
    Quad(*Quadrants(), 0, 0, 40, 40);  // the texture is dropped at once: the pass must still hold it
    Render();
    const Result<void> saved = renderer->SaveScreenshotPNG(path.string());
    ASSERT_TRUE(saved) << saved.error();
    int w = 0, h = 0, n = 0;
    // The final 4 asks stb for four channels whatever the file holds, so px can step four bytes
    // per pixel.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(h, HEIGHT);
    auto px = [&](int x, int y) { return Rgba{png[(y * w + x) * 4], png[(y * w + x) * 4 + 1], png[(y * w + x) * 4 + 2], png[(y * w + x) * 4 + 3]}; };
    // The quad sits in the top-left corner, with quadrants 20 pixels wide. Had the rows been saved
    // bottom first, these two points would show background.
    EXPECT_TRUE(Near(px(10, 10), 255, 0, 0)) << px(10, 10);
    EXPECT_TRUE(Near(px(10, 30), 0, 0, 255)) << px(10, 30);
    EXPECT_EQ(px(100, 200).a, 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
    // A path that cannot be written comes back as an error result.
    EXPECT_FALSE(renderer->SaveScreenshotPNG("/nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace ff::test
