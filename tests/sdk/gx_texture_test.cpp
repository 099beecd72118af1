// Textures: every format's tiles read back texel for texel, the texture copy, and the textures
// and draws GX refuses without writing anything.
#include <gtest/gtest.h>
#include <math.h>

#include <random>

#include "gx_scene.h"

using namespace gxscene;
using sdkhost::internal::gxEfbColor;
using sdkhost::internal::gxRefusedCount;

namespace {

u32 rgbaWord(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
u32 expand5(u32 v) { return v << 3 | v >> 2; }

u32 efbPixel(int x, int y) {
    u32 v;
    memcpy(&v, gxEfbColor() + ((size_t)y * GX_MAX_EFB_WIDTH + x) * 4, 4);
    return v;
}

// Draws the texture 1:1 at (1, 1) with the texture's own colour and alpha kept in the EFB.
void drawOneToOne(GXTexObj& obj, int w, int h, const GXTlutObj* tlut = nullptr) {
    start(64, 64, GXColor{1, 2, 3, 4});
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    GXSetCopyClear(GXColor{1, 2, 3, 4}, GX_MAX_Z24);
    GXCopyDisp(s_displayBuffer, TRUE);
    if (tlut) GXLoadTlut(tlut, GX_TLUT0);
    ortho(64, 64);
    directFormat(true);
    combiner(true);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    noDepth();
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    quad(1, 1, (f32)(1 + w), (f32)(1 + h), 0xFFFFFFFF);
}

// A w x h image in the tiled layout, drawn 1:1, reads back as the expected words.
void expectRoundTrip(const char* what, std::vector<u8> tex, u32 fmt, int w, int h, const std::vector<u32>& expected,
                     const GXTlutObj* tlut = nullptr) {
    GXTexWrapMode wrap = (w & (w - 1)) || (h & (h - 1)) ? GX_CLAMP : GX_REPEAT;
    GXTexObj obj;
    if (fmt == GX_TF_C8)
        GXInitTexObjCI(&obj, tex.data(), (u16)w, (u16)h, GX_TF_C8, wrap, wrap, GX_FALSE, GX_TLUT0);
    else
        GXInitTexObj(&obj, tex.data(), (u16)w, (u16)h, (GXTexFmt)fmt, wrap, wrap, GX_FALSE);
    drawOneToOne(obj, w, h, tlut);
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (efbPixel(1 + x, 1 + y) != expected[(size_t)y * w + x] && bad++ < 3)
                ADD_FAILURE() << what << " " << w << "x" << h << ": texel (" << x << ", " << y << ") reads " << std::hex
                              << efbPixel(1 + x, 1 + y) << ", expected " << expected[(size_t)y * w + x];
    // Nothing outside the texture's rectangle.
    EXPECT_EQ(efbPixel(0, 0), rgbaWord(1, 2, 3, 4)) << what;
    EXPECT_EQ(efbPixel(1 + w, 1 + h), rgbaWord(1, 2, 3, 4)) << what;
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{8, 8}, {13, 7}, {32, 4}, {1, 1}};

} // namespace

TEST(GxTexture, EveryFormatReadsBackTexelForTexel) {
    std::mt19937 rng(7);
    for (bool reference : {false, true}) {
        sdkhost::internal::gxSetReferenceOnly(reference);
        for (Size sz : kSizes) {
            int w = sz.w, h = sz.h, n = w * h;
            // RGBA8
            std::vector<u8> rgba(n * 4);
            for (u8& b : rgba) b = (u8)rng();
            std::vector<u32> expected(n);
            for (int i = 0; i < n; ++i) expected[i] = rgbaWord(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
            expectRoundTrip("RGBA8", encodeRGBA8(rgba, w, h), GX_TF_RGBA8, w, h, expected);
            // RGB565
            std::vector<u16> words(n);
            for (int i = 0; i < n; ++i) {
                words[i] = (u16)rng();
                u32 r = words[i] >> 11, g = (words[i] >> 5) & 63, b = words[i] & 31;
                expected[i] = rgbaWord(expand5(r), g << 2 | g >> 4, expand5(b), 255);
            }
            expectRoundTrip("RGB565", encodeRGB565(words, w, h), GX_TF_RGB565, w, h, expected);
            // I8
            std::vector<u8> bytes(n);
            for (int i = 0; i < n; ++i) {
                bytes[i] = (u8)rng();
                expected[i] = rgbaWord(bytes[i], bytes[i], bytes[i], bytes[i]);
            }
            expectRoundTrip("I8", encode8(bytes, w, h), GX_TF_I8, w, h, expected);
            // C8 with a palette of RGB5A3 words, both forms.
            alignas(32) u8 palette[512];
            u32 decoded[256];
            for (int i = 0; i < 256; ++i) {
                u16 e = (u16)rng();
                palette[2 * i] = (u8)(e >> 8), palette[2 * i + 1] = (u8)e;
                if (e & 0x8000) {
                    decoded[i] = rgbaWord(expand5((e >> 10) & 31), expand5((e >> 5) & 31), expand5(e & 31), 255);
                } else {
                    u32 a = (e >> 12) & 7;
                    decoded[i] = rgbaWord(((e >> 8) & 15) * 17, ((e >> 4) & 15) * 17, (e & 15) * 17, a << 5 | a << 2 | a >> 1);
                }
            }
            for (int i = 0; i < n; ++i) expected[i] = decoded[bytes[i]];
            GXTlutObj tlut;
            GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 256);
            expectRoundTrip("C8", encode8(bytes, w, h), GX_TF_C8, w, h, expected, &tlut);
        }
    }
    sdkhost::internal::gxSetReferenceOnly(false);
}

// A picture copied into an RGBA8 texture and drawn back 1:1 is the same picture.
TEST(GxTexture, TextureCopyRoundTrips) {
    start(64, 64, GXColor{10, 20, 30, 255});
    ortho(64, 64);
    directFormat(false);
    combiner(false);
    noDepth();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    vertex(3, 2, 0, 0xFF0000FF);
    vertex(40, 9, 0, 0x00FF00FF);
    vertex(12, 30, 0, 0x0000FFFF);
    GXEnd();
    golden::Image before = grab(21, 30);
    alignas(32) static u8 copy[8 * 6 * 64];
    GXSetTexCopySrc(0, 0, 21, 22);
    GXSetTexCopyDst(21, 22, GX_TF_RGBA8, GX_FALSE);
    GXCopyTex(copy, GX_TRUE);
    GXSetTexCopySrc(0, 22, 21, 8);
    GXSetTexCopyDst(21, 8, GX_TF_RGBA8, GX_FALSE);
    GXCopyTex(copy + 6 * 6 * 64, GX_TRUE);  // rows 22..29 land in tile rows 6 and 7
    // The copies cleared what they read.
    golden::Image cleared = grab(21, 30);
    EXPECT_EQ(cleared.rgba[0], 10);
    EXPECT_EQ(cleared.rgba[(20 * 21 + 10) * 4 + 1], 20);

    GXTexObj obj;
    GXInitTexObj(&obj, copy, 21, 22, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    combiner(true);
    directFormat(true);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    quad(0, 0, 21, 22, 0xFFFFFFFF);
    GXInitTexObj(&obj, copy + 6 * 6 * 64, 21, 8, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    quad(0, 22, 21, 30, 0xFFFFFFFF);
    golden::Image after = grab(21, 30);
    EXPECT_EQ(before.rgba, after.rgba);
}

// Textures and draws that cannot be done are refused: nothing is written and nothing is read
// outside the texture's memory.
TEST(GxTexture, UndrawableTexturesAndDrawsAreRefused) {
    static u8 image[4096];
    struct Case {
        const char* what;
        u16 w, h;
        GXTexFmt fmt;
        GXTexWrapMode wrap;
        void* data;
    } cases[] = {
        {"no width", 0, 8, GX_TF_RGBA8, GX_CLAMP, image},
        {"too wide", 2048, 8, GX_TF_RGBA8, GX_CLAMP, image},
        {"repeat on a width that is not a power of two", 12, 8, GX_TF_RGBA8, GX_REPEAT, image},
        {"a compressed format", 8, 8, GX_TF_CMPR, GX_CLAMP, image},
        {"an unsupported format", 8, 8, GX_TF_IA8, GX_CLAMP, image},
        {"no image", 8, 8, GX_TF_RGBA8, GX_CLAMP, nullptr},
    };
    for (const Case& c : cases) {
        start(32, 32, GXColor{9, 9, 9, 255});
        ortho(32, 32);
        directFormat(true);
        combiner(true);
        noDepth();
        GXTexObj obj;
        GXInitTexObj(&obj, c.data, c.w, c.h, c.fmt, c.wrap, c.wrap, GX_FALSE);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        long before = gxRefusedCount();
        quad(0, 0, 32, 32, 0xFFFFFFFF);
        EXPECT_GT(gxRefusedCount(), before) << c.what;
        EXPECT_EQ(efbPixel(16, 16), rgbaWord(9, 9, 9, 255)) << c.what;
    }

    // A paletted texture whose palette was never loaded.
    start(32, 32, GXColor{9, 9, 9, 255});
    ortho(32, 32);
    directFormat(true);
    combiner(true);
    GXTexObj ci;
    GXInitTexObjCI(&ci, image, 8, 8, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT3);
    GXLoadTexObj(&ci, GX_TEXMAP0);
    long before = gxRefusedCount();
    quad(0, 0, 32, 32, 0xFFFFFFFF);
    EXPECT_GT(gxRefusedCount(), before);
    EXPECT_EQ(efbPixel(16, 16), rgbaWord(9, 9, 9, 255));

    // Vertices that do not match the description or the count, a description without a
    // position, more than four stages.
    start(32, 32, GXColor{9, 9, 9, 255});
    ortho(32, 32);
    directFormat(false);
    combiner(false);
    noDepth();
    before = gxRefusedCount();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    vertex(0, 0, 0, 0xFFFFFFFF);
    vertex(32, 0, 0, 0xFFFFFFFF);
    GXEnd();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (int i = 0; i < 3; ++i) GXColor1u32(0xFFFFFFFF);  // colour before position
    GXEnd();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (int i = 0; i < 4; ++i) vertex(0, 32.0f * (i & 1), 0, 0xFFFFFFFF);  // one vertex too many
    GXEnd();
    GXSetNumTevStages(5);
    quad(0, 0, 32, 32, 0xFFFFFFFF, 0, 0, 1, 1, false);
    GXSetNumTevStages(1);
    GXClearVtxDesc();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXEnd();
    EXPECT_EQ(gxRefusedCount() - before, 5);
    EXPECT_EQ(efbPixel(5, 2), rgbaWord(9, 9, 9, 255));
}

// Positions and texture coordinates that are not numbers, or are out of all range, never
// fail; a triangle with a position that is not a number draws nothing.
TEST(GxTexture, NonNumbersAndHugeValuesAreSafe) {
    const f32 inf = INFINITY, nan = NAN;
    static std::vector<u8> tex = encodeRGBA8(std::vector<u8>(16 * 16 * 4, 200), 16, 16);
    for (bool persp : {false, true}) {
        start(32, 32, GXColor{9, 9, 9, 255});
        if (persp) perspective(1, 10);
        else ortho(32, 32);
        directFormat(true);
        combiner(true);
        GXTexObj obj;
        GXInitTexObj(&obj, tex.data(), 16, 16, GX_TF_RGBA8, GX_REPEAT, GX_CLAMP, GX_FALSE);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        const f32 bad[] = {nan, inf, -inf, 1e30f, -1e30f};
        for (f32 b : bad) {
            GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
            vertex(b, 0, -2, 0xFFFFFFFF, 0, 0);
            vertex(30, b, -2, 0xFFFFFFFF, 1, 0);
            vertex(0, 30, b, 0xFFFFFFFF, 0, 1);
            vertex(0, 0, -2, 0xFFFFFFFF, b, 0);
            vertex(30, 0, -2, 0xFFFFFFFF, 1, b);
            vertex(0, 30, -2, 0xFFFFFFFF, b, b);
            GXEnd();
            quad(0, 0, 16, 16, 0xFFFFFFFF, b, 0, 1, b);
            // The triangle with a position that is not a number drew nothing.
            if (b != b) {
                EXPECT_EQ(efbPixel(31, 31), rgbaWord(9, 9, 9, 255));
            }
        }
    }
}
