// Sprite banks written by the tools and read by the loader: record for record, in every chunk
// layout, by name, and refused whole when anything in them is out of place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/lspritebank.h"
#include "framework/lzssdecode.h"
#include "qtools/iff_writer.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "qtools/texture_tiles.h"
#include "report_capture.h"
#include "tarko/io/lmemoryiostream.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;
using qtools::Bytes;
using qtools::Image;

// A picture with a soft-edged blob, so that trimming, masks and colours all have work to do.
Image blob(unsigned w, unsigned h, unsigned seed) {
    Image im(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // Distances are measured from the middle in half-pixel units, so the ellipse test
            // stays in whole numbers. (dx/w)² + (dy/h)² against 1 is multiplied through by w²h²,
            // giving r2 against lim. The corner pixel gives twice lim, so w * h must stay under
            // 32768 for r2 to fit an int; the largest picture here, 48 x 40, is well below that.
            int dx = 2 * (int)x - (int)w, dy = 2 * (int)y - (int)h;
            int r2 = dx * dx * (int)(h * h) + dy * dy * (int)(w * w), lim = (int)(w * w * h * h);
            std::uint8_t* p = im.at(x, y);
            // The casts wrap at 256, so a wide picture repeats its ramp: with seed 3, column 47
            // gives 332, stored as 76. One channel follows the column, one the row and one only
            // the seed, so a shifted, transposed or swapped page shows up as different pixels.
            p[0] = (std::uint8_t)(x * 7 + seed);
            p[1] = (std::uint8_t)(y * 5 + seed * 3);
            p[2] = (std::uint8_t)(seed * 11);
            // Three alpha levels from the centre outwards. In the 12 x 8 picture lim is 9216:
            // pixel (6, 4) has r2 = 0 and is opaque, pixel (2, 2) has 6400, between 4608 and 9216,
            // and gets 100, and the corner (0, 0) has 18432 and is clear.
            p[3] = r2 < lim / 2 ? 255 : r2 < lim ? 100 : 0;
        }
    return im;
}

// The three stages of one build are kept together, so a test can compare a loaded bank with the
// records, its decoded pages with the page pictures, and its masks with the source images.
struct Sample {
    std::vector<qtools::SpriteSource> sources;
    std::vector<Image> pages;
    qtools::SpriteBankRecords records;
};

// Three sprites over several small pages: masks, offsets, a mirror box, hot spots, and a frame
// split across pages.
Sample sample() {
    Sample s;
    qtools::SpriteSource button;
    button.name = "wii_Button";
    button.frames.push_back({blob(12, 8, 1), 0, 0, 0, 0, true});
    // The 20 x 6 picture sits at (3, 4) in a 30 x 10 box, which it just fits in height (4 + 6 =
    // 10). It asks for no mask, and the round-trip test relies on that when it expects a null mask
    // for frame 1.
    button.frames.push_back({blob(20, 6, 2), 3, 4, 30, 10, false});
    button.hotSpots = {{"centre", 6, 4}};
    qtools::SpriteSource pointer;
    pointer.name = "wii_pointer";
    pointer.width = 48;
    pointer.height = 40;
    pointer.frames.push_back({blob(48, 40, 3), 0, 0, 0, 0, true});
    // The name "centre" is used here and on the button, so two hot spots of different sprites
    // share a name. The bank has three hot spots in all, the button's first; the refusal cases
    // count on that when they give this sprite three of its own.
    pointer.hotSpots = {{"tip", 1, 2}, {"centre", 24, 20}};
    qtools::SpriteSource dot;
    dot.name = "dot";
    dot.frames.push_back({blob(4, 4, 4)});
    s.sources = {button, pointer, dot};
    qtools::BankBuildOptions options;
    // Smaller than the 48 x 40 pointer on both sides, which forces its frame to be cut into cells
    // on more than one page.
    options.maxPageSize = 32;
    s.records = qtools::buildSpriteBank(s.sources, options, &s.pages);
    return s;
}

// A bank read from a heap block of exactly the file's size, so the sanitizer build sees any
// read past it.
class BankFromBytes {
public:
    explicit BankFromBytes(const Bytes& bytes)
        : m_data(copy(bytes)), m_stream(m_data.get(), (u32)bytes.size(), L_IO_ACCESS_READ), bank(&m_stream) {}
    // The stream points into m_data and the bank was built from the stream's address, so a copy
    // would refer to the insides of another object.
    BankFromBytes(const BankFromBytes&) = delete;
    BankFromBytes& operator=(const BankFromBytes&) = delete;

private:
    static std::unique_ptr<char[]> copy(const Bytes& bytes) {
        // An empty file still gets one byte of storage, but the stream is told a length of 0, so
        // the loader must find the end at once. For other sizes the block ends exactly where the
        // file does.
        std::unique_ptr<char[]> data(new char[bytes.empty() ? 1 : bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        return data;
    }
    // The order of these members matters: they are built in the order declared, so the bytes exist
    // before the stream and the stream before the bank that reads it in its constructor.
    // Destruction runs the other way, so the bank goes first.
    std::unique_ptr<char[]> m_data;
    lMemoryIOStream m_stream;

public:
    lSpriteBank bank;
};

// The loader keeps names and page data as char while the tools use Bytes, so the written side is
// converted to give both vectors the same type. It serves for the page data as well as the name
// table.
std::vector<char> nameBytes(const Bytes& b) { return std::vector<char>(b.begin(), b.end()); }

// Every record of the file against what was written; the older frame layout drops the mirror
// box.
void expectRecords(const qtools::SpriteBankRecords& r, const lSpriteBank& b, bool oldFrames = false) {
    // The expected counts are worked out afresh from the records, not taken from a header that a
    // test put in the layout. A layout that overrides only the platform and flags can therefore
    // still be compared here.
    qtools::BankHeader h = r.header();
    EXPECT_EQ(h.nameTableSize, b.m_hdr.nameTableSize);
    EXPECT_EQ(h.numSprites, b.m_hdr.numSprites);
    EXPECT_EQ(h.numFrames, b.m_hdr.numFrames);
    EXPECT_EQ(h.numCells, b.m_hdr.numCells);
    EXPECT_EQ(h.numHotSpots, b.m_hdr.numHotSpots);
    EXPECT_EQ(h.numPages, b.m_hdr.numPages);
    EXPECT_EQ(h.pageDataSize, b.m_hdr.pageDataSize);
    EXPECT_EQ(h.collisionDataSize, b.m_hdr.collisionDataSize);

    EXPECT_EQ(nameBytes(r.nameTable), std::vector<char>(b.m_nameTable.Data(), b.m_nameTable.Data() + b.m_nameTable.Size()));
    // Each table's length is asserted before its loop, since the loop indexes the loader's list by
    // the writer's count. A failed ASSERT leaves this function only; the calling test carries on.
    ASSERT_EQ(r.sprites.size(), (size_t)b.m_spriteList.Size());
    for (size_t i = 0; i < r.sprites.size(); ++i) {
        const qtools::BankSprite& w = r.sprites[i];
        const lSpriteBankSprite& g = b.m_spriteList((int)i);
        // The fields are compared as one list, so a failure prints the entire record on both sides
        // and a pair of swapped fields is easy to spot. The two lists must name the fields in the
        // same order.
        EXPECT_EQ((std::vector<u32>{w.nameIndex, w.numFrames, w.width, w.height, w.frameIndex, w.hotSpotIndex, w.numHotSpots}),
                  (std::vector<u32>{g.nameIndex, g.numFrames, g.width, g.height, g.frameIndex, g.hotSpotIndex, g.numHotSpots}))
            << "sprite " << i;
    }
    ASSERT_EQ(r.frames.size(), (size_t)b.m_frameList.Size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const qtools::BankFrame& w = r.frames[i];
        const lSpriteBankFrame& g = *b.GetFrame((int)i);
        EXPECT_EQ((std::vector<u32>{w.numCells, w.cellIndex, w.width, w.height, w.offsetX, w.offsetY,
                                    oldFrames ? 0 : w.totalW, oldFrames ? 0 : w.totalH, w.collisionIndex}),
                  (std::vector<u32>{g.numCells, g.cellIndex, g.width, g.height, g.offsetx, g.offsety, g.totalw, g.totalh,
                                    g.collisionIndex}))
            << "frame " << i;
    }
    ASSERT_EQ(r.cells.size(), (size_t)b.m_cellList.Size());
    for (size_t i = 0; i < r.cells.size(); ++i) {
        const qtools::BankCell& w = r.cells[i];
        const lSpriteBankCell& g = *b.GetCell((int)i);
        // The writer's fields are wider than those the loader keeps, so only the low 16 bits can
        // be expected back: a written x of 0x70005 must read as 5.
        EXPECT_EQ((std::vector<u32>{w.pageIndex & 0xFFFF, w.offsetX & 0xFFFF, w.offsetY & 0xFFFF, w.x & 0xFFFF,
                                    w.y & 0xFFFF, w.w & 0xFFFF, w.h & 0xFFFF}),
                  (std::vector<u32>{g.pageIndex, g.offsetX, g.offsetY, g.x, g.y, g.w, g.h}))
            << "cell " << i;
    }
    ASSERT_EQ(r.hotSpots.size(), (size_t)b.m_hotSpotList.Size());
    for (size_t i = 0; i < r.hotSpots.size(); ++i) {
        const lSpriteBankHotSpot& g = b.m_hotSpotList((int)i);
        EXPECT_EQ((std::vector<u32>{r.hotSpots[i].nameIndex, r.hotSpots[i].x, r.hotSpots[i].y}),
                  (std::vector<u32>{g.nameIndex, g.x, g.y}));
    }
    ASSERT_EQ(r.pages.size(), (size_t)b.m_pageList.Size());
    for (size_t i = 0; i < r.pages.size(); ++i) {
        const qtools::BankPage& w = r.pages[i];
        const lSpriteBankPage& g = *b.GetPage((int)i);
        EXPECT_EQ((std::vector<u32>{w.type, w.width, w.height, w.flags, w.size, w.dataIndex}),
                  (std::vector<u32>{g.type, g.width, g.height, g.flags, g.size, g.dataIndex}))
            << "page " << i;
        // Loading alone must leave this id at 0xFFFFFFFF for each page; reading it at every index
        // also needs the id list to be as long as the page list.
        EXPECT_EQ(0xFFFFFFFFu, b.m_pageCacheIdList((int)i));
    }
    EXPECT_EQ(nameBytes(r.pageData), std::vector<char>(b.m_pageData.Data(), b.m_pageData.Data() + b.m_pageData.Size()));
    EXPECT_EQ(r.collisionData, Bytes(b.m_collisionData.Data(), b.m_collisionData.Data() + b.m_collisionData.Size()));
}

void expectRefused(const lSpriteBank& b) {
    EXPECT_TRUE(b.IsEmpty());
    // One sum over the sizes covers these tables, as a size is not negative and a total of 0 means
    // that all are empty. This matters for refusals that come late, when earlier tables may
    // already have been read and have to be emptied again.
    EXPECT_EQ(0, b.m_nameTable.Size() + b.m_frameList.Size() + b.m_cellList.Size() + b.m_pageList.Size() +
                     b.m_hotSpotList.Size() + b.m_pageData.Size() + b.m_collisionData.Size() + b.m_pageCacheIdList.Size());
    EXPECT_EQ(0u, b.m_hdr.numSprites);
}

class SpriteBankTest : public ::testing::Test {
protected:
    void SetUp() override { lPlatform_Init(); }
};

TEST_F(SpriteBankTest, ABankFromTheToolsReadsBackRecordForRecord) {
    Sample s = sample();
    ASSERT_GE(s.records.pages.size(), 3u) << "the fixture spreads over several pages";
    TempDisc disc;
    ASSERT_TRUE(disc.write("wii/round.LSB", qtools::writeSpriteBankFile(s.records)));
    // The capture is made before the bank and outlives it. The inner block ends the bank's life
    // while the report is still listening, and the clear at the end of that block leaves only the
    // destructor's line to compare.
    ReportCapture report;
    {
        lSpriteBank bank("wii/round.LSB");
        EXPECT_NE(std::string::npos, report.text().find("Read done\nlSpriteBank::Construct: wii/round.LSB (1)\n"));
        EXPECT_STREQ("wii/round.LSB", bank.m_name.CStr());
        EXPECT_EQ(2u, bank.m_hdr.version);
        expectRecords(s.records, bank);
        EXPECT_GT(bank.m_pageDataIndex, 0);

        // Each page decodes to exactly its level-0 size, in the tiled layout of its picture.
        for (int p = 0; p < bank.m_pageList.Size(); ++p) {
            const lSpriteBankPage& page = *bank.GetPage(p);
            // Four bytes a pixel, so a 32 x 32 page must decode to 4096 bytes. The buffer has
            // exactly this size and the decoder's result is compared with it, so a stream that
            // comes out short fails before its pixels are compared.
            unsigned size = page.width * page.height * 4;
            std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
            EXPECT_EQ(size, LZSSDecode(pixels.get(), size, bank.GetPageData(p), page.size));
            Bytes tiled(pixels.get(), pixels.get() + size);
            // Pages are stored in tiles, so they are put back into rows before the comparison.
            // Index p serves both lists, which requires the file to keep the pages in the order
            // the builder returned them.
            EXPECT_EQ(s.pages[p].pixels, qtools::untileArgb8888(tiled, page.width, page.height).pixels) << "page " << p;
        }

        // Masks: the first frame has one, the second none.
        const unsigned char* mask = bank.GetFrameCollisionData(0);
        ASSERT_NE(nullptr, mask);
        Bytes expected = qtools::collisionMask(s.sources[0].frames[0].image);
        // The bank hands out a bare pointer without a length, so the number of bytes to read comes
        // from the mask computed from the source picture.
        EXPECT_EQ(expected, Bytes(mask, mask + expected.size()));
        EXPECT_EQ(nullptr, bank.GetFrameCollisionData(1));
        EXPECT_STREQ("centre", bank.GetName(bank.m_hotSpotList(0).nameIndex));
        report.clear();
    }
    EXPECT_EQ("lSpriteBank::Destruct: wii/round.LSB (1)\n", report.text());
}

TEST_F(SpriteBankTest, OlderLayoutsAndUnknownChunksLoadTheSameRecords) {
    Sample s = sample();
    qtools::BankHeader v2 = s.records.header();
    // Neither value is 0, so the version 1 cases can tell a field that is absent, and read as 0,
    // from one that was carried over. The same header goes into every case, and only the version 2
    // ones give back 7 and 9.
    v2.platform = 7;
    v2.flags = 9;
    const std::vector<std::string> standard = qtools::BankFileLayout().chunks;
    struct Case {
        const char* name;
        bool version1, oldFrames, oldCells;
        std::vector<std::string> chunks;
    } cases[] = {
        {"version 1 header", true, false, false, standard},
        {"FRAM frames", false, true, false, standard},
        {"CELL cells", false, false, true, standard},
        {"unknown chunks before, between and after",
         false,
         false,
         false,
         {"JUNK", "HDR ", "NAMT", "SPRI", "ABCD", "FRA2", "CEL2", "HOTS", "PAGE", "PDAT", "XTRA", "CDAT", "END "}},
        {"every older layout", true, true, true, standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because the old-cell cases set high bits that must not leak
        // into the cases after them.
        qtools::SpriteBankRecords records = s.records;
        if (c.oldCells) {
            // CELL fields are 32 bits; the loader keeps their low 16.
            records.cells[0].x |= 0x70000;
            records.cells[0].offsetY |= 0x10000;
            records.cells[0].pageIndex |= 0xFFFF0000;
        }
        qtools::BankFileLayout layout;
        layout.version1Header = c.version1;
        layout.oldFrames = c.oldFrames;
        layout.oldCells = c.oldCells;
        layout.chunks = c.chunks;
        layout.header = v2;
        ReportCapture report;
        BankFromBytes loaded(qtools::writeSpriteBankFile(records, layout));
        const lSpriteBank& bank = loaded.bank;
        EXPECT_STREQ("Unknown", bank.m_name.CStr());
        expectRecords(records, bank, c.oldFrames);
        EXPECT_EQ(c.version1 ? 1u : 2u, bank.m_hdr.version);
        EXPECT_EQ(c.version1 ? 0u : 7u, bank.m_hdr.platform);
        EXPECT_EQ(c.version1 ? 0u : 9u, bank.m_hdr.flags);
        // The whole text is compared, so older frames, older cells and unknown chunks must load
        // without a word; only the version 1 header brings a warning.
        EXPECT_EQ(c.version1 ? "Warning: loading old version spritebank\n" : "", report.text());
    }
}

TEST_F(SpriteBankTest, AcceptsTheEdgesOfValid) {
    qtools::SpriteBankRecords r = qtools::buildSpriteBank({{"plain", 0, 0, true, {{blob(8, 8, 5)}}, {}}});
    ASSERT_TRUE(r.hotSpots.empty() && r.collisionData.empty()) << "empty HOTS and CDAT chunks";
    // A second sprite: a thin frame whose mask has no rows, a frame without cells or box, and
    // a frame whose one cell has no page.
    r.sprites.push_back({r.addName("edges"), 3, 8, 8, (u32)r.frames.size(), 0, 0});
    // The frame has a mask index of 0 although the collision data is empty. Being 3 wide it needs
    // no mask bytes, so the index is still valid. Its cell index is one past the last cell, which
    // is allowed because the frame uses none.
    r.frames.push_back({0, (u32)r.cells.size(), 3, 8, 0, 0, 0, 0, 0});
    r.frames.push_back({0, (u32)r.cells.size(), 0, 0, 0, 0, 0, 0, qtools::kBankNoCollision});
    // The cell index is the size of the list before the next line adds the cell, so it names
    // exactly that cell. Adding the cell first would make the index point one too far.
    r.frames.push_back({1, (u32)r.cells.size(), 5, 5, 0, 0, 0, 0, qtools::kBankNoCollision});
    r.cells.push_back({qtools::kBankNoPage, 0, 0, 0, 0, 5, 5});

    ReportCapture report;
    BankFromBytes loaded(qtools::writeSpriteBankFile(r));
    EXPECT_EQ("", report.text());
    expectRecords(r, loaded.bank);
    EXPECT_EQ(nullptr, loaded.bank.GetFrameCollisionData(1)) << "under 4 pixels wide: no mask";
}

TEST_F(SpriteBankTest, FindSpriteIgnoresCaseTakesTheFirstAndListsNamesOnAMiss) {
    std::vector<qtools::SpriteSource> sprites;
    // Two of the names differ only in case, so a search that ignores case has two candidates. The
    // tests compare addresses, which shows that the record at index 0 was returned and not its
    // double at index 2.
    for (const char* name : {"Button", "wii_Pointer", "button"}) sprites.push_back({name, 0, 0, true, {{blob(4, 4, 1)}}, {}});
    BankFromBytes loaded(qtools::writeSpriteBankFile(qtools::buildSpriteBank(sprites)));
    const lSpriteBank& bank = loaded.bank;
    ReportCapture report;
    EXPECT_EQ(&bank.m_spriteList(0), bank.FindSprite("BUTTON"));
    EXPECT_EQ(&bank.m_spriteList(0), bank.FindSprite("button")) << "the first of two equal names";
    EXPECT_EQ(&bank.m_spriteList(1), bank.FindSprite("WII_pointer"));
    EXPECT_EQ("", report.text());

    EXPECT_EQ(nullptr, bank.FindSprite("Missing_ONE"));
    // The name searched for is logged in lower case, while the bank's own names appear as stored
    // and in table order. "Unknown" is the name of a bank read from a stream.
    EXPECT_EQ("Couldn't find 'missing_one' from 'Unknown' in:\n--> Button\n--> wii_Pointer\n--> button\n", report.text());
    report.clear();
    EXPECT_EQ(nullptr, bank.FindSprite(nullptr));
    // A null name is reported like an empty one. Position 0 means that the log starts with this
    // line; the list of names after it is not compared again.
    EXPECT_EQ(0u, report.text().find("Couldn't find '' from 'Unknown' in:\n"));
    // A leading part of a name is not a match: "butto" must not find "Button".
    EXPECT_EQ(nullptr, bank.FindSprite("butto"));
}

TEST_F(SpriteBankTest, AFileThatDoesNotOpenLeavesAnEmptyBank) {
    TempDisc disc;
    ReportCapture report;
    lSpriteBank bank("wii/none.LSB");
    EXPECT_EQ("lSpriteBank:: Failed to open wii/none.LSB\n", report.text());
    EXPECT_TRUE(bank.IsEmpty());
    // The name stays empty when the file does not open, unlike a bank read from a stream, which is
    // called "Unknown". The failed search below therefore prints '' and lists no names.
    EXPECT_STREQ("", bank.m_name.CStr());
    report.clear();
    EXPECT_EQ(nullptr, bank.FindSprite("Ptr"));
    EXPECT_EQ("Couldn't find 'ptr' from '' in:\n", report.text());
}

TEST_F(SpriteBankTest, RefusesMalformedBanksWhole) {
    const Sample s = sample();
    const Bytes good = qtools::writeSpriteBankFile(s.records);
    using Edit = std::function<void(qtools::SpriteBankRecords&, qtools::BankFileLayout&)>;
    // Makes an edit that starts from the true header and changes one thing in it, so the header
    // disagrees with the chunks that follow. Adding 1 to a count is the smallest such lie. The
    // change is captured by value because the parameter is gone by the time the edit runs.
    auto withHeader = [](std::function<void(qtools::BankHeader&)> change) -> Edit {
        return [change](qtools::SpriteBankRecords& r, qtools::BankFileLayout& l) {
            l.header = r.header();
            change(*l.header);
        };
    };
    // Writes only the named chunks, in the given order. With PAGE ahead of HOTS the expected
    // complaint is about missing pages: a page chunk that comes too early does not count.
    auto chunks = [](std::vector<std::string> ids) -> Edit {
        return [ids](qtools::SpriteBankRecords&, qtools::BankFileLayout& l) { l.chunks = ids; };
    };
    struct Case {
        const char* name;
        Edit edit;            // applied to the sample's records and layout, or
        Bytes bytes;          // these bytes when there is no edit
        const char* logged;  // in the refusal's log line
    };
    qtools::IffWriter otherForm;
    otherForm.beginGroup("FORM", "LSPX");
    otherForm.chunk("HDR ", Bytes(44, 0));
    otherForm.endGroup();
    const std::vector<Case> cases = {
        {"not IFF", nullptr, Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'b', 'a', 'n', 'k', '!', '!'}, "IFF Exception : Bad format IFF"},
        {"empty file", nullptr, Bytes{}, "refused: not a sprite bank"},
        {"another FORM", nullptr, otherForm.bytes(), "refused: not a sprite bank"},
        {"file cut short", nullptr, Bytes(good.begin(), good.begin() + good.size() / 2), "IFF Exception : Bad format IFF"},
        {"header chunk short", nullptr, [] {
             // Six bytes are fewer than the header's fields need, so the reading itself fails and
             // the log shows the IFF error instead of one of the loader's "refused" lines.
             qtools::IffWriter w;
             w.beginGroup("FORM", "LSPB");
             w.chunk("HDR ", Bytes{2, 0, 0, 0, 0, 0});
             w.endGroup();
             return w.bytes();
         }(), "IFF Exception : Bad format IFF"},
        {"chunk missing", chunks({"HDR ", "NAMT", "SPRI", "FRA2", "CEL2", "PAGE", "PDAT", "CDAT"}), {}, "refused: no hot spots"},
        {"chunks out of order", chunks({"HDR ", "NAMT", "SPRI", "FRA2", "CEL2", "PAGE", "HOTS", "PDAT", "CDAT"}), {},
         "refused: no pages"},
        {"name table short", withHeader([](auto& h) { h.nameTableSize += 1; }), {}, "refused: name table shorter"},
        {"sprite chunk short", withHeader([](auto& h) { h.numSprites += 1; }), {}, "refused: sprite chunk short"},
        {"frame chunk short", withHeader([](auto& h) { h.numFrames += 1; }), {}, "refused: frame chunk short"},
        {"FRAM chunk short", [](auto& r, auto& l) {
             // This case also switches the frame layout, so it sets the header by hand instead of
             // using withHeader. The older frame records need a length check of their own, which
             // must give the same message.
             l.header = r.header();
             l.header->numFrames += 1;
             l.oldFrames = true;
         }, {}, "refused: frame chunk short"},
        {"cell chunk short", withHeader([](auto& h) { h.numCells += 1; }), {}, "refused: cell chunk short"},
        {"hot-spot chunk short", withHeader([](auto& h) { h.numHotSpots += 1; }), {}, "refused: hot-spot chunk short"},
        {"page chunk short", withHeader([](auto& h) { h.numPages += 1; }), {}, "refused: page chunk short"},
        {"page data short", withHeader([](auto& h) { h.pageDataSize += 1; }), {}, "refused: page data shorter"},
        {"collision data short", withHeader([](auto& h) { h.collisionDataSize += 1; }), {},
         "refused: collision data shorter"},
        {"huge count", withHeader([](auto& h) { h.numFrames = 0xFFFFFFFF; }), {}, "refused: frame chunk short"},
        {"name outside the table", [](auto& r, auto&) { r.sprites[1].nameIndex = (u32)r.nameTable.size(); }, {},
         "refused: bad name of sprite 1"},
        {"name without its NUL", [](auto& r, auto&) { r.nameTable.back() = 'x'; }, {}, "refused: bad name of"},
        {"sprite without frames", [](auto& r, auto&) { r.sprites[2].numFrames = 0; }, {}, "refused: no frames in sprite 2"},
        {"frames past the table", [](auto& r, auto&) { r.sprites[2].frameIndex = (u32)r.frames.size(); }, {},
         "refused: bad frames of sprite 2"},
        {"frame range wrapping 32 bits", [](auto& r, auto&) {
             // In 32 bits 0xFFFFFFFF + 2 is 1, which would pass a plain test of first plus count
             // against the four frames. The refusal shows that the range is checked without being
             // fooled by the wrap.
             r.sprites[0].frameIndex = 0xFFFFFFFF;
             r.sprites[0].numFrames = 2;
         }, {}, "refused: bad frames of sprite 0"},
        {"hot spots past the table", [](auto& r, auto&) { r.sprites[1].numHotSpots = 3; }, {},
         "refused: bad hot spots of sprite 1"},
        {"cells past the table", [](auto& r, auto&) { r.frames[3].numCells = (u32)r.cells.size(); }, {},
         "refused: bad cells of frame 3"},
        {"frame with cells and no width", [](auto& r, auto&) { r.frames[0].width = 0; }, {},
         "refused: empty box of frame 0"},
        {"mask past the collision data", [](auto& r, auto&) { r.frames[0].collisionIndex = (u32)r.collisionData.size() - 1; },
         {}, "refused: bad mask of frame 0"},
        {"mask offset far outside", [](auto& r, auto&) { r.frames[1].collisionIndex = 0xFFFFFFF0; }, {},
         "refused: bad mask of frame 1"},
        {"cell on a missing page", [](auto& r, auto&) { r.cells[2].pageIndex = (u32)r.pages.size(); }, {},
         "refused: bad page of cell 2"},
        {"hot-spot name outside", [](auto& r, auto&) { r.hotSpots[0].nameIndex = 0xFFFFFFF0; }, {},
         "refused: bad name of hot spot 0"},
        {"paletted page", [](auto& r, auto&) { r.pages[0].type = 3; }, {}, "refused: bad type of page 0"},
        {"unknown page type", [](auto& r, auto&) { r.pages[1].type = 44; }, {}, "refused: bad type of page 1"},
        {"page side not a power of two", [](auto& r, auto&) { r.pages[0].width = 48; }, {}, "refused: bad size of page 0"},
        {"page side too large", [](auto& r, auto&) { r.pages[0].height = 2048; }, {}, "refused: bad size of page 0"},
        {"page side under a tile", [](auto& r, auto&) { r.pages[0].height = 2; }, {}, "refused: bad size of page 0"},
        {"page stream past the data", [](auto& r, auto&) { r.pages.back().size += 1; }, {}, "refused: bad data of page"},
        {"page stream offset wrapping", [](auto& r, auto&) { r.pages[0].dataIndex = 0xFFFFFFFF; }, {},
         "refused: bad data of page 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        if (c.edit) {
            // The edit works on a copy, so the shared sample stays intact and each case has only
            // its own damage. The bytes written here replace the case's own, which are empty when
            // there is an edit.
            qtools::SpriteBankRecords records = s.records;
            qtools::BankFileLayout layout;
            c.edit(records, layout);
            bytes = qtools::writeSpriteBankFile(records, layout);
        }
        ReportCapture report;
        BankFromBytes loaded(bytes);
        expectRefused(loaded.bank);
        // Only part of the line is looked for, as some expected texts stop before the index, and
        // the full report is printed on failure. This comes before the search below, which adds
        // its own miss to the log.
        EXPECT_NE(std::string::npos, report.text().find(c.logged)) << report.text();
        // The sample does contain this sprite, so finding nothing shows that the undamaged records
        // of a refused bank are not kept either.
        EXPECT_EQ(nullptr, loaded.bank.FindSprite("wii_Button"));
    }
}

} // namespace
