// Bitmap fonts: the glyph order, measuring with every spacing rule, the automatic shadow, and
// printing (shadow, fixed width, scale, rotation, mirroring, centring) as golden images of
// DejaVu fonts made by the font builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lfont.h"
#include "framework/lspritemanager.h"
#include "golden.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "sprite_fixtures.h"

namespace {

using namespace Tarko_lib;
using spritefixtures::flat;

constexpr int kStride = GX_MAX_EFB_WIDTH * 4;

u32 pixel(int x, int y) { return renderscene::screenPixel(x, y); }

// The glyph of a byte, by the font's order.
unsigned glyphOf(unsigned byte) {
    const unsigned k = byte - 0x21;
    return 16 * (k % 16) + k / 16;
}

// A font of solid white blocks whose sizes are easy to add up: 'A' 10 x 12, 'B' 8 x 12,
// 'W' 15 x 12 (the widest), 'g' 7 x 14 (the tallest), '1' 6 x 12; 0x81 and every other byte
// are frames without cells. With frames = n only the first n glyphs exist.
lSharedPtr<lSpriteBank> blockFont(unsigned frames = 256) {
    qtools::SpriteSource s{"blocks", 0, 0, false, {}, {}};
    s.frames.resize(frames);
    const struct {
        unsigned byte, w, h;
    } glyphs[] = {{'A', 10, 12}, {'B', 8, 12}, {'W', 15, 12}, {'g', 7, 14}, {'1', 6, 12}};
    for (const auto& g : glyphs)
        if (glyphOf(g.byte) < frames) s.frames[glyphOf(g.byte)].image = flat(g.w, g.h, 0xFFFFFFFF);
    return spritefixtures::buildBank({s});
}

TEST(Font, GlyphsFollowTheColumnOrder) {
    lFont font(blockFont(), "blocks");
    ASSERT_TRUE(font.HasSprite());
    EXPECT_EQ(font.m_numChars, 256);
    EXPECT_EQ(font.m_charList[0], '!');
    EXPECT_EQ(font.m_charList[1], '1');
    EXPECT_EQ(font.m_charList[2], 'A');
    EXPECT_EQ(font.m_charList[16], '"');
    EXPECT_EQ(font.m_charList[14], ' ');
    EXPECT_EQ(font.m_charList[253], ' ');
    EXPECT_EQ((unsigned char)font.m_charList[237], 0xFF);
    EXPECT_EQ(font.m_asciiMap[(int)' '], 14) << "the lowest glyph standing for space";
    EXPECT_EQ(font.m_asciiMap[(int)'A'], 2);
    EXPECT_EQ(font.m_asciiMap[0xFF], 237);
    for (int b = 0; b < 0x20; ++b) EXPECT_EQ(font.m_asciiMap[b], -1) << b;
    EXPECT_EQ(font.m_maxWidth, 15);
    EXPECT_EQ(font.m_maxHeight, 14);
}

TEST(Font, MeasuresLinesWithEverySpacingRule) {
    lFont font(blockFont(), "blocks");
    struct Case {
        const char* name;
        const char* text;
        int width, height;
        float scale = 1;
        int reduceX = 0, reduceY = 0, fixed = 0;
    } cases[] = {
        {"one glyph: its width and a pixel", "A", 11, 14},
        {"glyphs add up", "AB", 20, 14},
        {"a space is a third of the widest glyph", "A B", 25, 14},
        {"the wider of two lines", "A\nWW", 32, 28},
        {"a newline at the end counts a line", "A\n", 11, 28},
        {"the empty text is one line", "", 0, 14},
        {"control bytes take no room", "\tA\x01\x1f", 11, 14},
        {"a glyph without cells takes one pixel", "A\x81" "B", 21, 14},
        {"spacing reduction", "AB\nA", 16, 22, 1, 2, 3},
        {"a fixed width ignores the reduction", "AB", 26, 14, 1, 2, 0, 12},
        {"scaled twice", "A B", 21 + 10 + 17, 28, 2},
        {"scaled by a half, truncated", "A\nW", 8, 14, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        font.SetScale(c.scale);
        font.SetPixelSpacingReduction(c.reduceX, c.reduceY);
        font.SetFixedCharWidth(c.fixed);
        int w = -1, h = -1;
        font.GetStringBound(w, h, c.text);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    font.SetScale(1);
    font.SetPixelSpacingReduction(-3, 2);
    EXPECT_EQ(font.m_reduceSpacingPixelsX, 0);
    EXPECT_EQ(font.m_reduceSpacingPixelsY, 2);
    font.SetPixelSpacingReduction(5, 0);
    font.SetFixedCharWidth(0);
    // Characters alone take no spacing reduction; space is measured through its (empty) glyph.
    EXPECT_EQ(font.ChrWidth('A'), 11);
    EXPECT_EQ(font.ChrWidth(' '), 5);
    EXPECT_EQ(font.ChrWidth('\t'), 0);
    EXPECT_EQ(font.ChrHeight('g'), 15);
    EXPECT_EQ(font.ChrHeight(' '), 1);
    EXPECT_EQ(font.ChrHeight('\n'), 0);
    font.SetFixedCharWidth(12);
    EXPECT_EQ(font.ChrWidth('B'), 13);

    // As fractions of the display; a null text changes nothing.
    font.SetPixelSpacingReduction(0, 0);
    font.SetFixedCharWidth(0);
    float fw = -1, fh = -1;
    font.GetStringBound(fw, fh, "WW");
    EXPECT_FLOAT_EQ(fw, 32.0f / 640);
    EXPECT_FLOAT_EQ(fh, 14.0f / 480);
    font.GetStringBound(fw, fh, nullptr);
    EXPECT_FLOAT_EQ(fw, 32.0f / 640);
}

TEST(Font, GlyphsTheSpriteLacksAndAMissingSpriteTakeNoRoom) {
    // Three frames: '!', '1' and 'A'; 'B' and the space's glyph lie beyond.
    lFont few(blockFont(3), "blocks");
    int w = 0, h = 0;
    few.GetStringBound(w, h, "AB1");
    EXPECT_EQ(w, 11 + 7);
    EXPECT_EQ(few.ChrWidth('B'), 0);
    EXPECT_EQ(few.ChrHeight(' '), 0);
    EXPECT_EQ(few.m_asciiMap[(int)' '], -1);

    ReportCapture report;
    lFont none(blockFont(), "nothing");
    EXPECT_NE(report.text().find("lFont: no font sprite 'nothing'"), std::string::npos) << report.text();
    EXPECT_FALSE(none.HasSprite());
    w = h = -1;
    none.GetStringBound(w, h, "AB\nA");
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(none.ChrWidth('A'), 0);
    EXPECT_EQ(none.ChrWidth(' '), 0);
    none.Print(10, 10, "AB");
    none.PrintCenterX(10, "AB");
    lFont noBank(lSharedPtr<lSpriteBank>(), "blocks");
    noBank.Print(10, 10, "AB");
}

TEST(Font, TheAutomaticShadowSuitsTheGamesColours) {
    lFont font(blockFont(), "blocks");
    const u32 table[][2] = {{0xFFFFFFFF, 0xFF606060}, {0xFFC86464, 0xFF606060}, {0xFF00FF00, 0xFF000000},
                            {0xFFFFFF00, 0xFF000000}, {0xFFFF7F00, 0xFF000000}, {0xFF000000, 0xFFFFFFFF},
                            {0xFF7F7F7F, 0xFFFFFFFF}, {0xFF808080, 0xFFFFFFFF}};
    lFont::SetAutoShadow(true);
    for (const auto& row : table) {
        font.SetShadow(false, 0);
        font.SetColour(row[0]);
        EXPECT_TRUE(font.m_bShadow) << std::hex << row[0];
        EXPECT_EQ((u32)font.m_shadowColour, row[1]);
        EXPECT_EQ(font.GetColour(), row[0]);
        font.SetColour(row[0], true);
        EXPECT_FALSE(font.m_bShadow) << "asked for none";
    }
    font.SetShadow(true, 0xFF123456);
    font.SetColour(0xFF123456);
    EXPECT_FALSE(font.m_bShadow) << "a colour outside the table has none";
    lFont::SetAutoShadow(false);
    font.SetColour(0xFFFFFFFF);
    EXPECT_FALSE(font.m_bShadow);
}

class FontPrinting : public testing::Test {
protected:
    void SetUp() override { renderscene::start(0x203050); }
    void TearDown() override {
        lFont::SetAutoShadow(false);
        lSpriteManager::SetHackScaleNTSC(false);
        lRender::Deinit();
    }
};

TEST_F(FontPrinting, ShadowsAndCentredLinesLandOnTheirPixels) {
    lFont font(blockFont(), "blocks");
    lFont::SetAutoShadow(true);
    font.SetColour(0xFFFFFFFF);
    font.Print(100, 100, "A");
    // The shadow, one pixel right and down, shows past the glyph's right and bottom edges.
    EXPECT_EQ(pixel(105, 105), 0xFFFFFFu);
    EXPECT_EQ(pixel(110, 105), 0x606060u);
    EXPECT_EQ(pixel(105, 112), 0x606060u);
    EXPECT_EQ(pixel(100, 112), 0x203050u);
    EXPECT_EQ(pixel(111, 105), 0x203050u);

    // Centred lines: "AB" with a spacing reduction of 2 is centred on 11 + 9 = 20 pixels,
    // though it prints 9 + 8 = 17 wide; "WW" on the next line is centred on its own.
    font.SetColour(0xFFFFFFFF, true);
    font.SetPixelSpacingReduction(2, 0);
    font.PrintCenterX(200, "AB\nWW");
    EXPECT_EQ(pixel(309, 205), 0x203050u);
    EXPECT_EQ(pixel(310, 205), 0xFFFFFFu);
    EXPECT_EQ(pixel(319 + 7, 205), 0xFFFFFFu);
    EXPECT_EQ(pixel(319 + 8, 205), 0x203050u);
    EXPECT_EQ(pixel(303, 214 + 5), 0x203050u) << "(640 - 32) / 2 = 304";
    EXPECT_EQ(pixel(304, 214 + 5), 0xFFFFFFu);

    // Fractions of the display; a fixed width.
    font.SetPixelSpacingReduction(0, 0);
    font.Print(0.5f, 0.75f, "A");
    EXPECT_EQ(pixel(320, 365), 0xFFFFFFu);
    EXPECT_EQ(pixel(319, 365), 0x203050u);
    font.SetFixedCharWidth(20);
    font.Print(400, 300, "1A");
    EXPECT_EQ(pixel(400 + 21, 305), 0xFFFFFFu);
    EXPECT_EQ(pixel(400 + 20, 305), 0x203050u);
    // Tabs and control bytes print nothing.
    lrDrawHelp::Flush();
    font.Print(10, 10, "\t\x01\n");
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
}

TEST_F(FontPrinting, DejaVuTextAsThePlayerSeesIt) {
    lFont body(spritefixtures::fontBank("body14", 14), "body14");
    lFont title(spritefixtures::fontBank("title20", 20, true), "title20");
    ASSERT_TRUE(body.HasSprite() && title.HasSprite());
    lFont::SetAutoShadow(true);

    body.SetColour(0xFFFFFFFF);
    body.Print(10, 10, "The quick brown fox jumps over the lazy dog. 0123456789 (Sudoku 9x9)");
    body.SetColour(0xFFFFFF00);
    // ISO-8859-1 letters and the marks at 0x80 to 0x9F.
    body.Print(10, 32, "D\xe9j\xe0 vu: \xc0\xc9\xce\xd5\xdc \xe7\xf1\xdf\xe6\xf8 \x9c\x8c \x80 \xbf\xa1 \xab\xbb \x93\x94 \x85");
    // The eight colours of the automatic shadow.
    const u32 colours[] = {0xFFFFFFFF, 0xFFC86464, 0xFF00FF00, 0xFFFFFF00,
                           0xFFFF7F00, 0xFF000000, 0xFF7F7F7F, 0xFF808080};
    for (int i = 0; i < 8; ++i) {
        body.SetColour(colours[i]);
        body.Print(10 + 76 * i, 56, "Colour");
    }
    title.SetColour(0xFFFFFFFF);
    title.Print(10, 84, "Wordsearch - Crossword - Fitword");
    // Digits proportional and at a fixed width, one above the other.
    title.SetColour(0xFFFF7F00);
    title.Print(10, 116, "1111 2024 9876");
    title.SetFixedCharWidth(title.ChrWidth('0') + 3);
    title.Print(10, 142, "1111 2024 9876");
    title.SetFixedCharWidth(0);
    body.SetColour(0xFFFFFFFF, true);
    body.SetPixelSpacingReduction(1, 0);
    body.Print(300, 120, "Spacing reduced by one pixel");
    body.SetPixelSpacingReduction(0, 0);
    body.Print(300, 140, "Spacing as designed");
    body.SetScaleXY(2, 1.5f);
    body.SetColour(0xFF00FF00);
    body.Print(10, 176, "Scaled 2 x 1.5");
    body.SetScale(1);
    body.SetColour(0xFFC86464);
    body.Print(330, 190, "Turned", 0, 20.0f);
    body.Print(450, 190, "Mirrored", 1, 0.0f);
    body.Print(540, 190, "Upside", 2, 0.0f);
    body.SetColour(0xFFFFFFFF);
    body.PrintCenterX(280, "Centred on the display,\na second and longer line of the same text,\nand a third.");
    title.SetColour(0xFFFFFF00);
    title.PrintCenterX(0.85f, "PrintCenterX at 0.85");
    body.SetColour(0xFF808080);
    body.Print(0.02f, 0.95f, "At (0.02, 0.95)");
    EXPECT_TRUE(golden::matches("framework/font_print", golden::capture(renderscene::frame(), 640, 480, kStride)));
}

} // namespace
