// The sprite-bank tools: tiled pages, collision masks, packing, pictures, the description and
// the font builder. Banks read back through the loader are tested with the loader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "qtools/font_builder.h"
#include "qtools/image.h"
#include "qtools/sprite_builder.h"
#include "qtools/sprite_description.h"
#include "qtools/texture_tiles.h"

namespace {

using qtools::Bytes;
using qtools::Image;

// A folder of its own under the temporary directory, removed with its files.
class TempDir {
public:
    // Checks the path from pictures, description text and font faces to a finished sprite bank.
    // Sources are built in memory or parsed from a description, buildSpriteBank turns them into
    // tables that refer to each other by index, and the tests follow those indices back to pixels,
    // boxes and names. The font tests mostly build a plain face and a variant of it and compare
    // the two glyph by glyph, using glyphOf to find a character's frame. Tests that need files on
    // disk make them through TempDir, whose path stays empty when the folder cannot be created.
    TempDir() {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorlin-tools-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        for (const std::string& f : m_files) remove((m_path + "/" + f).c_str());
        // rmdir takes away an empty folder and nothing else, so the files must go first. A file
        // written here without being named through file() would keep the folder in place.
        rmdir(m_path.c_str());
    }
    // Notes the name for the destructor, writes the text and returns the full path. Without text
    // it leaves an empty file, which is how the tests get a path for savePng to write to.
    std::string file(const std::string& name, const std::string& text = "") {
        m_files.push_back(name);
        std::ofstream(m_path + "/" + name, std::ios::binary) << text;
        return m_path + "/" + name;
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// The colour is packed as 0xRRGGBBAA: 0x102030FF gives red 0x10, green 0x20, blue 0x30 and full
// alpha.
Image filled(unsigned w, unsigned h, std::uint32_t rgba) {
    Image im(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            std::uint8_t* p = im.at(x, y);
            p[0] = (std::uint8_t)(rgba >> 24);
            p[1] = (std::uint8_t)(rgba >> 16);
            p[2] = (std::uint8_t)(rgba >> 8);
            p[3] = (std::uint8_t)rgba;
        }
    return im;
}

TEST(TextureTiles, Argb8888TilesHoldAlphaRedThenGreenBlue) {
    // The picture is two tiles by two, and the channels are simple functions of x and y, so a byte
    // that lands in the wrong place tells which pixel it came from. Alpha runs from 0x80 at (0,0)
    // to 0xBF at (7,7) without a repeat.
    Image im(8, 8);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x) {
            std::uint8_t* p = im.at(x, y);
            p[0] = (std::uint8_t)x;              // R
            p[1] = (std::uint8_t)(0x10 + y);     // G
            p[2] = (std::uint8_t)(x + 8 * y);    // B
            p[3] = (std::uint8_t)(0x80 + x + 8 * y);  // A
        }
    Bytes t = qtools::tileArgb8888(im);
    // 64 pixels of 4 bytes, which makes four tiles of 64 bytes: 32 for the (A, R) pairs, then 32
    // for the (G, B) pairs.
    ASSERT_EQ(256u, t.size());
    // First tile: (A, R) of (0,0), (1,0) ... row by row; (G, B) pairs 32 bytes on.
    EXPECT_EQ((Bytes{0x80, 0, 0x81, 1}), Bytes(t.begin(), t.begin() + 4));
    EXPECT_EQ((Bytes{0x88, 0}), Bytes(t.begin() + 8, t.begin() + 10)) << "fifth pixel is (0,1)";
    EXPECT_EQ((Bytes{0x10, 0, 0x10, 1}), Bytes(t.begin() + 32, t.begin() + 36));
    // Tiles run left to right, then down.
    EXPECT_EQ((Bytes{0x84, 4}), Bytes(t.begin() + 64, t.begin() + 66)) << "second tile starts at (4,0)";
    // Pixel (0,4) has alpha 0x80 + 8 * 4 = 0xA0 and red 0. Its green 0x14 and blue 32 follow 32
    // bytes later, at 160.
    EXPECT_EQ((Bytes{0xA0, 0}), Bytes(t.begin() + 128, t.begin() + 130)) << "third tile starts at (0,4)";
    EXPECT_EQ((Bytes{0x14, 32}), Bytes(t.begin() + 160, t.begin() + 162));

    Image back = qtools::untileArgb8888(t, 8, 8);
    EXPECT_EQ(im.pixels, back.pixels);
    // A width of 6 does not divide into tiles 4 pixels wide, so it is refused rather than padded.
    EXPECT_THROW(qtools::tileArgb8888(Image(6, 8)), std::invalid_argument);
}

TEST(CollisionMask, OneBitPerBlockTheLastColumnAndRowTakeTheRest) {
    // Blocks are 4 x 4 pixels, counted by rounding down, and each row of blocks starts on a new
    // byte with its leftmost block in the top bit. For 10 x 9 that is 2 x 2 blocks: pixel (9,8)
    // would fall in block (2,2), is counted to (1,1), and so sets 0x40 in the second byte. A
    // picture 36 wide has 9 blocks, which need two bytes a row.
    struct Case {
        const char* name;
        unsigned w, h;
        std::vector<std::pair<unsigned, unsigned>> solid;  // pixels at full alpha
        Bytes expected;
    } cases[] = {
        {"under one block wide", 3, 8, {{1, 1}}, {}},
        {"under one block high", 8, 3, {{1, 1}}, {}},
        {"first block", 8, 8, {{0, 0}}, {0x80, 0x00}},
        {"remainder pixels count to the last block", 10, 9, {{9, 8}}, {0x00, 0x40}},
        {"ninth column in a second byte", 36, 4, {{32, 3}}, {0x00, 0x80}},
        {"blocks in every row", 8, 8, {{4, 0}, {0, 4}}, {0x40, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image im(c.w, c.h);
        // Alpha alone is set and the colour stays black, so the mask must come from alpha. One
        // solid pixel is enough to make its whole block solid.
        for (auto [x, y] : c.solid) im.at(x, y)[3] = 255;
        EXPECT_EQ(c.expected, qtools::collisionMask(im));
    }
    Image faint(4, 4);
    // 127 and 128 lie on either side of the threshold, so a change of the comparison by a single
    // step shows up here.
    faint.at(2, 2)[3] = 127;
    EXPECT_EQ(Bytes{0x00}, qtools::collisionMask(faint)) << "less than half opaque is not solid";
    faint.at(2, 2)[3] = 128;
    EXPECT_EQ(Bytes{0x80}, qtools::collisionMask(faint));
}

// Puts each frame back together from the page pictures, as the renderer draws it.
Image reassemble(const qtools::SpriteBankRecords& r, const std::vector<Image>& pages, std::size_t frameIndex) {
    const qtools::BankFrame& f = r.frames[frameIndex];
    // The frame starts out transparent, and pixels that no cell covers stay so. That is how the
    // border removed by trimming comes back.
    Image out(f.width, f.height);
    // A frame owns a run of neighbouring entries in the cell table, numCells long from cellIndex.
    // With no cells the loop does nothing and the result is a blank picture of the frame's size.
    for (std::uint32_t c = f.cellIndex; c < f.cellIndex + f.numCells; ++c) {
        const qtools::BankCell& cell = r.cells[c];
        for (unsigned y = 0; y < cell.h; ++y)
            for (unsigned x = 0; x < cell.w; ++x) {
                // A cell has two positions: x and y say where it lies on its page, offsetX and
                // offsetY where it belongs in the frame. Mixing them up would still copy pixels,
                // but to the wrong place.
                const std::uint8_t* p = pages[cell.pageIndex].at(cell.x + x, cell.y + y);
                std::copy(p, p + 4, out.at(cell.offsetX + x, cell.offsetY + y));
            }
    }
    return out;
}

TEST(SpriteBuilder, PacksTrimmedAndSplitCellsIntoPowerOfTwoPages) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::vector<qtools::SpriteSource> sprites;
    for (int s = 0; s < 6; ++s) {
        qtools::SpriteSource sprite;
        sprite.name = "sprite" + std::to_string(s);
        for (int f = 0; f < 3; ++f) {
            // A coloured block inside a transparent border; one frame larger than a page.
            unsigned w = s == 5 && f == 0 ? 150 : 4 + rng() % 40, h = 4 + rng() % 30;
            // The block sits at (2,3), which leaves 2 clear columns on the left, 4 on the right, 3
            // rows above and 2 below. With unequal margins, a trim that confuses sides or axes
            // cannot pass by luck.
            Image im(w + 6, h + 5);
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x) {
                    std::uint8_t* p = im.at(x + 2, y + 3);
                    p[0] = (std::uint8_t)rng();
                    p[1] = (std::uint8_t)rng();
                    p[2] = (std::uint8_t)rng();
                    // Alpha runs from 1 to 255 and is not 0 inside the block, so the visible
                    // pixels fill the block exactly and even the faintest must survive trimming.
                    p[3] = (std::uint8_t)(1 + rng() % 255);
                }
            sprite.frames.push_back({im});
        }
        sprites.push_back(sprite);
    }
    // A wholly transparent frame, put last so that frames.back() finds it in the checks below.
    sprites.push_back({"blank", 0, 0, true, {{Image(5, 5)}}, {}});

    qtools::BankBuildOptions options;
    options.maxPageSize = 64;
    std::vector<Image> pages;
    // Besides the encoded records, the builder hands back the page pictures before tiling through
    // the last argument. The checks use these to look at cells without decoding the page data.
    qtools::SpriteBankRecords r = qtools::buildSpriteBank(sprites, options, &pages);
    ASSERT_EQ(r.pages.size(), pages.size());
    ASSERT_GE(r.pages.size(), 2u);

    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        const qtools::BankPage& page = r.pages[p];
        EXPECT_EQ(30u, page.type);
        // A power of two has a single bit set, so n & (n - 1) is 0: 64 & 63 is 0, while 48 & 47 is
        // 32.
        EXPECT_TRUE(page.width >= 8 && page.width <= 64 && !(page.width & (page.width - 1))) << page.width;
        EXPECT_TRUE(page.height >= 8 && page.height <= 64 && !(page.height & (page.height - 1))) << page.height;
        EXPECT_EQ(page.width, pages[p].width);
        // Each page's data must start where the one before it ends, and the first at 0. Together
        // with the total size checked after the loop, this rules out gaps, overlaps and stray
        // bytes at the end.
        EXPECT_EQ(p ? r.pages[p - 1].dataIndex + r.pages[p - 1].size : 0u, page.dataIndex) << "streams back to back";
    }
    EXPECT_EQ(r.pageData.size(), (std::size_t)r.pages.back().dataIndex + r.pages.back().size);

    // Cells with their one-pixel edge lie inside their page and never overlap.
    for (std::size_t a = 0; a < r.cells.size(); ++a) {
        const qtools::BankCell& c = r.cells[a];
        ASSERT_LT(c.pageIndex, r.pages.size());
        EXPECT_GE(c.x, 1u);
        EXPECT_GE(c.y, 1u);
        EXPECT_LE(c.x + c.w + 1, r.pages[c.pageIndex].width);
        EXPECT_LE(c.y + c.h + 1, r.pages[c.pageIndex].height);
        for (std::size_t b = a + 1; b < r.cells.size(); ++b) {
            const qtools::BankCell& d = r.cells[b];
            // Both cells are widened by their one-pixel edge before they are compared, and edges
            // may touch but not be shared. A cell at x 1 with width 10 takes columns 0 to 11 with
            // its edge, so a neighbour to its right must have x of at least 13. Cells on different
            // pages are apart whatever their positions.
            bool apart = c.pageIndex != d.pageIndex || c.x + c.w + 1 <= d.x - 1 || d.x + d.w + 1 <= c.x - 1 ||
                         c.y + c.h + 1 <= d.y - 1 || d.y + d.h + 1 <= c.y - 1;
            EXPECT_TRUE(apart) << "cells " << a << " and " << b;
        }
    }

    // Every frame comes back whole: trimmed cells cover exactly its visible pixels.
    std::size_t frame = 0;
    // Frames of all sprites lie in one table in the order of the sources, so a single running
    // index serves both loops and must go up once for each frame.
    for (const qtools::SpriteSource& s : sprites) {
        for (const qtools::FrameSource& f : s.frames) {
            SCOPED_TRACE(s.name + " frame " + std::to_string(frame));
            Image back = reassemble(r, pages, frame);
            ASSERT_EQ(f.image.width, back.width);
            for (unsigned y = 0; y < back.height; ++y)
                for (unsigned x = 0; x < back.width; ++x)
                    if (f.image.alpha(x, y) || back.alpha(x, y)) {
                        // Pixels are compared where either picture is visible, so a stray pixel
                        // fails just as a missing one does. Colour under pixels transparent in
                        // both is left out, since trimming may drop it.
                        ASSERT_EQ(0, memcmp(f.image.at(x, y), back.at(x, y), 4)) << x << "," << y;
                    }
            ++frame;
        }
    }
    // Five sprites of three frames come first, so index 15 is the first frame of the sixth, 150
    // visible pixels wide. A page of 64 less two edge pixels holds 62 columns, and 150 columns
    // need three such cells.
    EXPECT_GE(r.frames[15].numCells, 3u) << "a frame wider than a page is split";
    EXPECT_EQ(0u, r.frames.back().numCells) << "a blank frame has no cells";
    // The box keeps the picture's full width although nothing of it is stored on a page.
    EXPECT_EQ(5u, r.frames.back().width);

    std::vector<Image> again;
    // The same sources and options must give the same bytes, so the packing may not depend on
    // anything that varies between calls.
    EXPECT_EQ(r.pageData, qtools::buildSpriteBank(sprites, options, &again).pageData) << "deterministic";
}

TEST(SpriteBuilder, RecordsNamesBoxesHotSpotsAndMasks) {
    qtools::SpriteSource a;
    a.name = "wii_button";
    a.frames.push_back({filled(12, 8, 0xFF0000FF), 0, 0, 0, 0, true});
    // The numbers after the picture are the offset (3,4) and a total width of 30, as the checks on
    // frame 1 read them back. The last value asks for a collision mask.
    a.frames.push_back({filled(20, 6, 0x00FF00FF), 3, 4, 30, 0, false});
    a.hotSpots = {{"centre", 6, 4}, {"tip", 0, 1}};
    qtools::SpriteSource b;
    b.name = "wii_boxed";
    b.width = 40;
    b.height = 30;
    b.frames.push_back({filled(2, 2, 0xFFFFFFFF), 0, 0, 0, 0, true});
    b.hotSpots = {{"centre", 20, 15}};

    qtools::SpriteBankRecords r = qtools::buildSpriteBank({a, b});
    ASSERT_EQ(2u, r.sprites.size());
    EXPECT_EQ("wii_button", r.nameAt(r.sprites[0].nameIndex));
    EXPECT_EQ("wii_boxed", r.nameAt(r.sprites[1].nameIndex));
    // Width and height are taken separately: 20 from the second frame, 8 from the first. Neither
    // the offset of 3 nor the total width of 30 enters into the box.
    EXPECT_EQ(20u, r.sprites[0].width) << "the largest frame's box";
    EXPECT_EQ(8u, r.sprites[0].height);
    EXPECT_EQ(40u, r.sprites[1].width);
    // Both indices count over the whole bank. The first sprite has two frames and two hot spots,
    // so the second sprite starts at 2 in each table.
    EXPECT_EQ(2u, r.sprites[1].frameIndex);
    EXPECT_EQ(2u, r.sprites[1].hotSpotIndex);
    ASSERT_EQ(3u, r.hotSpots.size());
    EXPECT_EQ(r.hotSpots[0].nameIndex, r.hotSpots[2].nameIndex) << "one name, stored once";
    EXPECT_EQ("tip", r.nameAt(r.hotSpots[1].nameIndex));
    EXPECT_EQ(1u, r.hotSpots[1].y);

    EXPECT_EQ(0u, r.frames[0].collisionIndex);
    // 12 x 8 pixels are three blocks by two rows; three solid blocks from the top bit down are
    // 1110 0000, or 0xE0, once a row. The other two frames add no bytes here.
    EXPECT_EQ((Bytes{0xE0, 0xE0}), r.collisionData) << "12 x 8: two rows of three solid blocks";
    EXPECT_EQ(qtools::kBankNoCollision, r.frames[1].collisionIndex);
    EXPECT_EQ(qtools::kBankNoCollision, r.frames[2].collisionIndex) << "under 4 pixels: no mask";
    EXPECT_EQ(3u, r.frames[1].offsetX);
    EXPECT_EQ(4u, r.frames[1].offsetY);
    EXPECT_EQ(30u, r.frames[1].totalW);

    qtools::SpriteSource empty;
    empty.name = "empty";
    // A sprite without frames is an error, unlike a sprite with a blank frame, which is stored.
    EXPECT_THROW(qtools::buildSpriteBank({empty}), std::invalid_argument);
    qtools::BankBuildOptions odd;
    // 100 is not a power of two, and the builder refuses it instead of rounding to 64 or 128.
    odd.maxPageSize = 100;
    EXPECT_THROW(qtools::buildSpriteBank({a}, odd), std::invalid_argument);
}

TEST(Pictures, SvgRendersToStraightAlphaAtTheSizeGiven) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='5' height='3' viewBox='0 0 5 3'>"
        "<rect width='5' height='3' fill='#ff0000' fill-opacity='0.5'/></svg>";
    // Without a size argument the picture takes the width and height of its own svg element.
    Image own = qtools::renderSvgText(svg);
    EXPECT_EQ(5u, own.width);
    EXPECT_EQ(3u, own.height);
    Image big = qtools::renderSvgText(svg, 10, 6);
    ASSERT_EQ(10u, big.width);
    const std::uint8_t* p = big.at(4, 3);
    // Red at half opacity stays 255. With colour multiplied by alpha it would read about 128, and
    // the edges of sprites would be drawn too dark.
    EXPECT_EQ(255, p[0]) << "colour is not premultiplied";
    EXPECT_EQ(0, p[1]);
    EXPECT_NEAR(128, p[3], 1);

    // The viewBox alone does not count as a size, since it gives only the coordinates of the
    // drawing.
    EXPECT_THROW(qtools::renderSvgText("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 5 3'/>"),
                 std::runtime_error)
        << "no size of its own and none given";
    // A size is passed here so that the text itself is the one thing left to object to.
    EXPECT_THROW(qtools::renderSvgText("not svg", 4, 4), std::runtime_error);
}

TEST(BankDescription, ReadsSpritesFramesHotSpotsAndFonts) {
    TempDir dir;
    // Stops before any file is written if the constructor could not make its folder.
    ASSERT_FALSE(dir.path().empty());
    qtools::savePng(filled(6, 4, 0x102030FF), dir.file("six.png"));
    dir.file("disc.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
             "<circle cx='4' cy='4' r='4' fill='#0f0'/></svg>");
    // The pictures are named without a folder and are found beside the description, which is why
    // all three files go into the same directory.
    std::string path = dir.file("bank.txt",
                                "# a test bank\n"
                                "page 128\n"
                                "sprite wii_ptr size 16 12 mask\n"
                                "  frame disc.svg            # rendered at the sprite's size\n"
                                "  frame disc.svg size 8 8 at 2 3 total 20 0\n"
                                "  hotspot tip 1 2\n"
                                "sprite \"two words\" notrim\n"
                                "  frame six.png size 6 4 mask\n"
                                "font small face DejaVuSans.ttf size 9 bold\n");
    qtools::BankDescription bank = qtools::loadBankDescription(path);
    EXPECT_EQ(128u, bank.options.maxPageSize);
    ASSERT_EQ(3u, bank.sprites.size());

    const qtools::SpriteSource& ptr = bank.sprites[0];
    EXPECT_EQ("wii_ptr", ptr.name);
    EXPECT_EQ(16u, ptr.width);
    ASSERT_EQ(2u, ptr.frames.size());
    // The disc is 8 x 8 by its own size, but a frame line without a size takes the sprite's 16 x
    // 12. The next frame gives its own size and keeps 8.
    EXPECT_EQ(16u, ptr.frames[0].image.width);
    EXPECT_EQ(12u, ptr.frames[0].image.height);
    // The word mask stands on the sprite line here and reaches its frame; in the second sprite it
    // stands on the frame line itself.
    EXPECT_TRUE(ptr.frames[0].mask);
    EXPECT_EQ(8u, ptr.frames[1].image.width);
    EXPECT_EQ(2u, ptr.frames[1].offsetX);
    EXPECT_EQ(3u, ptr.frames[1].offsetY);
    EXPECT_EQ(20u, ptr.frames[1].totalW);
    ASSERT_EQ(1u, ptr.hotSpots.size());
    EXPECT_EQ("tip", ptr.hotSpots[0].name);
    EXPECT_EQ(2u, ptr.hotSpots[0].y);

    const qtools::SpriteSource& two = bank.sprites[1];
    EXPECT_EQ("two words", two.name);
    EXPECT_FALSE(two.trim);
    EXPECT_EQ(0x10, two.frames[0].image.at(0, 0)[0]);
    EXPECT_TRUE(two.frames[0].mask);

    EXPECT_EQ("small", bank.sprites[2].name);
    // A font line adds an ordinary sprite to the same list, with one frame for each glyph, in the
    // place where the line stands.
    EXPECT_EQ(256u, bank.sprites[2].frames.size());
}

TEST(BankDescription, MistakesNameTheirLine) {
    TempDir dir;
    qtools::savePng(filled(6, 4, 0xFFFFFFFF), dir.file("six.png"));
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"frame six.png\n", "t.txt:1: a frame needs a sprite line above it"},
        {"sprite a\n\nhotspot x 1\n", "t.txt:3: missing y"},
        {"sprite a\nframe six.png size 8 8\n", "t.txt:2:"},
        {"sprite a\nframe none.png\n", "t.txt:2:"},
        {"sprite a\nframe six.png at 1 -2\n", "t.txt:2: bad y '-2'"},
        {"sprite a size 4\n", "t.txt:1: missing height"},
        {"page 100\n", "t.txt:1: the page side must be a power of two"},
        {"sprite \"a\n", "t.txt:1: unclosed quote"},
        {"sprit a\n", "t.txt:1: unknown statement 'sprit'"},
        {"sprite a shiny\n", "t.txt:1: unknown sprite option 'shiny'"},
        {"font f size 10\n", "t.txt:1: a font needs a face"},
        {"font f face nosuchface.ttf size 10\n", "t.txt:1: nosuchface.ttf: no such font file"},
        {"sprite a\nsprite b\nframe six.png\n", "t.txt: sprite 'a' has no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The folder is where pictures are looked up; the last argument is just the name put
            // at the head of messages, so t.txt need not exist.
            qtools::parseBankDescription(c.text, dir.path(), "t.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Finding the text at position 0 makes it a required prefix. Entries that stop after
            // the line number leave the rest of the wording open.
            EXPECT_EQ(0u, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
}

// The box of a glyph as the font measures it: the span of its cells.
unsigned glyphWidth(const qtools::SpriteBankRecords& r, unsigned glyph) {
    // The font has to be the first sprite of the bank, as it is wherever a bank is built from one
    // font here.
    const qtools::BankFrame& f = r.frames[r.sprites[0].frameIndex + glyph];
    // Glyphs without cells have width 0. Leaving early also keeps the starting values of lo and hi
    // out of the subtraction below.
    if (!f.numCells) return 0;
    unsigned lo = ~0u, hi = 0;
    for (std::uint32_t c = f.cellIndex; c < f.cellIndex + f.numCells; ++c) {
        lo = std::min(lo, r.cells[c].offsetX);
        hi = std::max(hi, r.cells[c].offsetX + r.cells[c].w);
    }
    // A wide glyph may be split, so the span is taken over all its cells: one at offset 0 with
    // width 10 and one at 10 with width 4 give 14.
    return hi - lo;
}

// The glyph order is a 16 x 16 grid with rows and columns swapped: 'A' is 0x20 past '!', so 16 * 0
// + 2 = 2, and the double quote, one past '!', is 16. The byte must be at least 0x21, or the
// subtraction wraps. Glyph 14 would belong to 0x21 + 224 = 0x101, which is past the last byte.
unsigned glyphOf(unsigned byte) {
    unsigned k = byte - 0x21;
    return 16 * (k % 16) + k / 16;
}

// Rows of a glyph's cell that hold ink (alpha at least half).
std::pair<unsigned, unsigned> inkRows(const qtools::SpriteSource& font, unsigned byte) {
    const Image& im = font.frames[glyphOf(byte)].image;
    // The result is half-open: top is the first inked row and bottom the row after the last. A
    // glyph without ink gives top = height and bottom = 0.
    unsigned top = im.height, bottom = 0;
    for (unsigned y = 0; y < im.height; ++y)
        for (unsigned x = 0; x < im.width; ++x)
            if (im.alpha(x, y) >= 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return {top, bottom};
}

TEST(FontBuilder, GlyphsInFontOrderWithSensibleWidths) {
    qtools::SpriteSource font = qtools::buildFontSprite({"quorlin20", "DejaVuSans.ttf", 20});
    qtools::SpriteBankRecords r = qtools::buildSpriteBank({font});
    ASSERT_EQ(256u, r.sprites[0].numFrames);
    EXPECT_EQ(0u, glyphOf(0x21));
    EXPECT_EQ(1u, glyphOf('1'));
    EXPECT_EQ(2u, glyphOf('A'));
    EXPECT_EQ(16u, glyphOf('"'));

    // Space and the glyphs past 0xFF are frames without cells, and so are bytes with no letter.
    for (unsigned g : {14u, 15u, 31u, 255u, glyphOf(0x7F), glyphOf(0x81), glyphOf(0x9D)})
        EXPECT_EQ(0u, glyphWidth(r, g)) << "glyph " << g;
    // Every letter of the eight languages is there.
    for (unsigned byte : {0xC0u, 0xC4u, 0xC7u, 0xC9u, 0xD1u, 0xD6u, 0xDFu, 0xE0u, 0xE8u, 0xEAu, 0xEFu, 0xF1u,
                          0xF4u, 0xF9u, 0xFCu, 0xBFu, 0xA1u, 0x9Cu, 0x8Cu})
        EXPECT_GT(glyphWidth(r, glyphOf(byte)), 2u) << std::hex << byte;
    // A trimmed blank picture has no cells and would measure 0, so the no-break space must keep
    // its cell although it has nothing to show.
    EXPECT_GT(glyphWidth(r, glyphOf(0xA0)), 2u) << "a no-break space keeps its width";

    // Widths follow the letters, so a transposed order would show.
    EXPECT_GT(glyphWidth(r, glyphOf('W')), 2 * glyphWidth(r, glyphOf('i')));
    EXPECT_GT(glyphWidth(r, glyphOf('m')), glyphWidth(r, glyphOf('n')));
    // Digits share one width, so a changing number keeps its length on screen.
    for (unsigned d = '1'; d <= '9'; ++d) EXPECT_EQ(glyphWidth(r, glyphOf('0')), glyphWidth(r, glyphOf(d)));
    EXPECT_EQ(glyphWidth(r, glyphOf('E')), glyphWidth(r, glyphOf(0xC9))) << "E and E acute";
    unsigned widest = 0;
    for (unsigned g = 0; g < 256; ++g) widest = std::max(widest, glyphWidth(r, g));
    // With integer division the two bounds allow a widest glyph of 15 to 26 pixels.
    EXPECT_GE(widest / 3, 5u) << "a space of a third of the widest glyph";
    EXPECT_LE(widest / 3, 8u);

    // One line height for all; the baseline at one row: underscore low, macron high.
    unsigned line = r.sprites[0].height;
    EXPECT_GE(line, 20u);
    EXPECT_LE(line, 30u);
    // Frames of width 0 have no picture to measure, so the common line height is asked only of the
    // others.
    for (unsigned g = 0; g < 256; ++g)
        if (font.frames[g].image.width) {
            EXPECT_EQ(line, font.frames[g].image.height);
        }
    auto underscore = inkRows(font, '_'), macron = inkRows(font, 0xAF), x = inkRows(font, 'x'), cap = inkRows(font, 'X');
    // Since the second value is the row after the last, x.second is the first row under the
    // baseline. The underscore may start on that row but not above it.
    EXPECT_GT(underscore.first, x.second - 1) << "below the baseline";
    EXPECT_LT(macron.second, x.first + 1) << "above the x-height";
    EXPECT_EQ(x.second, cap.second) << "x and X share the baseline";
    EXPECT_LT(cap.first, x.first);

    qtools::SpriteSource bold = qtools::buildFontSprite({"bold", "DejaVuSans.ttf", 20, true});
    EXPECT_GT(bold.frames[glyphOf('H')].image.width, font.frames[glyphOf('H')].image.width) << "emboldened";
    EXPECT_THROW(qtools::buildFontSprite({"x", "DejaVuSans.ttf", 0}), std::invalid_argument);

    // An ink colours every pixel of every glyph; the coverage stays the alpha.
    qtools::FontSpec inked{"inked", "DejaVuSans.ttf", 20};
    // The ink is 0xRRGGBB without alpha, so 0x8088A8 must show up as the bytes 0x80, 0x88, 0xA8 in
    // front of the plain glyph's own alpha.
    inked.ink = 0x8088A8;
    qtools::SpriteSource slate = qtools::buildFontSprite(inked);
    const qtools::Image& h = slate.frames[glyphOf('H')].image, &plain = font.frames[glyphOf('H')].image;
    ASSERT_EQ(plain.pixels.size(), h.pixels.size());
    for (size_t i = 0; i < h.pixels.size(); i += 4) {
        ASSERT_EQ((std::vector<uint8_t>{0x80, 0x88, 0xA8, plain.pixels[i + 3]}),
                  (std::vector<uint8_t>{h.pixels[i], h.pixels[i + 1], h.pixels[i + 2], h.pixels[i + 3]}));
    }
}

// A face shorter than it is wide: every glyph's cell as wide as the square face's (so every word
// as long), the line and the capitals as short as a face of that height.
TEST(FontBuilder, AFaceShorterThanItIsWideKeepsItsWidths) {
    const qtools::SpriteSource square = qtools::buildFontSprite({"square", "DejaVuSans-Bold.ttf", 14});
    const qtools::SpriteSource small = qtools::buildFontSprite({"small", "DejaVuSans-Bold.ttf", 13});
    qtools::FontSpec shortSpec{"short", "DejaVuSans-Bold.ttf", 14};
    // The size of 14 goes on deciding the widths, while the height of 13 decides the rows. The two
    // square faces of 14 and 13 are the yardsticks, one for each direction.
    shortSpec.height = 13;
    const qtools::SpriteSource shorter = qtools::buildFontSprite(shortSpec);
    const qtools::SpriteBankRecords s = qtools::buildSpriteBank({square}), r = qtools::buildSpriteBank({shorter});
    for (unsigned g = 0; g < 256; ++g) ASSERT_EQ(glyphWidth(s, g), glyphWidth(r, g)) << "glyph " << g;
    EXPECT_EQ(small.height, shorter.height);
    EXPECT_LT(shorter.height, square.height);
    auto rows = [](const qtools::SpriteSource& font, unsigned byte) {
        const auto ink = inkRows(font, byte);
        return ink.second - ink.first;
    };
    for (unsigned byte : {(unsigned)'H', (unsigned)'E', (unsigned)'8'}) {
        EXPECT_EQ(rows(small, byte), rows(shorter, byte)) << (char)byte;
        EXPECT_LT(rows(shorter, byte), rows(square, byte)) << (char)byte;
    }
    // A height of 3 for a size of 14 is refused with an exception.
    shortSpec.height = 3;
    EXPECT_THROW(qtools::buildFontSprite(shortSpec), std::invalid_argument);
}

// The characters kept above the baseline: a J's hook and a Q's tail, which reach below it, drawn
// shorter from the row where the face's own glyph starts, ink nowhere below the baseline, in a
// cell as wide as before; every other glyph as the face draws it, a j's descender too, and the
// line as tall. An underscore, wholly below the baseline, cannot keep above it: refused.
TEST(FontBuilder, CharactersKeptAboveTheBaselineEndOnIt) {
    // Height 14 equals the size and gives the face its usual shape; 13 runs the same checks on a
    // face that is also squeezed.
    for (unsigned height : {14u, 13u}) {
        SCOPED_TRACE("height " + std::to_string(height));
        qtools::FontSpec face{"list", "DejaVuSans-Bold.ttf", 14};
        face.height = height;
        const qtools::SpriteSource plain = qtools::buildFontSprite(face);
        face.nodescent = "JQ";
        const qtools::SpriteSource kept = qtools::buildFontSprite(face);
        ASSERT_EQ(plain.frames.size(), kept.frames.size());
        EXPECT_EQ(plain.height, kept.height);
        // The rows a glyph inks at all, and the baseline: the row under an H.
        auto inked = [](const qtools::SpriteSource& font, unsigned byte) {
            // Counts a row with any alpha above 0, where inkRows asks for at least half, so even a
            // faint smear below the baseline is caught.
            const Image& im = font.frames[glyphOf(byte)].image;
            unsigned top = im.height, bottom = 0;
            for (unsigned y = 0; y < im.height; ++y)
                for (unsigned x = 0; x < im.width; ++x)
                    if (im.alpha(x, y) > 0) top = std::min(top, y), bottom = std::max(bottom, y + 1);
            return std::make_pair(top, bottom);
        };
        const unsigned baseline = inked(plain, 'H').second;
        for (unsigned byte : {(unsigned)'J', (unsigned)'Q'}) {
            SCOPED_TRACE(std::string(1, (char)byte));
            // Makes sure there is something to shorten. If the face's own glyph already ended on
            // the baseline, the checks after this would prove nothing.
            ASSERT_GT(inked(plain, byte).second, baseline) << "the face's own reaches below the baseline";
            EXPECT_LE(inked(kept, byte).second, baseline);
            EXPECT_GE(inked(kept, byte).second, baseline - 1) << "on the baseline, or a row above it";
            EXPECT_EQ(inked(plain, byte).first, inked(kept, byte).first) << "from the same row";
            EXPECT_EQ(plain.frames[glyphOf(byte)].image.width, kept.frames[glyphOf(byte)].image.width);
        }
        // Only the listed characters are shortened, so the j still hangs below the baseline.
        EXPECT_GT(inked(kept, 'j').second, baseline);
        for (unsigned g = 0; g < 256; ++g) {
            // Goes from glyph number back to character, the opposite way to glyphOf, so that the
            // two changed characters can be skipped.
            const unsigned byte = qtools::fontGlyphByte(g);
            if (byte == 'J' || byte == 'Q') continue;
            ASSERT_EQ(plain.frames[g].image.pixels, kept.frames[g].image.pixels) << "glyph " << g;
        }
        // J was accepted a moment ago, so the underscore is what causes the refusal.
        face.nodescent = "J_";
        EXPECT_THROW(qtools::buildFontSprite(face), std::invalid_argument);
    }
}

// The capitals kept within a capital's height: each accented capital, whose accent the face sets
// over an H's top, inks only an H's rows, its letter on the baseline and its accent one clear row
// over it, at least three quarters as dark as the face draws it (a greyed row does not read), in
// a cell as wide; an Å, whose ring the face joins to its A, drawn shorter whole. A capital within
// an H already (A), every other glyph and the line stay as the face draws them. A character also
// to keep above the baseline is refused.
TEST(FontBuilder, CapitalsKeptWithinACapitalsHeightKeepTheirAccentsOverThem) {
    for (unsigned height : {14u, 13u}) {
        SCOPED_TRACE("height " + std::to_string(height));
        qtools::FontSpec face{"list", "DejaVuSans-Bold.ttf", 14};
        face.height = height;
        const qtools::SpriteSource plain = qtools::buildFontSprite(face);
        // One byte for each character, in the font's own coding: Ä, É, Ñ, Ó, Ü, À and Å. UTF-8
        // text here would give two bytes for each and so name the wrong glyphs.
        const std::string accented = "\xC4\xC9\xD1\xD3\xDC\xC0\xC5";
        face.capheight = "A" + accented;
        const qtools::SpriteSource kept = qtools::buildFontSprite(face);
        EXPECT_EQ(plain.height, kept.height);
        // The darkest ink of each row of a glyph's cell.
        auto rows = [](const qtools::SpriteSource& font, unsigned byte) {
            const Image& im = font.frames[glyphOf(byte)].image;
            std::vector<unsigned> darkest(im.height, 0);
            for (unsigned y = 0; y < im.height; ++y)
                for (unsigned x = 0; x < im.width; ++x) darkest[y] = std::max(darkest[y], (unsigned)im.alpha(x, y));
            return darkest;
        };
        const std::vector<unsigned> h = rows(plain, 'H');
        const unsigned top = (unsigned)(std::find_if(h.begin(), h.end(), [](unsigned a) { return a > 0; }) - h.begin());
        // Searching from the end and measuring back to rend gives the row after the last inked
        // one: if that is row 14, the result is 15.
        const unsigned baseline = (unsigned)(h.rend() - std::find_if(h.rbegin(), h.rend(), [](unsigned a) { return a > 0; }));
        // The loop variable is unsigned because a plain char may be negative for 0xC4, and glyphOf
        // would then get a huge number.
        for (unsigned char byte : accented) {
            SCOPED_TRACE(std::string(1, (char)byte));
            const std::vector<unsigned> own = rows(plain, byte), drawn = rows(kept, byte);
            ASSERT_GT(*std::max_element(own.begin(), own.begin() + top), 0u) << "the face's own reaches over an H";
            std::vector<std::pair<unsigned, unsigned>> runs;  // runs of inked rows
            for (unsigned y = 0; y < drawn.size(); ++y) {
                // A row starts a new run unless it directly follows the last one. Inked rows 3, 4,
                // 6 and 7 become {3, 5} and {6, 8}, whose gap is the single clear row 5.
                if (drawn[y] && (runs.empty() || runs.back().second != y)) runs.push_back({y, y + 1});
                else if (drawn[y]) runs.back().second = y + 1;
            }
            ASSERT_EQ(byte == 0xC5 ? 1u : 2u, runs.size()) << "a letter, and its accent apart";
            EXPECT_GE(runs.front().first, top);
            EXPECT_EQ(baseline, runs.back().second) << "on the baseline";
            EXPECT_EQ(plain.frames[glyphOf(byte)].image.width, kept.frames[glyphOf(byte)].image.width);
            // The ring of Å is joined to its letter, so there is one run and no separate accent to
            // measure.
            if (byte == 0xC5) continue;
            EXPECT_EQ(runs[0].second + 1, runs[1].first) << "one clear row between";
            const unsigned faceAccent = *std::max_element(own.begin(), own.begin() + top);
            const unsigned keptAccent = *std::max_element(drawn.begin() + runs[0].first, drawn.begin() + runs[0].second);
            // Three quarters in whole numbers: where the face draws the accent with alpha 200, the
            // kept one needs at least 150.
            EXPECT_GE(4 * keptAccent, 3 * faceAccent);
        }
        for (unsigned g = 0; g < 256; ++g) {
            const unsigned byte = qtools::fontGlyphByte(g);
            // The range is tested first because the cast to char keeps just the low 8 bits. A
            // plain A is not in this list though it is in capheight, so it is compared too and
            // must be unchanged.
            if (byte <= 0xFF && accented.find((char)byte) != std::string::npos) continue;
            ASSERT_EQ(plain.frames[g].image.pixels, kept.frames[g].image.pixels) << "glyph " << g;
        }
        // 0xC4 now stands in both lists, and one character cannot be fitted under both rules.
        face.nodescent = "\xC4";
        EXPECT_THROW(qtools::buildFontSprite(face), std::invalid_argument);
    }
}

// A halo: the same cells (so the same advances and line); fully inked pixels still the ink;
// nothing beyond a pixel from the ink; a letter without holes (H) wholly ringed by the halo's
// colour; the holes of O and 8 left clear while their outsides are ringed; the bare
// characters' glyphs as they are without a halo.
TEST(FontBuilder, AHaloRingsEveryLetterWithinTheSameCellsAndKeepsItsHoles) {
    qtools::FontSpec face{"haloed", "DejaVuSans-Bold.ttf", 24};
    const qtools::SpriteSource plain = qtools::buildFontSprite(face);
    face.halo = 0x102030;
    face.bare = "3X";
    const qtools::SpriteSource haloed = qtools::buildFontSprite(face);
    for (unsigned byte : {(unsigned)'3', (unsigned)'X'})
        EXPECT_EQ(plain.frames[glyphOf(byte)].image.pixels, haloed.frames[glyphOf(byte)].image.pixels) << (char)byte;
    // Shows that the halo had an effect at all, as 2 is not among the bare characters.
    EXPECT_NE(plain.frames[glyphOf('2')].image.pixels, haloed.frames[glyphOf('2')].image.pixels);
    ASSERT_EQ(plain.frames.size(), haloed.frames.size());
    EXPECT_EQ(plain.height, haloed.height);
    // Looks at the pixel and its eight neighbours, cut off at the picture's edges. The test for 0
    // comes before the subtraction because an unsigned 0 - 1 would wrap and skip the loop.
    auto inkNear = [](const qtools::Image& p, unsigned x, unsigned y) {
        bool near = false;
        for (unsigned ny = y ? y - 1 : 0; ny <= std::min(y + 1, p.height - 1); ++ny)
            for (unsigned nx = x ? x - 1 : 0; nx <= std::min(x + 1, p.width - 1); ++nx) near = near || p.alpha(nx, ny) > 0;
        return near;
    };
    auto rgba = [](const qtools::Image& im, unsigned x, unsigned y) {
        const std::uint8_t* px = im.pixels.data() + ((size_t)y * im.width + x) * 4;
        return (std::uint32_t)px[0] << 24 | (std::uint32_t)px[1] << 16 | (std::uint32_t)px[2] << 8 | px[3];
    };
    for (size_t g = 0; g < plain.frames.size(); ++g) {
        const qtools::Image &p = plain.frames[g].image, &h = haloed.frames[g].image;
        ASSERT_EQ(p.width, h.width) << "glyph " << g;
        ASSERT_EQ(p.height, h.height) << "glyph " << g;
        for (unsigned y = 0; y < p.height; ++y)
            for (unsigned x = 0; x < p.width; ++x) {
                if (p.alpha(x, y) == 255) {
                    ASSERT_EQ(0xFFFFFFFFu, rgba(h, x, y)) << "glyph " << g;
                }
                // Diagonal neighbours count as near, so the halo may fill corners but may not
                // reach a second pixel out.
                if (!inkNear(p, x, y)) {
                    ASSERT_EQ(0, h.alpha(x, y)) << "glyph " << g << " at " << x << "," << y;
                }
            }
    }
    // Blank pixels next to the ink: all ringed for H; for O and 8, the ring outside and the
    // holes clear.
    for (unsigned byte : {(unsigned)'H', (unsigned)'O', (unsigned)'8'}) {
        SCOPED_TRACE(std::string(1, (char)byte));
        const qtools::Image &p = plain.frames[glyphOf(byte)].image, &h = haloed.frames[glyphOf(byte)].image;
        unsigned ring = 0, holes = 0;
        for (unsigned y = 0; y < p.height; ++y)
            for (unsigned x = 0; x < p.width; ++x) {
                // Leaves the blank pixels that touch ink, inside or outside the letter. Each must
                // be either the full halo colour at alpha 255 or wholly clear; a half-drawn halo
                // pixel is a failure.
                if (p.alpha(x, y) != 0 || !inkNear(p, x, y)) continue;
                if (rgba(h, x, y) == 0x102030FFu) ++ring;
                else if (h.alpha(x, y) == 0) ++holes;
                else ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << rgba(h, x, y);
            }
        EXPECT_GT(ring, 40u);
        if (byte == 'H') {
            EXPECT_EQ(0u, holes);
        } else {
            // The 8 has two holes and the O one, hence the higher bound. If the halo ran into the
            // holes, their pixels would count as ring and the number would drop.
            EXPECT_GT(holes, byte == '8' ? 12u : 8u);
        }
    }
}

} // namespace
