// The pixel arithmetic every path shares: one definition of each rounding, so that the
// reference and the fast paths give the same bytes. Colours are u32 words holding bytes R, G,
// B, A in memory order (R in the low byte).
#pragma once
#include "gx_private.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdkgx {

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The combiner's (1 - c) a + c b with 8-bit c: c is widened to 0..256 so that 255 takes b
// whole, and the result is rounded.
inline int lerpC(int a, int b, int c) {
    int cw = c + (c >> 7);
    return (a * (256 - cw) + b * cw + 128) >> 8;
}

// x / 255 rounded to nearest, exact for 0 <= x <= 65535 + 255.
inline u32 div255(u32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Texture colour times rasterised colour, channel by channel (the combiner's modulate).
inline u32 modulate(u32 t, u32 c) {
    u32 out = 0;
    for (int k = 0; k < 32; k += 8) out |= (u32)lerpC(0, (int)((t >> k) & 0xFF), (int)((c >> k) & 0xFF)) << k;
    return out;
}

// Source over destination by the source's alpha: s a + d (255 - a), every channel.
inline u32 blendAlpha(u32 s, u32 d) {
    u32 a = s >> 24, ia = 255 - a, out = 0;
    // The rounding below gives exactly these two.
    if (a == 255) return s;
    if (a == 0) return (d & 0x00FFFFFFu) | (div255((d >> 24) * 255) << 24);
    for (int k = 0; k < 32; k += 8) out |= div255(((s >> k) & 0xFF) * a + ((d >> k) & 0xFF) * ia) << k;
    return out;
}

// A sampler's image with its wrapping folded into a clamp and a mask: repeat clamps to
// nothing and masks to the size; clamp clamps to the edges and masks nothing.
struct SamplerView {
    const TexImage* image = nullptr;
    const u32* texels = nullptr;
    int width = 1;
    s32 loX = 0, hiX = 0, maskX = 0, loY = 0, hiY = 0, maskY = 0;
    bool linear = false;
    // Set by callers that blend by alpha, where a pixel of alpha 0 leaves the frame as it is
    // whatever its colour: a bilinear row may then give 0 for a pixel whose four texels are
    // all transparent (their image's alpha sums say so) instead of blending their colours.
    bool transparentAsZero = false;
    SamplerView() = default;
    explicit SamplerView(const Sampler& s) {
        image = s.image;
        texels = s.image->texels;
        width = s.image->width;
        int h = s.image->height;
        linear = s.linear;
        if (s.repeatS) loX = INT32_MIN, hiX = INT32_MAX, maskX = width - 1;
        else loX = 0, hiX = width - 1, maskX = -1;
        if (s.repeatT) loY = INT32_MIN, hiY = INT32_MAX, maskY = h - 1;
        else loY = 0, hiY = h - 1, maskY = -1;
    }
    s32 wrapX(s32 i) const { return (i < loX ? loX : (i > hiX ? hiX : i)) & maskX; }
    s32 wrapY(s32 i) const { return (i < loY ? loY : (i > hiY ? hiY : i)) & maskY; }
    u32 at(s32 x, s32 y) const { return texels[(size_t)wrapY(y) * width + wrapX(x)]; }
};

// s and t are 16.16 texel coordinates; texel i covers [i, i + 1).
inline u32 sampleNearest(const SamplerView& v, s32 s, s32 t) { return v.at(s >> 16, t >> 16); }

// A colour widened to four 16-bit lanes (R, G, B, A from the low lane up), so that one 64-bit
// multiply weighs all four channels: lanes never carry into each other below 65536.
inline u64 widen(u32 c) {
    u64 x = c;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & 0x00FF00FF00FF00FFull;
}

inline u32 narrow(u64 x) {
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return (u32)((x | x >> 16) & 0xFFFFFFFFull);
}

// a (256 - f) + b f, rounded, lane by lane; f is 0..256.
inline u64 lerpWide(u64 a, u64 b, u32 f) {
    return ((a * (256 - f) + b * f + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// Bilinear: the four texels around the sample point, blended down each column, then across,
// each step rounded to 8 bits.
inline u32 sampleLinear(const SamplerView& v, s32 s, s32 t) {
    s -= 0x8000;
    t -= 0x8000;
    s32 x0 = s >> 16, y0 = t >> 16;
    u32 fx = (u32)(s >> 8) & 0xFF, fy = (u32)(t >> 8) & 0xFF;
    s32 xa = v.wrapX(x0), xb = v.wrapX(x0 + 1);
    const u32* r0 = v.texels + (size_t)v.wrapY(y0) * v.width;
    const u32* r1 = v.texels + (size_t)v.wrapY(y0 + 1) * v.width;
    u64 left = lerpWide(widen(r0[xa]), widen(r1[xa]), fy);
    u64 right = lerpWide(widen(r0[xb]), widen(r1[xb]), fy);
    return narrow(lerpWide(left, right, fx));
}

inline u32 sampleTexel(const SamplerView& v, s32 s, s32 t) {
    return v.linear ? sampleLinear(v, s, t) : sampleNearest(v, s, t);
}

// Row kernels (rows.cpp).
// Pixels src (times the colour, or times colors[i] when perPixel, when colors is given) over
// (blend) or in place of dst, with orMask's bits set.
void shadeRow(u32* dst, const u32* src, int n, const u32* colors, bool perPixel, bool blend, u32 orMask);
// shadeRow over `rows` rows, dst and src rows dstStride and srcStride words apart (colours
// per pixel only for one row).
void shadeRows(u32* dst, int dstStride, const u32* src, int srcStride, int n, int rows, const u32* colors,
               bool perPixel, bool blend, u32 orMask);
// n texels from 16.16 coordinates (s, t) stepping (ds, dt).
void sampleNearestRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out);
void sampleLinearRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out);
// n colours from 8.16 channels c stepping dc, with orMask's bits set.
void colorRow(const s32 c[4], const s32 dc[4], int n, u32* out, u32 orMask);
// The movie's conversion from three planes' texels to colour (the combiner's four YUV stages
// folded): C0 the constant register, K0, K1 and K2 the stages' constants (K2's alpha unused),
// and the same as the vector kernels take them (yuvLanes).
struct YuvConstants {
    s16 c0[4];
    u8 k0[4], k1[4], k2[4];
    long long lanes[4];
};
// Fills k.lanes from the rest.
void yuvLanes(YuvConstants& k);
// n pixels from the texels of the U, V and Y planes, written under writeMask with orMask's
// bits set.
void yuvRow(const YuvConstants& k, const u32* tu, const u32* tv, const u32* ty, u32* dst, int n, u32 writeMask,
            u32 orMask);
// n words of value (the frame's clears, which are seldom one byte repeated, so memset rarely
// serves).
void fillRow(u32* dst, size_t n, u32 value);

} // namespace sdkgx
