// Golden images of small scenes drawn through GX calls only, and the draws GX refuses.
#include <gtest/gtest.h>

#include "gx_scene.h"

using namespace gxscene;

namespace {

constexpr int W = 64, H = 64;

// A 8x8 texture: a checker of two colours with a bright border and a half-transparent corner.
std::vector<u8> pattern8() {
    std::vector<u8> rgba(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            u8* p = &rgba[(y * 8 + x) * 4];
            bool edge = x == 0 || y == 0 || x == 7 || y == 7;
            bool check = ((x >> 1) + (y >> 1)) & 1;
            p[0] = edge ? 255 : (check ? 40 : 200);
            p[1] = edge ? 220 : (check ? 120 : 60);
            p[2] = edge ? 0 : (check ? 230 : 30);
            p[3] = x >= 5 && y >= 5 ? 128 : 255;
        }
    return rgba;
}

void drawTexturedScene(GXTexObj& obj, const GXTlutObj* tlut = nullptr) {
    start(W, H, GXColor{30, 30, 60, 255});
    if (tlut) GXLoadTlut(tlut, GX_TLUT0);
    ortho(W, H);
    directFormat(true);
    combiner(true);
    noDepth();
    blendAlpha();
    GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    // Scaled and repeated, bilinear; then the same texture 1:1, nearest.
    quad(2, 2, 42, 34, 0xFFFFFFFF, 0, 0, 2, 2);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    quad(48, 40, 56, 48, 0xFFFFFFFF);
    // Modulated by a vertex colour with half alpha.
    quad(10, 40, 42, 62, 0xFF8080A0, 0, 0, 1, 1);
}

} // namespace

TEST(GxScene, ColouredTrianglesWithDepth) {
    start(W, H);
    perspective(1, 100);
    directFormat(false);
    combiner(false);
    GXSetZMode(TRUE, GX_LEQUAL, TRUE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    // A far red-green-blue triangle, then a nearer one that crosses it in depth.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
    vertex(-8, -8, -10, 0xFF0000FF);
    vertex(8, -8, -10, 0x00FF00FF);
    vertex(0, 9, -10, 0x0000FFFF);
    vertex(-9, 6, -6, 0xFFFFFFFF);
    vertex(9, 2, -14, 0xFFFF00FF);
    vertex(-2, -9, -14, 0x00FFFFFF);
    GXEnd();
    EXPECT_TRUE(golden::matches("gx/triangles_depth", grab(W, H)));
}

// The textured scene drawn from an 8x8 image of one format, compared with its golden.
static void expectFormatScene(const char* golden, std::vector<u8> tex, GXTexFmt fmt, const GXTlutObj* tlut = nullptr) {
    GXTexObj obj;
    if (fmt == (GXTexFmt)GX_TF_C8)
        GXInitTexObjCI(&obj, tex.data(), 8, 8, GX_TF_C8, GX_REPEAT, GX_REPEAT, GX_FALSE, GX_TLUT0);
    else
        GXInitTexObj(&obj, tex.data(), 8, 8, fmt, GX_REPEAT, GX_REPEAT, GX_FALSE);
    drawTexturedScene(obj, tlut);
    EXPECT_TRUE(golden::matches(golden, grab(W, H)));
}

TEST(GxScene, TexturedQuadInEachFormat) {
    std::vector<u8> rgba = pattern8();
    expectFormatScene("gx/quad_rgba8", encodeRGBA8(rgba, 8, 8), GX_TF_RGBA8);
    // RGB565 (no alpha)
    std::vector<u16> words(64);
    for (int i = 0; i < 64; ++i)
        words[i] = (u16)((rgba[i * 4] >> 3) << 11 | (rgba[i * 4 + 1] >> 2) << 5 | rgba[i * 4 + 2] >> 3);
    expectFormatScene("gx/quad_rgb565", encodeRGB565(words, 8, 8), GX_TF_RGB565);
    // I8: the red channel as intensity (and alpha)
    std::vector<u8> bytes(64);
    for (int i = 0; i < 64; ++i) bytes[i] = rgba[i * 4];
    expectFormatScene("gx/quad_i8", encode8(bytes, 8, 8), GX_TF_I8);
    // C8 with an RGB5A3 palette: opaque and translucent entries.
    std::vector<u8> idx(64);
    for (int i = 0; i < 64; ++i) idx[i] = (u8)((i * 7) % 5);
    alignas(32) u8 palette[512] = {};
    const u16 entries[5] = {0xFC00 /* red */, 0x83E0 /* green */, 0x801F /* blue */, 0x4F0F /* translucent magenta */,
                            0xFFFF /* white */};
    for (int i = 0; i < 5; ++i) palette[2 * i] = (u8)(entries[i] >> 8), palette[2 * i + 1] = (u8)entries[i];
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 256);
    expectFormatScene("gx/quad_c8", encode8(idx, 8, 8), (GXTexFmt)GX_TF_C8, &tlut);
}

TEST(GxScene, AlphaBlendingOverABackground) {
    start(W, H);
    ortho(W, H);
    directFormat(false);
    combiner(false);
    noDepth();
    // A background of four corner colours, drawn without blending.
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    vertex(0, 0, 0, 0x202080FF);
    vertex(64, 0, 0, 0x208020FF);
    vertex(0, 64, 0, 0x802020FF);
    vertex(64, 64, 0, 0xE0E0E0FF);
    GXEnd();
    // Overlapping translucent rectangles, and a fan whose alpha fades out.
    blendAlpha();
    quad(6, 6, 40, 30, 0xFF000080, 0, 0, 1, 1, false);
    quad(20, 16, 58, 50, 0x0000FFC0, 0, 0, 1, 1, false);
    GXBegin(GX_TRIANGLEFAN, GX_VTXFMT0, 4);
    vertex(32, 58, 0, 0xFFFFFFFF);
    vertex(4, 40, 0, 0xFFFF0000);
    vertex(10, 62, 0, 0xFFFF0000);
    vertex(60, 62, 0, 0xFFFF0000);
    GXEnd();
    EXPECT_TRUE(golden::matches("gx/alpha_blend", grab(W, H)));
}

TEST(GxScene, TrianglesCrossingTheNearPlaneAreClipped) {
    start(W, H, GXColor{0, 0, 0, 255});
    perspective(1, 50);
    directFormat(false);
    combiner(false);
    GXSetZMode(TRUE, GX_LEQUAL, TRUE);
    // A floor running from behind the eye into the distance, and a wall that pokes through
    // the near plane.
    GXBegin(GX_QUADS, GX_VTXFMT0, 8);
    vertex(-3, -1, 2, 0xFF4040FF);
    vertex(3, -1, 2, 0x40FF40FF);
    vertex(3, -1, -30, 0x4040FFFF);
    vertex(-3, -1, -30, 0xFFFF40FF);
    vertex(0.5f, -1, 3, 0xFFFFFFFF);
    vertex(0.5f, 1, 3, 0xFFFFFFFF);
    vertex(0.5f, 1, -6, 0x202020FF);
    vertex(0.5f, -1, -6, 0x202020FF);
    GXEnd();
    EXPECT_TRUE(golden::matches("gx/near_clip", grab(W, H)));
}

TEST(GxScene, ScissorAndColourUpdateLimitWhatIsWritten) {
    start(W, H, GXColor{0, 64, 0, 255});
    ortho(W, H);
    directFormat(false);
    combiner(false);
    noDepth();
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXSetScissor(10, 12, 30, 20);
    quad(0, 0, 64, 64, 0xFFC000FF, 0, 0, 1, 1, false);
    GXSetScissor(0, 0, W, H);
    GXSetColorUpdate(FALSE);
    quad(0, 40, 64, 64, 0xFFFFFFFF, 0, 0, 1, 1, false);
    GXSetColorUpdate(TRUE);
    // Lines and a line strip, two pixels wide.
    GXSetLineWidth(12, GX_TO_ZERO);
    GXBegin(GX_LINES, GX_VTXFMT0, 2);
    vertex(4, 60, 0, 0xFFFFFFFF);
    vertex(60, 44, 0, 0xFF00FFFF);
    GXEnd();
    GXSetLineWidth(6, GX_TO_ZERO);
    GXBegin(GX_LINESTRIP, GX_VTXFMT0, 3);
    vertex(50, 4, 0, 0x00FFFFFF);
    vertex(60, 30, 0, 0x00FFFFFF);
    vertex(44, 36, 0, 0xFFFFFFFF);
    GXEnd();
    EXPECT_TRUE(golden::matches("gx/scissor_lines", grab(W, H)));
}
