// The fast paths against the plain reference: random scenes drawn both ways give the same
// bytes, colour and depth. And the display copy with its clear.
#include <gtest/gtest.h>
#include <math.h>

#include <random>

#include "gx_scene.h"

using namespace gxscene;

namespace {

struct Tex {
    std::vector<u8> data;
    alignas(32) u8 palette[512];
    GXTexObj obj;
    GXTlutObj tlut;
};

// A random texture of a random format and size, its object made with random filtering. A
// cut-out texture's alphas come in runs of 0, of 255 or of anything, as sprites' and glyphs' do.
void randomTexture(std::mt19937& rng, Tex& t, bool cutout) {
    static const GXTexFmt fmts[] = {GX_TF_RGBA8, GX_TF_RGB565, GX_TF_I8};
    int w = 1 << (rng() % 6), h = 1 << (rng() % 6);
    int kind = (int)(rng() % 4);
    std::vector<u8> bytes((size_t)w * h * 4);
    for (u8& b : bytes) b = (u8)rng();
    if (cutout) {
        kind = 0;
        for (size_t i = 0; i < bytes.size();) {
            size_t run = 1 + rng() % 24;
            u32 how = rng() % 3;
            for (; run > 0 && i < bytes.size(); --run, i += 4)
                if (how < 2) bytes[i + 3] = how ? 255 : 0;
        }
        // A transparent box, as between a faint picture's lines, often touching an edge.
        const int bw = 1 + (int)(rng() % w), bh = 1 + (int)(rng() % h);
        const int bx = (int)(rng() % (w - bw + 1)), by = (int)(rng() % (h - bh + 1));
        for (int y = by; y < by + bh; ++y)
            for (int x = bx; x < bx + bw; ++x) bytes[((size_t)y * w + x) * 4 + 3] = 0;
    }
    GXTexWrapMode wrap = rng() % 2 ? GX_REPEAT : GX_CLAMP;
    if (kind == 3) {
        t.data = encode8(std::vector<u8>(bytes.begin(), bytes.begin() + w * h), w, h);
        for (u8& b : t.palette) b = (u8)rng();
        GXInitTlutObj(&t.tlut, t.palette, GX_TL_RGB5A3, 256);
        GXInitTexObjCI(&t.obj, t.data.data(), (u16)w, (u16)h, GX_TF_C8, wrap, wrap, GX_FALSE, GX_TLUT0);
    } else if (fmts[kind] == GX_TF_RGBA8) {
        t.data = encodeRGBA8(bytes, w, h);
        GXInitTexObj(&t.obj, t.data.data(), (u16)w, (u16)h, GX_TF_RGBA8, wrap, wrap, GX_FALSE);
    } else if (fmts[kind] == GX_TF_RGB565) {
        std::vector<u16> words((size_t)w * h);
        for (u16& v : words) v = (u16)rng();
        t.data = encodeRGB565(words, w, h);
        GXInitTexObj(&t.obj, t.data.data(), (u16)w, (u16)h, GX_TF_RGB565, wrap, wrap, GX_FALSE);
    } else {
        t.data = encode8(std::vector<u8>(bytes.begin(), bytes.begin() + w * h), w, h);
        GXInitTexObj(&t.obj, t.data.data(), (u16)w, (u16)h, GX_TF_I8, wrap, wrap, GX_FALSE);
    }
    GXTexFilter f = rng() % 2 ? GX_LINEAR : GX_NEAR;
    GXInitTexObjLOD(&t.obj, f, f, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

f32 coord(std::mt19937& rng, f32 lo, f32 hi) { return lo + (hi - lo) * (f32)(rng() % 10000) / 10000.0f; }

// Draws one random scene; the same seed draws the same scene.
void drawScene(unsigned seed, bool cutout, int prims = 24) {
    std::mt19937 rng(seed);
    start(160, 120, GXColor{(u8)rng(), (u8)rng(), (u8)rng(), 255});
    Tex tex{};
    for (int prim = 0; prim < prims; ++prim) {
        bool textured = rng() % 3 != 0;
        bool persp = rng() % 4 == 0;
        // Cut-out scenes switch the frame's format too, so that pixels without an opaque alpha
        // meet draws that force it.
        if (cutout) GXSetPixelFmt(rng() % 2 ? GX_PF_RGBA6_Z24 : GX_PF_RGB8_Z24, GX_ZC_LINEAR);
        if (persp) perspective(1, 100);
        else ortho(160, 120);
        directFormat(textured);
        combiner(textured);
        if (textured) {
            randomTexture(rng, tex, cutout);
            if (tex.tlut.lut) GXLoadTlut(&tex.tlut, GX_TLUT0);
            GXLoadTexObj(&tex.obj, GX_TEXMAP0);
            if (rng() % 4 == 0) GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
        }
        switch (rng() % 3) {
        case 0: GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET); break;
        default: blendAlpha(); break;
        }
        switch (rng() % 4) {
        case 0: noDepth(); break;
        case 1: GXSetZMode(TRUE, GX_ALWAYS, TRUE); break;
        default: GXSetZMode(TRUE, GX_LEQUAL, rng() % 2); break;
        }
        bool opaque = rng() % 3 == 0;  // every vertex opaque: the blend's shortcuts
        auto rgba = [&] { return (u32)rng() | (opaque ? 0xFFu : 0u); };
        f32 zs = persp ? -1 : 1;
        auto vert = [&](f32 x, f32 y, f32 z, u32 c, f32 s, f32 t) {
            if (textured) vertex(x, y, z, c, s, t);
            else vertex(x, y, z, c);
        };
        int kind = (int)(rng() % 5);
        if (kind == 4 && textured && !persp) {
            // A sprite turned about its corner and scaled, as the backdrop turns its grid.
            const f32 angle = coord(rng, 0, 6.2832f), scale = coord(rng, 0.3f, 3.0f);
            const f32 c = cosf(angle) * scale * tex.obj.width, sn = sinf(angle) * scale * tex.obj.height;
            const f32 cy = cosf(angle) * scale * tex.obj.height, sx = sinf(angle) * scale * tex.obj.width;
            const f32 x = coord(rng, 0, 160), y = coord(rng, 0, 120);
            const u32 col = rng() % 2 ? 0xFFFFFFFF : rgba();
            GXBegin(GX_QUADS, GX_VTXFMT0, 4);
            vertex(x, y, 0, col, 0, 0);
            vertex(x + c, y + sx, 0, col, 1, 0);
            vertex(x + c - sn, y + sx + cy, 0, col, 1, 1);
            vertex(x - sn, y + cy, 0, col, 0, 1);
            GXEnd();
        } else if (kind == 0 && !persp) {
            // A sprite 1:1 on pixel positions (the blit), or scaled.
            int w = textured ? tex.obj.width : (int)(rng() % 40) + 1, h = textured ? tex.obj.height : (int)(rng() % 40) + 1;
            f32 x = (f32)(rng() % 150) - 10, y = (f32)(rng() % 110) - 10;
            f32 sx = rng() % 2 ? 1.0f : coord(rng, 0.3f, 3.0f);
            u32 c = rng() % 2 ? 0xFFFFFFFF : rgba();
            quad(x, y, x + w * sx, y + h * sx, c, 0, 0, 1, 1, textured);
        } else if (kind == 1) {
            GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 5);
            for (int i = 0; i < 5; ++i)
                vert(persp ? coord(rng, -30, 30) : coord(rng, -20, 180), persp ? coord(rng, -30, 30) : coord(rng, -20, 140),
                     persp ? coord(rng, -60, 5) : coord(rng, -0.5f, 0.5f) * zs, rgba(), coord(rng, -2, 2), coord(rng, -2, 2));
            GXEnd();
        } else {
            GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
            for (int i = 0; i < 3; ++i)
                vert(persp ? coord(rng, -30, 30) : coord(rng, -20, 180), persp ? coord(rng, -30, 30) : coord(rng, -20, 140),
                     persp ? coord(rng, -60, 5) : coord(rng, -0.5f, 0.5f), rgba(), coord(rng, -2, 2), coord(rng, -2, 2));
            GXEnd();
        }
    }
}

std::vector<u8> efbBytes() {
    const u8* c = sdkhost::internal::gxEfbColor();
    const u32* d = sdkhost::internal::gxEfbDepth();
    const size_t plane = (size_t)GX_MAX_EFB_WIDTH * GX_MAX_EFB_HEIGHT * 4;
    std::vector<u8> out(2 * plane);
    memcpy(out.data(), c, plane);
    memcpy(out.data() + plane, d, plane);
    return out;
}

} // namespace

// Fast paths at every vector level (plain loops, SSE2, AVX2, as far as this processor has
// them) against the reference, with textures of random texels and cut-out ones.
TEST(GxReference, RandomScenesGiveTheSameBytesEveryWay) {
    for (bool cutout : {false, true}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            sdkhost::internal::gxSetReferenceOnly(true);
            drawScene(seed, cutout);
            std::vector<u8> reference = efbBytes();
            sdkhost::internal::gxSetReferenceOnly(false);
            for (int level = 0; level <= 2; ++level) {
                sdkhost::internal::gxSetVectorLevel(level);
                drawScene(seed, cutout);
                std::vector<u8> fast = efbBytes();
                size_t firstDiff = 0;
                while (firstDiff < fast.size() && fast[firstDiff] == reference[firstDiff]) ++firstDiff;
                EXPECT_EQ(firstDiff, fast.size()) << "seed " << seed << (cutout ? " (cut-out)" : "") << ", vector level "
                                                  << level << ": first difference at byte " << firstDiff;
            }
        }
    }
    sdkhost::internal::gxSetVectorLevel(-1);
}

// A shaded plane tilted away from the eye, as the backdrop's gradient is drawn: its rows are
// cut into runs with perspective-correct colours at their ends, opaque or blended.
TEST(GxReference, TiltedShadedPlanesGiveTheSameBytesEveryWay) {
    struct Case {
        const char* name;
        bool blend;
        u32 nearColor, farColor;  // RGBA
    };
    const Case cases[] = {
        {"opaque, blended", true, 0x2A3595FFu, 0xE4008CFFu},
        {"opaque near, fading far, blended", true, 0x779100FFu, 0xC9B90030u},
        {"fading near, opaque far, blended", true, 0x00AEEF00u, 0xF5EB08FFu},
        {"fading, unblended", false, 0xFF000010u, 0x0000FFFFu},
    };
    auto draw = [](const Case& c) {
        start(160, 120, GXColor{40, 80, 120, 255});
        perspective(1, 100);
        directFormat(false);
        combiner(false);
        noDepth();
        if (c.blend) blendAlpha();
        else GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        vertex(-4.0f, -2.0f, -2.5f, c.nearColor);
        vertex(4.0f, -2.0f, -2.0f, c.nearColor);
        vertex(30.0f, 40.0f, -60.0f, c.farColor);
        vertex(-30.0f, 40.0f, -55.0f, c.farColor);
        GXEnd();
    };
    for (const Case& c : cases) {
        sdkhost::internal::gxSetReferenceOnly(true);
        draw(c);
        const std::vector<u8> reference = efbBytes();
        sdkhost::internal::gxSetReferenceOnly(false);
        for (int level = 0; level <= 2; ++level) {
            sdkhost::internal::gxSetVectorLevel(level);
            draw(c);
            const std::vector<u8> fast = efbBytes();
            size_t firstDiff = 0;
            while (firstDiff < fast.size() && fast[firstDiff] == reference[firstDiff]) ++firstDiff;
            EXPECT_EQ(firstDiff, fast.size()) << c.name << ", vector level " << level << ": first difference at byte "
                                              << firstDiff;
        }
        // The plane covers much of the frame: the comparison is not of two empty frames.
        start(160, 120, GXColor{40, 80, 120, 255});
        const std::vector<u8> blank = efbBytes();
        const u32* drawnPx = (const u32*)reference.data();
        const u32* blankPx = (const u32*)blank.data();
        int drawn = 0;
        for (size_t y = 0; y < 120; ++y)
            for (size_t x = 0; x < 160; ++x) drawn += drawnPx[y * GX_MAX_EFB_WIDTH + x] != blankPx[y * GX_MAX_EFB_WIDTH + x];
        EXPECT_GT(drawn, 160 * 120 / 4) << c.name;
    }
    sdkhost::internal::gxSetVectorLevel(-1);
}

// The display copy trades planes with the buffer and the clear rewrites only what was drawn:
// every copy still shows exactly the frame drawn, and every cleared frame is clear.
TEST(GxCopy, CopiesShowTheFrameAndClearsLeaveNothingBehind) {
    static u8 bufA[16], bufB[16];
    start(640, 480, GXColor{0, 0, 255, 255});
    GXSetDispCopySrc(0, 0, 640, 480);
    ortho(640, 480);
    directFormat(false);
    combiner(false);
    noDepth();
    auto pixel = [](const void* buf, int x, int y) {
        int w = 0, h = 0;
        const u8* p = sdkhost::internal::displayBuffer(buf, &w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        u32 v;
        memcpy(&v, p + ((size_t)y * w + x) * 4, 4);
        return v;
    };
    quad(10, 10, 20, 20, 0xFF0000FF, 0, 0, 1, 1, false);
    GXCopyDisp(bufA, TRUE);
    EXPECT_EQ(pixel(bufA, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(pixel(bufA, 30, 30), 0xFFFF0000u);
    // A frame with a rectangle elsewhere: the first rectangle is gone.
    quad(100, 100, 110, 110, 0x00FF00FF, 0, 0, 1, 1, false);
    GXCopyDisp(bufB, TRUE);
    EXPECT_EQ(pixel(bufB, 15, 15), 0xFFFF0000u);
    EXPECT_EQ(pixel(bufB, 105, 105), 0xFF00FF00u);
    EXPECT_EQ(pixel(bufA, 15, 15), 0xFF0000FFu);  // A keeps its picture
    // Empty frames into A and B: both all clear colour.
    GXCopyDisp(bufA, TRUE);
    GXCopyDisp(bufB, TRUE);
    EXPECT_EQ(pixel(bufA, 15, 15), 0xFFFF0000u);
    EXPECT_EQ(pixel(bufB, 105, 105), 0xFFFF0000u);
    // A new clear colour reaches every pixel.
    GXSetCopyClear(GXColor{9, 8, 7, 0}, GX_MAX_Z24);
    quad(0, 0, 5, 5, 0xFFFFFFFF, 0, 0, 1, 1, false);
    GXCopyDisp(bufA, TRUE);
    GXCopyDisp(bufB, TRUE);
    EXPECT_EQ(pixel(bufB, 639, 479), 0xFF070809u);
    EXPECT_EQ(pixel(bufB, 2, 2), 0xFF070809u);
    EXPECT_EQ(pixel(bufA, 2, 2), 0xFFFFFFFFu);
    // A copy that does not clear leaves the EFB as it was; alpha is shown opaque.
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    quad(50, 50, 60, 60, 0x11223344, 0, 0, 1, 1, false);
    GXCopyDisp(bufA, FALSE);
    GXCopyDisp(bufB, FALSE);
    EXPECT_EQ(pixel(bufA, 55, 55), 0xFF332211u);
    EXPECT_EQ(pixel(bufB, 55, 55), 0xFF332211u);
}
