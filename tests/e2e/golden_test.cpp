// The comparison of the game's frames on the sample disc with their goldens (golden.h,
// kRasterisedArt), on a real golden: what another release's librsvg, cairo and FreeType change
// passes, every change a player would see fails, and the exact comparison the renderer's own
// pictures keep fails on the least of them.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>

#include "golden.h"

namespace {

// The main menu: the Tournament button lit under the pointer, the others not, the title and the
// description panel (tests/golden/e2e/across_main_menu.png).
struct Box {
    int x0, y0, x1, y1;  // x1, y1 past the end
};
constexpr Box kTitle{240, 24, 400, 58};          // "Main Menu", white letters edged in black
constexpr Box kLitButton{25, 90, 296, 128};      // Tournament, olive face, yellow letters
constexpr Box kTournamentT{118, 104, 128, 115};  // the T of "Tournament" on that button, edge and all
constexpr Box kPanel{352, 160, 608, 334};        // the description's brown panel, inside its edge
const int kUnlitFace[3] = {92, 118, 164};        // the face of a button not lit (Quick Blast's)
const int kLitFace[3] = {92, 118, 0};

const golden::Image& mainMenu() {
    static const golden::Image image = [] {
        golden::Image im;
        EXPECT_TRUE(golden::readPng(golden::goldenPath("e2e/across_main_menu"), im));
        return im;
    }();
    return image;
}

uint8_t* at(golden::Image& im, int x, int y) { return &im.rgba[((size_t)y * im.width + x) * 4]; }

// Adds d to the red, green and blue of every pixel of the box, within 0..255.
void shade(golden::Image& im, Box b, const int d[3]) {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            for (int c = 0; c < 3; ++c) at(im, x, y)[c] = (uint8_t)std::clamp(at(im, x, y)[c] + d[c], 0, 255);
}

// What Debian 13's libraries did to every frame beside Debian 12's, at its worst: the lower half
// one level lighter and a square two levels lighter (rounding over surfaces), a scatter of single
// pixels a level darker and three levels lighter, and an anti-aliased edge of a panel, a row of
// 34 pixels, 8 levels darker in red and blue.
golden::Image otherLibraries(golden::Image im) {
    const int one[3] = {1, 1, 1}, two[3] = {2, 2, 2}, edge[3] = {-8, -1, -8};
    shade(im, {0, 240, 640, 480}, one);
    shade(im, {64, 384, 128, 448}, two);
    for (int y = 0; y < 240; y += 3)
        for (int x = (y * 7) % 11; x < 640; x += 11) {
            const int d[3] = {x % 2 ? -1 : 3, x % 2 ? -1 : 3, x % 2 ? -1 : 3};
            shade(im, {x, y, x + 1, y + 1}, d);
        }
    shade(im, {316, 181, 350, 182}, edge);
    return im;
}

TEST(GoldenComparison, WhatOtherLibraryVersionsDrawPassesButNotByteForByte) {
    const golden::Image& golden = mainMenu();
    ASSERT_EQ(640, golden.width);
    const golden::Image drawn = otherLibraries(golden);
    EXPECT_TRUE(golden::within(golden, drawn, golden::kRasterisedArt));
    EXPECT_TRUE(golden::within(golden, golden, golden::kExact));
    // The renderer's own pictures are compared byte for byte: one level of one pixel fails.
    EXPECT_FALSE(golden::within(golden, drawn, golden::kExact));
    golden::Image onePixel = golden;
    at(onePixel, 320, 240)[1] ^= 1;
    EXPECT_FALSE(golden::within(golden, onePixel, golden::kExact));
}

TEST(GoldenComparison, EveryChangeAPlayerWouldSeeFailsEvenBesideOtherLibraries) {
    const struct {
        const char* what;
        std::function<void(golden::Image&)> change;
        const char* says;  // the rule that fails it
    } kCases[] = {
        {"the title moved one pixel right",
         [](golden::Image& im) {
             for (int y = kTitle.y0; y < kTitle.y1; ++y)
                 for (int x = kTitle.x1 - 1; x > kTitle.x0; --x) memcpy(at(im, x, y), at(im, x - 1, y), 4);
         },
         "pixels differ by more than 16 levels"},
        {"the title moved one pixel down",
         [](golden::Image& im) {
             for (int y = kTitle.y1 - 1; y > kTitle.y0; --y)
                 memcpy(at(im, kTitle.x0, y), at(im, kTitle.x0, y - 1), (size_t)(kTitle.x1 - kTitle.x0) * 4);
         },
         "pixels differ by more than 16 levels"},
        {"the T of Tournament missing",
         [](golden::Image& im) {
             for (int y = kTournamentT.y0; y < kTournamentT.y1; ++y)
                 for (int x = kTournamentT.x0; x < kTournamentT.x1; ++x)
                     for (int c = 0; c < 3; ++c) at(im, x, y)[c] = (uint8_t)kLitFace[c];
         },
         "pixels differ by more than 16 levels"},
        {"the Tournament button not lit",
         [](golden::Image& im) {
             for (int y = kLitButton.y0; y < kLitButton.y1; ++y)
                 for (int x = kLitButton.x0; x < kLitButton.x1; ++x)
                     if (std::equal(kLitFace, kLitFace + 3, at(im, x, y), [](int a, uint8_t b) { return a == b; }))
                         for (int c = 0; c < 3; ++c) at(im, x, y)[c] = (uint8_t)kUnlitFace[c];
         },
         "pixels differ by more than 16 levels"},
        {"the button's letters white, not yellow",
         [](golden::Image& im) {
             for (int y = kLitButton.y0 + 8; y < kLitButton.y1 - 8; ++y)
                 for (int x = kLitButton.x0 + 8; x < kLitButton.x1 - 8; ++x)
                     if (at(im, x, y)[0] > 200 && at(im, x, y)[2] < 40) at(im, x, y)[2] = 255;
         },
         "pixels differ by more than 16 levels"},
        // Under the pixel limit, over a surface: the block limit's.
        {"the panel 12 levels redder",
         [](golden::Image& im) {
             const int d[3] = {12, 0, 0};
             shade(im, kPanel, d);
         },
         "blocks of 8x8 differ on average by more than 3 levels"},
        {"the panel 5 levels darker",
         [](golden::Image& im) {
             const int d[3] = {-5, -5, -5};
             shade(im, kPanel, d);
         },
         "blocks of 8x8 differ on average by more than 3 levels"},
    };
    const golden::Image& golden = mainMenu();
    ASSERT_EQ(640, golden.width);
    for (const auto& c : kCases) {
        // Alone, and drawn with the other libraries' differences under it.
        golden::Image changed = golden;
        c.change(changed);
        golden::Image both = otherLibraries(golden);
        c.change(both);
        for (const golden::Image* drawn : {&changed, &both}) {
            const ::testing::AssertionResult same = golden::within(golden, *drawn, golden::kRasterisedArt);
            EXPECT_FALSE(same) << c.what;
            EXPECT_NE(std::string::npos, std::string(same.message()).find(c.says)) << c.what << ": " << same.message();
        }
    }
}

// The picture of the differences shows both kinds: red where a pixel is over its limit, magenta
// over the rest of a block over its limit, the golden in grey elsewhere.
TEST(GoldenComparison, TheDifferencePictureMarksPixelsAndBlocks) {
    golden::Image golden = mainMenu();
    ASSERT_EQ(640, golden.width);
    golden::Image drawn = otherLibraries(golden);
    const int redder[3] = {12, 0, 0}, far[3] = {40, 40, 40};
    shade(drawn, kPanel, redder);
    shade(drawn, {10, 10, 11, 11}, far);
    const golden::Image diff = golden::difference(golden, drawn, golden::kRasterisedArt);
    auto colour = [&](int x, int y) {
        const uint8_t* p = &diff.rgba[((size_t)y * diff.width + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_EQ("255,0,0", colour(10, 10));
    EXPECT_EQ("255,0,255", colour(400, 200));
    const uint8_t* g = &golden.rgba[((size_t)300 * golden.width + 100) * 4];
    const int grey = (g[0] + g[1] + g[2]) / 6;
    EXPECT_EQ(std::to_string(grey) + "," + std::to_string(grey) + "," + std::to_string(grey), colour(100, 300));
}

} // namespace
