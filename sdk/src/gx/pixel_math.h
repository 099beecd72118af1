// The pixel arithmetic every path shares: one definition of each rounding, so that the
// reference and the fast paths give the same bytes. Colours are u32 words holding bytes R, G,
// B, A in memory order (R in the low byte).
#pragma once
#include "gx_private.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdkgx {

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
    for (int k = 0; k < 32; k += 8) out |= div255(((s >> k) & 0xFF) * a + ((d >> k) & 0xFF) * ia) << k;
    return out;
}

// A sampler's image with its wrapping folded into a clamp and a mask: repeat clamps to
// nothing and masks to the size; clamp clamps to the edges and masks nothing.
struct SamplerView {
    const u32* texels = nullptr;
    int width = 1;
    s32 loX = 0, hiX = 0, maskX = 0, loY = 0, hiY = 0, maskY = 0;
    bool linear = false;
    SamplerView() = default;
    explicit SamplerView(const Sampler& s) {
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

inline u32 lerp8(u32 a, u32 b, u32 f) { return (a * (256 - f) + b * f + 128) >> 8; }

// Bilinear: the four texels around the sample point, blended across then down, each step
// rounded to 8 bits.
inline u32 sampleLinear(const SamplerView& v, s32 s, s32 t) {
    s -= 0x8000;
    t -= 0x8000;
    s32 x0 = s >> 16, y0 = t >> 16;
    u32 fx = (u32)(s >> 8) & 0xFF, fy = (u32)(t >> 8) & 0xFF;
    s32 xa = v.wrapX(x0), xb = v.wrapX(x0 + 1);
    const u32* r0 = v.texels + (size_t)v.wrapY(y0) * v.width;
    const u32* r1 = v.texels + (size_t)v.wrapY(y0 + 1) * v.width;
    u32 t00 = r0[xa], t10 = r0[xb], t01 = r1[xa], t11 = r1[xb];
    u32 out = 0;
    for (int k = 0; k < 32; k += 8) {
        u32 top = lerp8((t00 >> k) & 0xFF, (t10 >> k) & 0xFF, fx);
        u32 bottom = lerp8((t01 >> k) & 0xFF, (t11 >> k) & 0xFF, fx);
        out |= lerp8(top, bottom, fy) << k;
    }
    return out;
}

inline u32 sampleTexel(const SamplerView& v, s32 s, s32 t) {
    return v.linear ? sampleLinear(v, s, t) : sampleNearest(v, s, t);
}

// One row of a 1:1 blit: texels (times color when given) over or in place of the row.
void blitRow(u32* dst, const u32* src, int n, const u32* color, bool blend, u32 orMask);

} // namespace sdkgx
