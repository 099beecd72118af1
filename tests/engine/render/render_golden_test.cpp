// What the renderer draws, compared with golden images under tests/golden/render (see
// golden.h to regenerate them), and the texture formats read back pixel for pixel.
#include <gtest/gtest.h>

#include "tarko/platform/lmemory.h"

#include <random>

#include "golden.h"
#include "render_scenes.h"
#include "tarko/render/lrtextureconvert.h"

using namespace Tarko_lib;
using namespace renderscene;

namespace {

constexpr int kStride = GX_MAX_EFB_WIDTH * 4;

golden::Image screen() { return golden::capture(frame(), kWidth, kHeight, kStride); }

u32 pixel(int x, int y) {
    const u8* p = frame() + (size_t)y * kStride + (size_t)x * 4;
    return (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
}

void sub(u32 flags, const RcPtr<lrTextureResourceWII>& t, float x, float y, float w, float h, float u0 = 0,
         float v0 = 0, float u1 = 1, float v1 = 1, u32 colour = 0xFFFFFFFF) {
    lrDrawHelp::DrawSubBitmap(flags, t, x, y, x + w, y, x, y + h, x + w, y + h, u0, v0, u1, v0, u0, v1, u1, v1, colour,
                              colour, colour, colour);
}

class RenderGolden : public testing::Test {
protected:
    void TearDown() override { lRender::Deinit(); }
};

TEST_F(RenderGolden, BatchRectanglesInPixelsAndFractions) {
    start(0x203040);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 16, 16, 200, 100, 0xFFE02020);
    lrDrawHelp::DrawRect(0, 0.5f, 0.05f, 0.25f, 0.2f, 0xFF20C040);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS | LR_DRAW_CENTRED, 320, 240, 100, 60, 0xFF2040E0);
    lrDrawHelp::DrawRect(LR_DRAW_CENTRED, 0.85f, 0.5f, 0.2f, 0.3f, 0xFFF0D020);
    // Edges between pixel centres: a pixel is covered when its centre is inside.
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 10.5f, 300.25f, 50.5f, 40.75f, 0xFFFFFFFF);
    // One-pixel lines, and a rectangle given from its far corner (negative size).
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 400, 300, 1, 100, 0xFFFFFFFF);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 420, 300, 100, 1, 0xFFFFFFFF);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 620, 460, -60, -40, 0xFFFF00FF);
    // Half-transparent white over the red and the background, then a fade over everything.
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 150, 80, 200, 200, 0x80FFFFFF);
    lrDrawHelp::DrawRect(0, 0, 0, 1, 1, 0x40000000);
    EXPECT_TRUE(golden::matches("render/batch_rects", screen()));

    // The corners land where they were asked for.
    EXPECT_NE(pixel(16, 16), pixel(15, 16));
    EXPECT_EQ(pixel(16, 16), pixel(149, 115));
    EXPECT_NE(pixel(215, 16), pixel(216, 16));
    EXPECT_EQ(pixel(400, 350), pixel(400, 399));
    EXPECT_NE(pixel(400, 350), pixel(401, 350));
}

TEST_F(RenderGolden, BatchSubBitmapsInPixelsAndFractions) {
    start(0x404040);
    const std::vector<u32> picture = testPicture(32, 32);
    RcPtr<lrTextureResourceWII> textures[4] = {
        makeTexture(L_IMAGE_ARGB_8888, 32, 32, picture),
        makeTexture(L_IMAGE_BGR_565, 32, 32, picture),
        makeTexture(L_IMAGE_PAL_8, 32, 32, picture),
        lrTextureResourceWII::CreateTexture(32, 32, 1, L_IMAGE_ARGB_8888),
    };
    // The fourth holds its pixels already in the tiled layout, as sprite pages do.
    const RcPtr<lrTextureResourceWII> linear = makeTexture(L_IMAGE_ARGB_8888, 32, 32, picture);
    ConvertImage32(linear->GetMipMapData(0), 32, 32, textures[3]->GetMipMapData(0));
    textures[3]->preswizzled = true;
    textures[3]->Dirty();

    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(textures[i]);
        const float x = 16.0f + (float)i * 150.0f;
        sub(LR_DRAW_PIXELS, textures[i], x, 16, 32, 32);                          // 1:1
        sub(LR_DRAW_PIXELS, textures[i], x + 40, 16, 64, 64);                     // scaled up
        sub(LR_DRAW_PIXELS, textures[i], x + 40, 90, 16, 16);                     // scaled down
        sub(LR_DRAW_PIXELS, textures[i], x, 56, 16, 16, 0.5f, 0.5f, 1.0f, 1.0f);  // a quarter of the page, 1:1
        sub(LR_DRAW_PIXELS, textures[i], x, 130, 48, 24, 0.0f, 0.0f, 2.0f, 1.0f);  // repeated across
        // Fractions of the screen, with a colour that modulates the texture.
        sub(0, textures[i], (x + 0.0f) / 640.0f, 0.4f, 0.15f, 0.2f, 0, 0, 1, 1, 0xFFFF8040);
    }
    // Free corners: a rotated, mirrored quad with a colour at each corner.
    lrDrawHelp::DrawSubBitmap(LR_DRAW_PIXELS, textures[0], 320, 330, 420, 380, 270, 430, 370, 480, 1, 0, 0, 0, 1, 1,
                              0, 1, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF);
    EXPECT_TRUE(golden::matches("render/batch_subbitmaps", screen()));

    // Drawn 1:1 on pixel positions, every format shows the picture's own colours.
    EXPECT_EQ(pixel(16 + 5, 16 + 9), 0xE02020u);
    EXPECT_EQ(pixel(16 + 150 + 5, 16 + 9) >> 16, 0xE7u);       // 565: red 0xE0 keeps 5 bits
    EXPECT_EQ(pixel(16 + 300 + 20, 16 + 24), 0xF7D621u);       // RGB5A3 opaque: 5 bits a channel
    EXPECT_EQ(pixel(16 + 450 + 20, 16 + 24), 0xF0D020u);
    EXPECT_EQ(pixel(16 + 7, 16 + 7), 0x101010u);
}

// Texture alpha times vertex alpha, over a background of stripes.
TEST_F(RenderGolden, AlphaBlendingOverABackground) {
    start(0x000000);
    for (int i = 0; i < 16; ++i)
        lrDrawHelp::DrawRect(LR_DRAW_PIXELS, (float)i * 40, 0, 40, 480, i % 2 ? 0xFF3060A0 : 0xFFE0E0D0);
    std::vector<u32> ramp(64 * 64);
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) ramp[y * 64 + x] = (x * 4 + 3) << 24 | (y < 32 ? 0xFF2020u : 0x20FF20u);
    const RcPtr<lrTextureResourceWII> argb = makeTexture(L_IMAGE_ARGB_8888, 64, 64, ramp);
    std::vector<u32> glass = testPicture(32, 32, 0x80);
    for (u32 i = 0; i < 32 * 8; ++i) glass[i] = 0x00000000;  // the first rows fully clear
    const RcPtr<lrTextureResourceWII> pal = makeTexture(L_IMAGE_PAL_8, 32, 32, glass);

    sub(LR_DRAW_PIXELS, argb, 20, 20, 256, 128);
    sub(LR_DRAW_PIXELS, argb, 20, 170, 256, 128, 0, 0, 1, 1, 0x80FFFFFF);  // half again
    sub(LR_DRAW_PIXELS, pal, 320, 20, 128, 128);
    sub(LR_DRAW_PIXELS, pal, 460, 20, 128, 128, 0, 0, 1, 1, 0x80FFFFFF);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 320, 170, 270, 60, 0x80000000);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 320, 240, 270, 60, 0x20FFFF00);
    // Opaque red at vertex alpha 255 and 128 over the light stripe (0xE0E0D0).
    const RcPtr<lrTextureResourceWII> red = makeTexture(L_IMAGE_ARGB_8888, 4, 4, std::vector<u32>(16, 0xFFFF2020));
    sub(LR_DRAW_PIXELS, red, 82, 410, 30, 20);
    sub(LR_DRAW_PIXELS, red, 82, 440, 30, 20, 0, 0, 1, 1, 0x80FFFFFF);
    const golden::Image before = screen();
    // Vertex alpha 0 hides a textured quad entirely.
    sub(LR_DRAW_PIXELS, argb, 20, 310, 600, 90, 0, 0, 1, 1, 0x00FFFFFF);
    const golden::Image after = screen();
    EXPECT_TRUE(before.rgba == after.rgba);
    EXPECT_TRUE(golden::matches("render/alpha_blend", after));

    EXPECT_EQ(pixel(90, 420), 0xFF2020u);
    const u32 half = pixel(90, 450);
    EXPECT_NEAR((double)(half >> 16), (0xFF + 0xE0) / 2.0, 1.0);
    EXPECT_NEAR((double)((half >> 8) & 0xFF), (0x20 + 0xE0) / 2.0, 1.0);
    EXPECT_NEAR((double)(half & 0xFF), (0x20 + 0xD0) / 2.0, 1.0);
}

TEST_F(RenderGolden, BackgroundGradientThroughTheCamera) {
    start(0x000000);
    drawGradient(0.3f, -0.4f, 0xFF1E3C78, 0xFFE08030);
    EXPECT_TRUE(golden::matches("render/background_gradient", screen()));
    // The plane at z = 11 spans x from -11 to 11: the whole screen is covered.
    EXPECT_NE(pixel(0, 0), 0u);
    EXPECT_NE(pixel(639, 479), 0u);
    EXPECT_NE(pixel(0, 479), 0u);
    EXPECT_NE(pixel(639, 0), 0u);
}

TEST_F(RenderGolden, BackgroundGradientWithTheAnchorsOnTheOtherEdges) {
    start(0x000000);
    drawGradient(-0.5f, 0.6f, 0xFF802060, 0xFF20A0A0);
    EXPECT_TRUE(golden::matches("render/background_gradient_2", screen()));
}

// Random pixels of each format, drawn 1:1, come back as the GPU reads them: the conversion into
// the tiled layouts loses nothing and puts every pixel in its place.
TEST_F(RenderGolden, EveryTextureFormatRoundTripsThroughTheGpu) {
    start(0x000000);
    std::mt19937 gen(7);
    struct Format {
        lIMAGE_TYPE type;
        u32 w, h;
    } formats[] = {{L_IMAGE_ARGB_8888, 64, 32}, {L_IMAGE_BGR_565, 32, 64}, {L_IMAGE_PAL_8, 128, 16}};
    auto expand5 = [](u32 v) { return v << 3 | v >> 2; };
    auto expand6 = [](u32 v) { return v << 2 | v >> 4; };
    int x0 = 8;
    for (const Format& f : formats) {
        std::vector<u32> pixels(f.w * f.h);
        std::vector<u32> colours(200);
        for (u32& c : colours) c = 0xFF000000u | (gen() & 0xFFFFFF);
        for (u32& p : pixels) p = f.type == L_IMAGE_PAL_8 ? colours[gen() % colours.size()] : 0xFF000000u | gen();
        const RcPtr<lrTextureResourceWII> t = makeTexture(f.type, f.w, f.h, pixels);
        sub(LR_DRAW_PIXELS, t, (float)x0, 8, (float)f.w, (float)f.h);
        for (u32 y = 0; y < f.h; ++y) {
            for (u32 x = 0; x < f.w; ++x) {
                const u32 c = pixels[y * f.w + x] & 0xFFFFFF;
                const u32 r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
                u32 expected = c;
                if (f.type == L_IMAGE_BGR_565)
                    expected = expand5(r >> 3) << 16 | expand6(g >> 2) << 8 | expand5(b >> 3);
                if (f.type == L_IMAGE_PAL_8)
                    expected = expand5(r >> 3) << 16 | expand5(g >> 3) << 8 | expand5(b >> 3);
                ASSERT_EQ(pixel(x0 + (int)x, 8 + (int)y), expected) << "type " << f.type << " at " << x << "," << y;
            }
        }
        x0 += (int)f.w + 8;
    }
}

// The host's decoded copy of a texture is the graphics device's business: the game's arena
// pays for the texture it made, not for what drawing it costs the host.
TEST_F(RenderGolden, DrawingATextureLeavesTheGamesArenaAlone) {
    start(0x000000);
    const RcPtr<lrTextureResourceWII> t =
        makeTexture(L_IMAGE_ARGB_8888, 512, 512, std::vector<u32>(512 * 512, 0xFF336699u));
    const int before = memStats.actualSize;
    sub(LR_DRAW_PIXELS, t, 0, 0, 512, 512);
    frame();
    EXPECT_EQ(pixel(100, 100), 0x336699u);
    EXPECT_LT(memStats.actualSize - before, 64 * 1024) << "a 1 MiB decoded copy must not come from the arena";
}

} // namespace
