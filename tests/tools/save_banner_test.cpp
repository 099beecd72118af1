// The save banner's pictures: RGB5A3 texels in tiles, exactly the sizes the game checks, and
// mksaveimage, which writes them from PNG or SVG pictures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "qtools/save_banner.h"
#include "qtools/texture_tiles.h"
#include "temp_dir.h"

namespace {

using qtools::Bytes;
using qtools::Image;

// Checks that pictures become the 16-bit texels the game reads, and that the mksaveimage program
// writes such texels from a file. Pixels placed by this setter go through tileRgb5a3 and are
// compared with texels worked out by hand, then come back through untileRgb5a3 to show what the
// rounding costs. The banner and icon writers are held to one picture size each. The last test
// runs the program in a shell and judges it by its exit status and its output file.
void set(Image& image, unsigned x, unsigned y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = image.at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

TEST(Rgb5a3, TexelsAreBigEndianInTilesOfFourByFour) {
    Image image(8, 8);
    set(image, 0, 0, 255, 0, 0, 255);      // opaque red
    set(image, 1, 0, 0, 255, 0, 250);      // alpha rounds to 7 of 7: opaque
    set(image, 0, 1, 255, 255, 255, 128);  // alpha 4 of 7, white 15 of 15
    set(image, 4, 0, 8, 16, 132, 255);     // first texel of the second tile
    set(image, 0, 4, 0, 0, 255, 36);       // first texel of the third tile: alpha 1 of 7
    Bytes tiled = qtools::tileRgb5a3(image);
    ASSERT_EQ(128u, tiled.size());
    EXPECT_EQ((Bytes{0xFC, 0x00, 0x83, 0xE0}), Bytes(tiled.begin(), tiled.begin() + 4));
    // A clear top bit marks a texel that carries alpha: 0, then 100 for alpha 4, then 1111 three
    // times is 0x4FFF.
    EXPECT_EQ((Bytes{0x4F, 0xFF}), Bytes(tiled.begin() + 8, tiled.begin() + 10)) << "row 1 starts at texel 4";
    EXPECT_EQ(0x0000, tiled[2 * 2] << 8 | tiled[2 * 2 + 1]) << "transparent black";
    // A tile is 16 texels of 2 bytes, so the second starts at byte 32 and the third at byte 64.
    // With the opaque bit in front, 1 00001 00010 10000 is 0x8450.
    EXPECT_EQ(0x8450, tiled[32] << 8 | tiled[33]);  // 1, 2, 16 of 31
    EXPECT_EQ(0x100F, tiled[64] << 8 | tiled[65]);

    // Read back, every channel lands on its nearest step widened to 8 bits.
    Image back = qtools::untileRgb5a3(tiled, 8, 8);
    EXPECT_EQ(255, back.at(0, 0)[0]);
    EXPECT_EQ(255, back.at(1, 0)[3]);
    EXPECT_EQ(146, back.at(0, 1)[3]);  // 4 of 7
    EXPECT_EQ(132, back.at(4, 0)[2]);
    EXPECT_EQ(qtools::tileRgb5a3(back), tiled) << "quantised pixels survive a second round";
    // 8 x 4 texels take 64 bytes, so 128 bytes do not fit that size.
    EXPECT_THROW(qtools::untileRgb5a3(tiled, 8, 4), std::invalid_argument);
    EXPECT_THROW(qtools::tileRgb5a3(Image(6, 4)), std::invalid_argument);
}

TEST(SaveBanner, PicturesOfTheRightSizeGiveTheSizesTheGameChecks) {
    EXPECT_EQ(qtools::kSaveBannerBytes, qtools::writeSaveBanner(Image(192, 64)).size());
    EXPECT_EQ(qtools::kSaveIconBytes, qtools::writeSaveIcon(Image(48, 48)).size());
    EXPECT_THROW(qtools::writeSaveBanner(Image(48, 48)), std::invalid_argument);
    EXPECT_THROW(qtools::writeSaveIcon(Image(64, 48)), std::invalid_argument);
}

TEST(SaveBanner, MksaveimageWritesFromSvgAndRefusesAPngOfAnotherSize) {
    TempDir dir("quorlin-mksaveimage");
    std::ofstream(dir / "icon.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                       "<rect width='10' height='10' fill='#00ff00'/></svg>";
    qtools::savePng(Image(48, 48), dir / "icon.png");
    auto run = [&](const std::string& args) {
        std::string cmd = std::string(QUORLIN_MKSAVEIMAGE) + " " + args + " >/dev/null 2>" + (dir / "err.log");
        int status = std::system(cmd.c_str());
        // A program ended by a signal has no exit status; -1 matches none of the expected values.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(0, run("--icon " + (dir / "icon.svg") + " " + (dir / "icon.bin")));
    std::ifstream in(dir / "icon.bin", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(qtools::kSaveIconBytes, bytes.size());
    EXPECT_EQ(0x83, bytes[0]) << "opaque green, stretched over the icon";
    // 48 x 48 texels of 2 bytes are 4608 bytes, so this is the low byte of the last texel, 0x83E0
    // again.
    EXPECT_EQ(0xE0, bytes[4607]);
    EXPECT_EQ(1, run((dir / "icon.png") + " " + (dir / "banner.bin"))) << "a 48 x 48 PNG is no banner";
    EXPECT_EQ(2, run("--bogus x y"));
}

} // namespace
