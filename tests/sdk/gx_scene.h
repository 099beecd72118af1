// Small GX scenes for the tests: a fresh GX with a viewport of the scene's size, the vertex
// formats and combiner set-ups the scenes draw with, texture encoders into the console's tiled
// layouts, and the picture read back through a display copy.
#pragma once
#include <string.h>

#include <vector>

#include "golden.h"
#include "gx_internal.h"
#include "sdk/gx.h"

namespace gxscene {

inline u8 s_fifo[256];
inline u8 s_displayBuffer[16];

// GX started afresh with a w x h viewport and scissor, the EFB cleared to `clear`.
inline void start(int w, int h, GXColor clear = GXColor{0, 0, 0, 255}) {
    GXInit(s_fifo, sizeof s_fifo);
    GXSetViewport(0, 0, (f32)w, (f32)h, 0, 1);
    GXSetScissor(0, 0, (u32)w, (u32)h);
    GXSetCopyClear(clear, GX_MAX_Z24);
    GXCopyDisp(s_displayBuffer, TRUE);
    GXSetCullMode(GX_CULL_NONE);
}

// Pixel coordinates: x right, y down, z 0 at the near plane.
inline void ortho(int w, int h) {
    Mtx44 p;
    MTXOrtho(p, 0, (f32)h, 0, (f32)w, 0, -1);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    Mtx m;
    MTXIdentity(m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
}

// A frustum looking down -z: x and y from -1 to 1 at distance 1, depth from n to f.
inline void perspective(f32 n, f32 f) {
    Mtx44 p = {};
    p[0][0] = 1.0f;
    p[1][1] = 1.0f;
    p[2][2] = -n / (f - n);
    p[2][3] = -(f * n) / (f - n);
    p[3][2] = -1.0f;
    GXSetProjection(p, GX_PERSPECTIVE);
    Mtx m;
    MTXIdentity(m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
}

// Direct vertices: position XYZ f32, colour RGBA8 and, when textured, ST f32.
inline void directFormat(bool textured) {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    if (textured) {
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    }
}

// One stage on colour channel 0: the vertex colour, or the texture of map 0 times it.
inline void combiner(bool textured) {
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(textured ? 1 : 0);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    if (textured) {
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    } else {
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    }
}

inline void blendAlpha() { GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET); }
inline void noDepth() { GXSetZMode(FALSE, GX_ALWAYS, FALSE); }

inline void vertex(f32 x, f32 y, f32 z, u32 rgba) {
    GXPosition3f32(x, y, z);
    GXColor1u32(rgba);
}

inline void vertex(f32 x, f32 y, f32 z, u32 rgba, f32 s, f32 t) {
    GXPosition3f32(x, y, z);
    GXColor1u32(rgba);
    GXTexCoord2f32(s, t);
}

// An axis-aligned quad of pixels (x0, y0) to (x1, y1) with texture coordinates s0,t0 .. s1,t1.
inline void quad(f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba, f32 s0 = 0, f32 t0 = 0, f32 s1 = 1, f32 t1 = 1,
                 bool textured = true) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    if (textured) {
        vertex(x0, y0, 0, rgba, s0, t0);
        vertex(x1, y0, 0, rgba, s1, t0);
        vertex(x1, y1, 0, rgba, s1, t1);
        vertex(x0, y1, 0, rgba, s0, t1);
    } else {
        vertex(x0, y0, 0, rgba);
        vertex(x1, y0, 0, rgba);
        vertex(x1, y1, 0, rgba);
        vertex(x0, y1, 0, rgba);
    }
    GXEnd();
}

// The EFB's top-left w x h, read back through a display copy.
inline golden::Image grab(int w, int h) {
    GXSetDispCopySrc(0, 0, (u16)w, (u16)h);
    GXCopyDisp(s_displayBuffer, FALSE);
    int bw = 0, bh = 0;
    const u8* px = sdkhost::internal::displayBuffer(s_displayBuffer, &bw, &bh);
    if (!px) return golden::Image{};
    return golden::capture(px, bw, bh, bw * 4);
}

// --- texture encoders: linear RGBA (bytes R, G, B, A) or indices into the tiled layouts

inline std::vector<u8> tiled(int w, int h, int tw, int bytesPerTexel, auto texel) {
    int tilesX = (w + tw - 1) / tw, tilesY = (h + 3) / 4;
    std::vector<u8> out((size_t)tilesX * tilesY * (bytesPerTexel == 4 ? 64 : 32), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t tile = ((size_t)(y / 4) * tilesX + x / tw) * (bytesPerTexel == 4 ? 64 : 32);
            texel(&out[tile], (y % 4) * tw + x % tw, x, y);
        }
    return out;
}

inline std::vector<u8> encodeRGBA8(const std::vector<u8>& rgba, int w, int h) {
    return tiled(w, h, 4, 4, [&](u8* tile, int k, int x, int y) {
        const u8* p = &rgba[((size_t)y * w + x) * 4];
        tile[2 * k] = p[3];
        tile[2 * k + 1] = p[0];
        tile[32 + 2 * k] = p[1];
        tile[32 + 2 * k + 1] = p[2];
    });
}

inline std::vector<u8> encodeRGB565(const std::vector<u16>& words, int w, int h) {
    return tiled(w, h, 4, 2, [&](u8* tile, int k, int x, int y) {
        u16 v = words[(size_t)y * w + x];
        tile[2 * k] = (u8)(v >> 8);
        tile[2 * k + 1] = (u8)v;
    });
}

inline std::vector<u8> encode8(const std::vector<u8>& bytes, int w, int h) {
    return tiled(w, h, 8, 1, [&](u8* tile, int k, int x, int y) { tile[k] = bytes[(size_t)y * w + x]; });
}

} // namespace gxscene
