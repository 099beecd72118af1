// The sprite renderer: frames placed, mirrored, turned, clipped, tinted and squeezed as golden
// images (tests/golden/framework, see golden.h), cells dropped off the display, and the page
// cache's eviction, reuse and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "golden.h"
#include "qtools/lzss_encoder.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "sprite_fixtures.h"

namespace {

using namespace Tarko_lib;
using namespace renderscene;
using spritefixtures::buildBank;
using spritefixtures::compass;
using spritefixtures::flat;

constexpr int kStride = GX_MAX_EFB_WIDTH * 4;

golden::Image screen() { return golden::capture(frame(), kWidth, kHeight, kStride); }

u32 pixel(int x, int y) { return screenPixel(x, y); }

SpriteState at(float x, float y, float w, float h, unsigned flip = 0, float rotation = 0) {
    return SpriteState{x, y, w, h, 0, 0, 1, 1, rotation, flip, 0, 0xFFFFFFFF, 1};
}

constexpr u32 kRed = 0xE02020, kBlue = 0x2040E0, kGreen = 0x20C040, kYellow = 0xF0D020, kWhite = 0xFFFFFF;
constexpr u32 kBackground = 0x303030;

// The geometry bank: a 32 x 32 compass; a frame placed in a larger box with and without a
// mirror box; a picture split over two pages; a picture with a transparent border.
lSharedPtr<lSpriteBank> geometryBank() {
    qtools::SpriteSource compassSprite{"compass", 0, 0, true, {{compass(32, 32)}}, {}};
    qtools::SpriteSource mirror{"mirror", 48, 32, true, {}, {}};
    mirror.frames.push_back({compass(24, 24), 4, 4, 48, 32, false});
    mirror.frames.push_back({compass(24, 24), 4, 4, 0, 0, false});
    qtools::SpriteSource split{"split", 0, 0, true, {{compass(80, 40)}}, {}};
    qtools::Image bordered(32, 32);
    const qtools::Image inner = compass(20, 24);
    for (unsigned y = 0; y < 24; ++y)
        for (unsigned x = 0; x < 20; ++x) std::copy(inner.at(x, y), inner.at(x, y) + 4, bordered.at(x + 8, y + 4));
    qtools::SpriteSource soft{"soft", 0, 0, true, {{bordered}}, {}};
    return buildBank({compassSprite, mirror, split, soft}, 64);
}

void draw(const lSharedPtr<lSpriteBank>& bank, const char* name, const SpriteState& state) {
    lSpriteManager::Render(bank.Get(), bank->FindSprite(name), &state);
}

class SpriteManager : public testing::Test {
protected:
    void SetUp() override { start(kBackground); }
    void TearDown() override {
        lSpriteManager::SetHackScaleNTSC(false);
        lRender::Deinit();
    }
};

TEST_F(SpriteManager, PlacesMirrorsScalesAndTurnsFrames) {
    const lSharedPtr<lSpriteBank> bank = geometryBank();
    ASSERT_FALSE(bank->IsEmpty());
    ASSERT_GT(bank->GetFrame((int)bank->FindSprite("split")->frameIndex)->numCells, 1u) << "split over cells";

    // Mirroring and scaling.
    draw(bank, "compass", at(16, 16, 32, 32));
    draw(bank, "compass", at(64, 16, 32, 32, 1));
    draw(bank, "compass", at(112, 16, 32, 32, 2));
    draw(bank, "compass", at(160, 16, 32, 32, 3));
    draw(bank, "compass", at(208, 16, 64, 64));
    draw(bank, "compass", at(288, 16, 48, 16));
    draw(bank, "compass", at(352, 16, 16, 16));
    // A frame number past the last draws the last.
    SpriteState late = at(384, 16, 32, 32);
    late.frameIndex = 7;
    draw(bank, "compass", late);

    // A 24 x 24 frame at (4, 4) in a 48 x 32 box, drawn at its own size, mirrored with and
    // without a mirror box; a trimmed cell mirrored within its frame. The boxes are drawn grey
    // behind.
    for (int i = 0; i < 4; ++i) lSpriteManager::DrawRect2(16 + 64 * i, 100, 48, 32, 0xFF606060);
    for (int i = 0; i < 2; ++i) lSpriteManager::DrawRect2(280 + 48 * i, 100, 32, 32, 0xFF606060);
    SpriteState mirror = at(16, 100, 24, 24);
    draw(bank, "mirror", mirror);
    mirror = at(80, 100, 24, 24, 1);
    draw(bank, "mirror", mirror);
    mirror = at(144, 100, 24, 24);
    mirror.frameIndex = 1;
    draw(bank, "mirror", mirror);
    mirror = at(208, 100, 24, 24, 1);
    mirror.frameIndex = 1;
    draw(bank, "mirror", mirror);
    draw(bank, "soft", at(280, 100, 32, 32));
    draw(bank, "soft", at(328, 100, 32, 32, 1));

    // Rotation about the base point, about the middle (through the sprite's rotation
    // centre), and with every cell shifted within the frame first.
    draw(bank, "compass", at(40, 190, 32, 32, 0, 30));
    draw(bank, "compass", at(140, 190, 32, 32, 0, 90));
    draw(bank, "compass", at(220, 230, 32, 32, 0, 180));
    lSprite* turned = lSprite::Create(bank, "compass");
    ASSERT_NE(turned, nullptr);
    turned->SetPosition(260, 190);
    turned->m_rotationCenterX = turned->m_rotationCenterY = 0.5f;
    turned->SetRotation(45);
    turned->Render();
    EXPECT_EQ(lSpriteManager::s_hackOffsetx, 0.0f) << "the pivot is put back after the draw";
    delete turned;
    lSpriteManager::s_hackOffsetx2 = 8;
    lSpriteManager::s_hackOffsety2 = 4;
    draw(bank, "compass", at(400, 190, 32, 32, 0, 90));
    lSpriteManager::s_hackOffsetx2 = lSpriteManager::s_hackOffsety2 = 0;

    // A frame of several cells on two pages, whole, mirrored, scaled and turned.
    draw(bank, "split", at(16, 300, 80, 40));
    draw(bank, "split", at(110, 300, 80, 40, 1));
    draw(bank, "split", at(210, 300, 40, 20, 2));
    draw(bank, "split", at(290, 300, 80, 40, 0, 15));
    EXPECT_TRUE(golden::matches("framework/sprite_geometry", screen()));

    // Spots of each quarter (away from the frame, diagonals and notch) show where it went.
    EXPECT_EQ(pixel(16 + 6, 16 + 12), kRed);
    EXPECT_EQ(pixel(16 + 25, 16 + 12), kBlue);
    EXPECT_EQ(pixel(64 + 6, 16 + 12), kBlue);
    EXPECT_EQ(pixel(64 + 25, 16 + 12), kRed);
    EXPECT_EQ(pixel(112 + 6, 16 + 12), kGreen);
    EXPECT_EQ(pixel(160 + 6, 16 + 12), kYellow);
    EXPECT_EQ(pixel(160 + 25, 16 + 20), kRed);
    EXPECT_EQ(pixel(384 + 6, 16 + 12), kRed);
    // The mirror box puts a mirrored frame at 48 - 24 - 4 = 20 across; without one it stays at 4.
    EXPECT_EQ(pixel(16 + 4, 110), kWhite);
    EXPECT_EQ(pixel(16 + 3, 110), 0x606060u);
    EXPECT_EQ(pixel(80 + 20, 110), kWhite);
    EXPECT_EQ(pixel(80 + 19, 110), 0x606060u);
    EXPECT_EQ(pixel(80 + 20 + 6, 100 + 4 + 11), kBlue);
    EXPECT_EQ(pixel(208 + 4, 110), kWhite);
    EXPECT_EQ(pixel(208 + 3, 110), 0x606060u);
    // The trimmed cell sits at 8 from the left, and mirrored at 32 - 20 - 8 = 4.
    EXPECT_EQ(pixel(280 + 8, 110), kWhite);
    EXPECT_EQ(pixel(280 + 7, 110), 0x606060u);
    EXPECT_EQ(pixel(328 + 4, 110), kWhite);
    EXPECT_EQ(pixel(328 + 3, 110), 0x606060u);
    // Turned a quarter clockwise about its top-left, the box lies left of the base point.
    EXPECT_EQ(pixel(140 - 12, 190 + 6), kRed);
    EXPECT_EQ(pixel(140 - 12, 190 + 25), kBlue);
    EXPECT_EQ(pixel(140 + 2, 190 + 6), kBackground);
    // Turned half about its top-left: up and left of it.
    EXPECT_EQ(pixel(220 - 6, 230 - 12), kRed);
    // Shifted by (8, 4) before a quarter turn: the box starts 8 further down and 4 further left.
    EXPECT_EQ(pixel(400 - 4 - 12, 190 + 8 + 6), kRed);
    EXPECT_EQ(pixel(400 - 4 + 1, 190 + 8 + 6), kBackground);
}

TEST_F(SpriteManager, ClipsTintsAndFades) {
    const lSharedPtr<lSpriteBank> bank = geometryBank();
    for (int i = 0; i < 16; ++i) lrDrawHelp::DrawRect(LR_DRAW_PIXELS, (float)i * 40, 240, 40, 240, i % 2 ? 0xFF3060A0 : 0xFFE0E0D0);

    const float clips[][4] = {{0, 0, 1, 1}, {0.25f, 0, 0.5f, 1}, {0, 0.25f, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        SpriteState s = at(16 + 80.0f * i, 16, 64, 64);
        s.clipX = clips[i][0];
        s.clipY = clips[i][1];
        s.clipW = clips[i][2];
        s.clipH = clips[i][3];
        draw(bank, "compass", s);
        s.y = 100;
        s.flipFlags = 1;
        draw(bank, "compass", s);
    }
    // Colour modulates the texture, alpha included.
    const u32 colours[] = {0xFFFF8080, 0xFF80FF80, 0x80FFFFFF, 0x40FFFFFF, 0x00FFFFFF};
    for (int i = 0; i < 5; ++i) {
        SpriteState s = at(16 + 80.0f * i, 260, 64, 64);
        s.colour = colours[i];
        draw(bank, "compass", s);
    }
    // The cut: with (0.25, 0, 0.5, 1) the quad shows the texture from 0.25 to 0.625 of the
    // cell (its columns 8 to 20) stretched over 64 pixels, so the quarters meet 8/12 of the
    // way across (pixel 42.7). Rows 27 and 28: green left, yellow right.
    EXPECT_EQ(pixel(96 + 2, 16 + 56), kGreen);
    EXPECT_EQ(pixel(96 + 38, 16 + 56), kGreen);
    EXPECT_EQ(pixel(96 + 45, 16 + 56), kYellow);
    EXPECT_EQ(pixel(96 + 61, 16 + 56), kYellow);
    // Mirrored first, then cut: from column 24 down to 12, yellow on the left.
    EXPECT_EQ(pixel(96 + 2, 100 + 56), kYellow);
    EXPECT_EQ(pixel(96 + 61, 100 + 56), kGreen);
    // Half alpha over the light stripe (0xE0E0D0).
    const u32 half = pixel(176 + 12, 260 + 24);
    EXPECT_NEAR((double)(half >> 16), (0xE0 + 0xE0) / 2.0, 2.0);
    EXPECT_NEAR((double)(half & 0xFF), (0x20 + 0xD0) / 2.0, 2.0);
    EXPECT_EQ(pixel(336 + 12, 260 + 24), 0xE0E0D0u) << "alpha 0 draws nothing";

    // A fade of 0 changes nothing; a fade of 96 darkens everything by 96/255.
    const golden::Image before = screen();
    lSpriteManager::SetScreenFade(0);
    EXPECT_TRUE(before.rgba == screen().rgba);
    lSpriteManager::SetScreenFade(96);
    const golden::Image faded = screen();
    EXPECT_TRUE(golden::matches("framework/sprite_clip_colour_fade", faded));
    EXPECT_NEAR((double)(pixel(16 + 6, 16 + 12) >> 16), 0xE0 * (255 - 96) / 255.0, 2.0);
    lSpriteManager::SetScreenFade(255);
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(pixel(x, y), 0u) << x << "," << y;
}

TEST_F(SpriteManager, TheNTSCCorrectionSqueezesEveryRow) {
    const lSharedPtr<lSpriteBank> bank = geometryBank();
    EXPECT_EQ(lSpriteManager::GetDisplayWidth(), 640);
    EXPECT_EQ(lSpriteManager::GetDisplayHeight(), 480);
    EXPECT_EQ(lSpriteManager::GetHackScaleNTSCValue(), 1.0f);
    lSpriteManager::SetHackScaleNTSC(true);
    EXPECT_EQ(lSpriteManager::GetDisplayHeight(), 496);
    EXPECT_EQ(lSpriteManager::GetHackScaleNTSCValue(), 0.903226f);

    draw(bank, "compass", at(16, 0, 32, 32));
    draw(bank, "compass", at(64, 232, 32, 32));
    draw(bank, "compass", at(112, 464, 32, 32));
    draw(bank, "compass", at(160, 200, 64, 64, 0, 45));
    draw(bank, "split", at(300, 400, 80, 40, 1));
    // y moves, the height stays.
    lSpriteManager::DrawRect2(400, 100, 200, 20, 0xFFE08030);
    lSpriteManager::DrawRect2(400, 496 - 20, 200, 20, 0xFF30E080);
    EXPECT_TRUE(golden::matches("framework/sprite_ntsc", screen()));

    // The last row of the display (496) lands at 448 on the screen: rows 419 to 447 hold the
    // sprite's 32 rows.
    EXPECT_NE(pixel(112 + 16, 447), kBackground);
    EXPECT_EQ(pixel(112 + 16, 448), kBackground);
    EXPECT_NE(pixel(112 + 16, 419), kBackground);
    EXPECT_EQ(pixel(112 + 16, 418), kBackground);
    // 100 x 0.903226 = 90.3: the bar covers rows 90 to 109, all 20 of its rows.
    EXPECT_EQ(pixel(500, 89), kBackground);
    EXPECT_EQ(pixel(500, 90), 0xE08030u);
    EXPECT_EQ(pixel(500, 109), 0xE08030u);
    EXPECT_EQ(pixel(500, 110), kBackground);
}

// Cells wholly beyond the display are dropped before any texture work, judged on their
// rectangle before rotation; nothing is drawn for a null argument.
TEST_F(SpriteManager, DropsCellsBeyondTheDisplay) {
    const lSharedPtr<lSpriteBank> bank = geometryBank();
    lrDrawHelp::Flush();
    struct Case {
        const char* name;
        SpriteState state;
        int quads;
    } cases[] = {
        {"left edge at 640", at(640, 100, 32, 32), 1},
        {"left edge at 640.5", at(640.5f, 100, 32, 32), 0},
        {"top edge at 496", at(100, 496, 32, 32), 1},
        {"top edge at 496.5", at(100, 496.5f, 32, 32), 0},
        {"right edge just inside the left", at(-31.99f, 100, 32, 32), 1},
        {"right edge left of 0", at(-33, 100, 32, 32), 0},
        {"bottom edge above 0", at(100, -33, 32, 32), 0},
        // Its quad, turned a half about its top-left, would cover (608..640, 8..40).
        {"turned onto the screen from beyond it", at(641, 40, 32, 32, 0, 180), 0},
        {"mirrored frame on screen", at(300, 300, 32, 32, 3), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw(bank, "compass", c.state);
        EXPECT_EQ(lrDrawHelp::PendingQuads(), c.quads);
        lrDrawHelp::Flush();
    }
    const SpriteState state = at(0, 0, 32, 32);
    lSpriteManager::Render(nullptr, bank->FindSprite("compass"), &state);
    lSpriteManager::Render(bank.Get(), nullptr, &state);
    lSpriteManager::Render(bank.Get(), bank->FindSprite("compass"), nullptr);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
}

// 102 pages of 16 x 16, each a colour of its own: frame k is page k.
lSharedPtr<lSpriteBank> manyPages(int pages) {
    qtools::SpriteSource s{"pages", 0, 0, true, {}, {}};
    for (int k = 0; k < pages; ++k) s.frames.push_back({flat(14, 14, 0xFF000000u | (u32)(k * 2) << 16 | (u32)(255 - k))});
    return buildBank({s}, 16);
}

u32 pageColour(int k) { return (u32)(k * 2) << 16 | (u32)(255 - k); }

// Draws frame k at (100, 100) and answers the colour shown there.
u32 drawPage(const lSharedPtr<lSpriteBank>& bank, int k) {
    SpriteState s = at(100, 100, 14, 14);
    s.frameIndex = (unsigned)k;
    draw(bank, "pages", s);
    return pixel(107, 107);
}

TEST_F(SpriteManager, ThePageCacheKeepsTheLast101PagesAndReusesTheirTextures) {
    const int before = lSpriteManager::GetPageCacheCount();
    ASSERT_EQ(before, 0) << "banks of other tests have gone";
    lSharedPtr<lSpriteBank> bank = manyPages(102);
    ASSERT_EQ(bank->m_pageList.Size(), 102);
    const u32 uploads = lSpriteManager::GetPageUploadCount();

    for (int k = 0; k < 102; ++k) ASSERT_EQ(drawPage(bank, k), pageColour(k)) << "page " << k;
    EXPECT_EQ(lSpriteManager::GetPageUploadCount() - uploads, 102u);
    EXPECT_EQ(lSpriteManager::GetPageCacheCount(), 101);

    // Page 0 was recycled for page 101: it is decoded again, into the texture of page 1, the
    // least recently used, which then shows page 0's picture.
    EXPECT_EQ(drawPage(bank, 0), pageColour(0));
    EXPECT_EQ(lSpriteManager::GetPageUploadCount() - uploads, 103u);
    // The most recent 101 (0 and 2 to 101) need no decoding, in any order.
    for (int k = 101; k >= 2; --k) ASSERT_EQ(drawPage(bank, k), pageColour(k));
    EXPECT_EQ(drawPage(bank, 0), pageColour(0));
    EXPECT_EQ(lSpriteManager::GetPageUploadCount() - uploads, 103u);
    // Page 1 comes back over the least recently used, page 101.
    EXPECT_EQ(drawPage(bank, 1), pageColour(1));
    EXPECT_EQ(drawPage(bank, 100), pageColour(100));
    EXPECT_EQ(lSpriteManager::GetPageUploadCount() - uploads, 104u);
    EXPECT_EQ(lSpriteManager::GetPageCacheCount(), 101);

    // Destroying the bank frees its pages, even while a quad of one waits in the batch.
    drawPage(bank, 5);
    SpriteState s = at(200, 200, 14, 14);
    s.frameIndex = 6;
    draw(bank, "pages", s);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 1);
    bank = lSharedPtr<lSpriteBank>();
    EXPECT_EQ(lSpriteManager::GetPageCacheCount(), 0);
    EXPECT_EQ(pixel(207, 207), pageColour(6));
}

// A 16 x 16 page of BGR 565 in one colour (0xF800 is red), made as the tools write pages.
lSharedPtr<lSpriteBank> page565(u16 word, u32 trimBytes = 0) {
    qtools::SpriteBankRecords r = qtools::buildSpriteBank({{"p565", 0, 0, false, {{flat(14, 14, 0xFFFFFFFF)}}, {}}});
    qtools::Bytes texels;
    for (int i = 0; i < 16 * 16; ++i) {
        texels.push_back((u8)(word >> 8));
        texels.push_back((u8)word);
    }
    r.pageData = qtools::lzssEncode(texels);
    r.pageData.resize(r.pageData.size() - trimBytes);
    r.pages.resize(1);
    r.pages[0] = {5, 16, 16, 0, (u32)r.pageData.size(), 0};
    return spritefixtures::loadBank(qtools::writeSpriteBankFile(r));
}

TEST_F(SpriteManager, ARecycledEntryTakesANewTextureForAPageOfAnotherShape) {
    lSharedPtr<lSpriteBank> filler = manyPages(101);
    for (int k = 0; k < 101; ++k) drawPage(filler, k);
    ASSERT_EQ(lSpriteManager::GetPageCacheCount(), 101);

    // A 32 x 32 page over the least recently used 16 x 16 one.
    const lSharedPtr<lSpriteBank> large = buildBank({{"large", 0, 0, true, {{flat(30, 30, 0xFF10A0F0)}}, {}}}, 32);
    ASSERT_EQ(large->GetPage(0)->width, 32u);
    ReportCapture report;
    draw(large, "large", at(300, 300, 30, 30));
    EXPECT_EQ(report.text(), "Size mismatch\nlevel 16, 16\npage 32, 32\n");
    EXPECT_EQ(pixel(315, 315), 0x10A0F0u);

    // A page of the same size in another format.
    report.clear();
    const lSharedPtr<lSpriteBank> red565 = page565(0xF800);
    ASSERT_FALSE(red565->IsEmpty());
    draw(red565, "p565", at(340, 300, 14, 14));
    EXPECT_EQ(report.text(), "Size mismatch\nlevel 16, 16\npage 16, 16\n");
    EXPECT_EQ(pixel(347, 307), 0xFF0000u);
    EXPECT_EQ(drawPage(filler, 100), pageColour(100)) << "the others are still there";
}

TEST_F(SpriteManager, APageThatDoesNotDecodeToItsSizeIsNotDrawn) {
    const lSharedPtr<lSpriteBank> cut = page565(0x07E0, 3);
    ASSERT_FALSE(cut->IsEmpty());
    const u32 uploads = lSpriteManager::GetPageUploadCount();
    ReportCapture report;
    draw(cut, "p565", at(100, 100, 14, 14));
    EXPECT_NE(report.text().find("page 0 of Unknown decodes to "), std::string::npos) << report.text();
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    EXPECT_EQ(pixel(107, 107), kBackground);
    // It is not tried again while it stays in the cache.
    report.clear();
    draw(cut, "p565", at(100, 100, 14, 14));
    EXPECT_EQ(report.text(), "");
    EXPECT_EQ(lSpriteManager::GetPageUploadCount() - uploads, 1u);
    // A whole page of that kind draws.
    const lSharedPtr<lSpriteBank> whole = page565(0x07E0);
    draw(whole, "p565", at(200, 100, 14, 14));
    EXPECT_EQ(pixel(207, 107), 0x00FF00u);
}

} // namespace
