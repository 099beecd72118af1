// The movie's picture: three intensity planes turned into colour by four combiner stages with
// signed constants, drawn as one quad of direct s16 positions and u16 texture coordinates.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <random>

#include "gx_scene.h"

using namespace gxscene;

namespace {

constexpr int TW = 32, TH = 16;  // the Y plane; U and V are half as wide and high

// Puts the whole pipeline in the state yuvDraw needs, apart from the textures. It runs after start
// and before yuvDraw. A test that wants another pixel format, alpha update or constant sets it
// after this call, because the same settings are overwritten here.
void yuvSetup(int w, int h) {
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    Mtx44 p;
    MTXOrtho(p, 0, (f32)h, 0, (f32)w, 0, -1);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, (f32)w, (f32)h, 0, 1);
    GXSetScissor(0, 0, (u32)w, (u32)h);
    Mtx m;
    MTXIdentity(m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_FALSE);
    GXSetDispCopyGamma(1.0f);
    GXSetNumChans(0);
    GXSetNumTexGens(2);
    // Both coordinates come from the one TEX0 attribute. The half-size planes can share it because
    // 0 to 1 spans a texture of either size.
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXInvalidateTexAll();
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    // With no fraction bits, the integers 0 and 1 in yuvDraw are exactly the texture's two edges.
    // yuvDraw has to begin its quad with this same format slot.
    GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_TEX0, GX_TEX_ST, GX_U16, 0);
    GXSetNumTevStages(4);
    // One combiner stage per row. The four arguments a, b, c, d give d plus or minus (a (1 - c) +
    // b c), then the scale and the optional clamp.
    struct Stage {
        GXTexCoordID coord;
        GXTexMapID map;
        GXTevColorArg c[4];
        GXTevOp cop;
        GXTevScale cscale;
        GXBool cclamp;
        GXTevAlphaArg a[4];
        GXTevOp aop;
        GXBool aclamp;
        GXTevKColorSel kc;
        GXTevKAlphaSel ka;
    };
    // Red and blue build up in the colour path while green builds up in alpha, since each needs
    // its own mix of U and V. The first two stages stay unclamped so that negative sums survive
    // until Y is added.
    const Stage stages[4] = {
        // C0 + U K0; A0 - U K0a.
        {GX_TEXCOORD1, GX_TEXMAP1, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0}, GX_TEV_ADD, GX_CS_SCALE_1, GX_FALSE,
         {GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_A0}, GX_TEV_SUB, GX_FALSE, GX_TEV_KCSEL_K0, GX_TEV_KASEL_K0_A},
        // (P + V K1) x 2; P - V K1a.
        {GX_TEXCOORD1, GX_TEXMAP2, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_CPREV}, GX_TEV_ADD, GX_CS_SCALE_2,
         GX_FALSE, {GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV}, GX_TEV_SUB, GX_FALSE, GX_TEV_KCSEL_K1,
         GX_TEV_KASEL_K1_A},
        // P + Y, clamped.
        {GX_TEXCOORD0, GX_TEXMAP0, {GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}, GX_TEV_ADD, GX_CS_SCALE_1, GX_TRUE,
         {GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV}, GX_TEV_ADD, GX_TRUE, GX_TEV_KCSEL_1, GX_TEV_KASEL_1},
        // Green from the alpha path: P.alpha (1 - K2) + P K2; alpha 0.
        {GX_TEXCOORD_NULL, GX_TEXMAP_NULL, {GX_CC_APREV, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO}, GX_TEV_ADD,
         GX_CS_SCALE_1, GX_TRUE, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO}, GX_TEV_ADD, GX_TRUE, GX_TEV_KCSEL_K2,
         GX_TEV_KASEL_1},
    };
    // Each stage writes GX_TEVPREV, which the next one reads as CPREV and APREV, so the order of
    // the table matters. Alpha keeps scale 1 because the green factors are below 1.
    for (int i = 0; i < 4; ++i) {
        const Stage& st = stages[i];
        GXTevStageID id = (GXTevStageID)i;
        GXSetTevOrder(id, st.coord, st.map, GX_COLOR_NULL);
        GXSetTevColorIn(id, st.c[0], st.c[1], st.c[2], st.c[3]);
        GXSetTevColorOp(id, st.cop, GX_TB_ZERO, st.cscale, st.cclamp, GX_TEVPREV);
        GXSetTevAlphaIn(id, st.a[0], st.a[1], st.a[2], st.a[3]);
        GXSetTevAlphaOp(id, st.aop, GX_TB_ZERO, GX_CS_SCALE_1, st.aclamp, GX_TEVPREV);
        GXSetTevKColorSel(id, st.kc);
        GXSetTevKAlphaSel(id, st.ka);
        GXSetTevSwapMode(id, GX_TEV_SWAP0, GX_TEV_SWAP0);
    }
    // The red and blue offsets are half size because the second stage doubles them: -90 x 2 = -180
    // and -114 x 2 = -228. Green is not doubled, so 135 stands as it is.
    GXSetTevColorS10(GX_TEVREG0, GXColorS10{-90, 0, -114, 135});
    // A constant can't exceed 1, so factors above 1 are halved too: blue gets 2 x 226 / 255 =
    // 1.772 of U, red 2 x 179 / 255 = 1.404 of V. The alphas are green's factors, 88 / 255 = 0.345
    // and 182 / 255 = 0.714.
    GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, 226, 88});
    GXSetTevKColor(GX_KCOLOR1, GXColor{179, 0, 0, 182});
    // Used as a selector in the last stage: 255 keeps red and blue from the colour path, 0 takes
    // green from the alpha path.
    GXSetTevKColor(GX_KCOLOR2, GXColor{255, 0, 255, 128});
}

// Expects planes already in the tiled layout. Plane p is loaded into texture map p, which is the
// numbering the stage table relies on: 0 is Y, 1 is U, 2 is V.
void yuvDraw(std::vector<u8>& y, std::vector<u8>& u, std::vector<u8>& v, s16 x0, s16 y0, s16 pw, s16 ph) {
    std::vector<u8>* planes[3] = {&y, &u, &v};
    for (int p = 0; p < 3; ++p) {
        u16 w = (u16)(p ? TW / 2 : TW), h = (u16)(p ? TH / 2 : TH);
        GXTexObj obj;
        GXInitTexObj(&obj, planes[p]->data(), w, h, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
        GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, (GXTexMapID)p);
    }
    GXBegin(GX_QUADS, GX_VTXFMT7, 4);
    GXPosition3s16(x0, y0, 0);
    GXTexCoord2u16(0, 0);
    GXPosition3s16((s16)(x0 + pw), y0, 0);
    GXTexCoord2u16(1, 0);
    GXPosition3s16((s16)(x0 + pw), (s16)(y0 + ph), 0);
    GXTexCoord2u16(1, 1);
    GXPosition3s16(x0, (s16)(y0 + ph), 0);
    GXTexCoord2u16(0, 1);
    GXEnd();
}

struct Planes {
    std::vector<u8> y, u, v;       // linear
    std::vector<u8> ty, tu, tv;    // tiled
};

// The same seed gives the same planes on every run, which the golden comparison depends on.
Planes randomPlanes(unsigned seed) {
    std::mt19937 rng(seed);
    Planes p;
    p.y.resize(TW * TH);
    p.u.resize(TW * TH / 4);
    p.v.resize(TW * TH / 4);
    for (u8& b : p.y) b = (u8)rng();
    for (u8& b : p.u) b = (u8)rng();
    for (u8& b : p.v) b = (u8)rng();
    // Include the extremes.
    p.y[0] = 0, p.u[0] = 0, p.v[0] = 0;
    p.y[1] = 255, p.u[0] = 255, p.v[0] = 255;
    // Encoded after the last change to the linear planes, so that both layouts hold the same
    // samples.
    p.ty = encode8(p.y, TW, TH);
    p.tu = encode8(p.u, TW / 2, TH / 2);
    p.tv = encode8(p.v, TW / 2, TH / 2);
    return p;
}

} // namespace

TEST(GxYuv, ConversionIsWithinTwoLevelsOfTheFormula) {
    Planes p = randomPlanes(3);
    start(64, 64);
    yuvSetup(64, 64);
    yuvDraw(p.ty, p.tu, p.tv, 0, 0, TW, TH);  // 1:1
    golden::Image im = grab(TW, TH);
    // grab can return an empty image, and the loops below index by TW and TH, so the test must
    // stop here on a mismatch.
    ASSERT_EQ(im.width, TW);
    double worst = 0;
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
            // Each chroma sample covers 2x2 pixels. Pixel (5, 3) reads Y at 3 x 32 + 5 = 101 and U
            // and V at 1 x 16 + 2 = 18.
            double Y = p.y[y * TW + x] / 255.0, U = p.u[(y / 2) * (TW / 2) + x / 2] / 255.0,
                   V = p.v[(y / 2) * (TW / 2) + x / 2] / 255.0;
            double rgb[3] = {Y + 1.404 * V - 180.0 / 255, Y - 0.345 * U - 0.714 * V + 135.0 / 255,
                             Y + 1.773 * U - 228.0 / 255};
            for (int k = 0; k < 3; ++k) {
                double want = std::clamp(rgb[k], 0.0, 1.0) * 255;
                double got = im.rgba[(y * TW + x) * 4 + k];
                worst = std::max(worst, fabs(got - want));
            }
            // The last stage outputs alpha 0, which must not show up while alpha updates are off.
            EXPECT_EQ(im.rgba[(y * TW + x) * 4 + 3], 255);
        }
    // The slack covers the 8-bit constants and rounding between stages, which the doubling
    // enlarges.
    EXPECT_LE(worst, 2.0);
}

TEST(GxYuv, ScaledPictureMatchesTheReferenceAndTheGolden) {
    Planes p = randomPlanes(11);
    // The reference, then the fast path at every vector level this processor has.
    for (int level = -1; level <= 2; ++level) {
        sdkhost::internal::gxSetReferenceOnly(level < 0);
        sdkhost::internal::gxSetVectorLevel(level);
        start(64, 64);
        yuvSetup(64, 64);
        // Neither 57 / 32 nor 41 / 16 is whole, so texels cover uneven numbers of pixels.
        yuvDraw(p.ty, p.tu, p.tv, 3, 5, 57, 41);
        EXPECT_TRUE(golden::matches("gx/yuv_scaled", grab(64, 64))) << "vector level " << level;
    }
    // These switches outlive the test, so they are put back for the tests that follow.
    sdkhost::internal::gxSetReferenceOnly(false);
    sdkhost::internal::gxSetVectorLevel(-1);
}

// Any constants, the register's extremes among them, with and without alpha:
// the fast path at every vector level gives the reference's bytes.
TEST(GxYuv, RandomConstantsGiveTheSameBytesEveryWay) {
    std::mt19937 rng(5);
    const s16 extremes[] = {-1024, -1, 0, 255, 1023};
    for (int round = 0; round < 24; ++round) {
        Planes p = randomPlanes(100 + round);
        GXColorS10 c0;
        s16* reg[4] = {&c0.r, &c0.g, &c0.b, &c0.a};
        // The subtraction may wrap as unsigned, but the cast brings it back into range: a
        // remainder of 0 becomes -1024, and 2047 becomes 1023.
        for (s16* r : reg) *r = rng() % 2 ? extremes[rng() % 5] : (s16)(rng() % 2048 - 1024);
        GXColor k[3];
        for (GXColor& c : k) c = GXColor{(u8)rng(), (u8)rng(), (u8)rng(), (u8)rng()};
        const int format = round % 3;  // no alpha; alpha kept; alpha written
        std::vector<u8> reference;
        for (int level = -1; level <= 2; ++level) {
            sdkhost::internal::gxSetReferenceOnly(level < 0);
            sdkhost::internal::gxSetVectorLevel(level);
            // A clear alpha of 40 differs from the 0 the last stage outputs, so a wrongly written
            // or wrongly kept alpha is visible.
            start(64, 64, GXColor{10, 20, 30, 40});
            yuvSetup(64, 64);
            // Has to follow yuvSetup, which selects the format without alpha.
            if (format > 0) GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
            GXSetAlphaUpdate(format == 2);
            GXSetTevColorS10(GX_TEVREG0, c0);
            GXSetTevKColor(GX_KCOLOR0, k[0]);
            GXSetTevKColor(GX_KCOLOR1, k[1]);
            GXSetTevKColor(GX_KCOLOR2, k[2]);
            yuvDraw(p.ty, p.tu, p.tv, 1, 2, 61, 37);
            const u8* efb = sdkhost::internal::gxEfbColor();
            // Compares the EFB itself, at full width over 64 rows, so alpha and stray pixels
            // beyond the quad count as well.
            std::vector<u8> bytes(efb, efb + (size_t)GX_MAX_EFB_WIDTH * 64 * 4);
            // Level -1 comes first in the loop, so the reference is filled before any other level
            // is compared with it.
            if (level < 0) reference = bytes;
            else EXPECT_EQ(bytes, reference) << "round " << round << ", vector level " << level;
        }
    }
    sdkhost::internal::gxSetReferenceOnly(false);
    sdkhost::internal::gxSetVectorLevel(-1);
}
