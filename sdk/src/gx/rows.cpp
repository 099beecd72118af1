// Row kernels shared by the blit and the span functions: sampling a run of texels, and
// modulating, blending and storing a run of pixels. Each works on several pixels at once with
// SSE2 where the compiler offers it, and has a plain loop otherwise; both compute the integers
// pixel_math.h defines, so the bytes are the same either way.
#include <string.h>

#include <algorithm>

#include "pixel_math.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GX_HAVE_AVX2 1
#define GX_AVX2 __attribute__((target("avx2")))
#endif

namespace sdkgx {

int g_vectorLevel = -1;

int vectorLevel() {
    if (g_vectorLevel < 0) {
#if defined(GX_HAVE_AVX2)
        // The platform may start (and clear the frame) before the program's constructors have
        // run, the one that fills in what the processor supports among them.
        __builtin_cpu_init();
        g_vectorLevel = __builtin_cpu_supports("avx2") ? 2 : 1;
#elif defined(__SSE2__)
        g_vectorLevel = 1;
#else
        g_vectorLevel = 0;
#endif
    }
    return g_vectorLevel;
}

namespace {

inline u32 shadeOne(u32 s, u32 d, const u32* color, bool blend, u32 orMask) {
    if (color) s = modulate(s, *color);
    if (blend) s = blendAlpha(s, d);
    return s | orMask;
}


// The vector kernels, each one body (shade_kernel.inc, yuv_kernel.inc) at two widths: the
// widths' macros (named in the kernels' comments) are defined once for both kernels and
// undefined by kernel_width_end.inc.
#if defined(__SSE2__)
#define GX_KERNEL_TARGET
#define GX_KERNEL_PIXELS 4
#define VEC __m128i
#define V(op) _mm_##op
#define VZERO() _mm_setzero_si128()
#define VLOAD(p) _mm_loadu_si128((const __m128i*)(p))
#define VSTORE(p, v) _mm_storeu_si128((__m128i*)(p), v)
#define VAND(a, b) _mm_and_si128(a, b)
#define VOR(a, b) _mm_or_si128(a, b)
#define VXOR(a, b) _mm_xor_si128(a, b)
#define VANDNOT(a, b) _mm_andnot_si128(a, b)
#define VALL(v, m) (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, m), m)) == 0xFFFF)
#define VNONE(v, m) (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, m), _mm_setzero_si128())) == 0xFFFF)
#define GX_KERNEL_NAME shadeSse2
#include "shade_kernel.inc"
#define GX_KERNEL_NAME yuvSse2
#include "yuv_kernel.inc"
#include "kernel_width_end.inc"
#endif

#if defined(GX_HAVE_AVX2)
#define GX_KERNEL_TARGET GX_AVX2
#define GX_KERNEL_PIXELS 8
#define VEC __m256i
#define V(op) _mm256_##op
#define VZERO() _mm256_setzero_si256()
#define VLOAD(p) _mm256_loadu_si256((const __m256i*)(p))
#define VSTORE(p, v) _mm256_storeu_si256((__m256i*)(p), v)
#define VAND(a, b) _mm256_and_si256(a, b)
#define VOR(a, b) _mm256_or_si256(a, b)
#define VXOR(a, b) _mm256_xor_si256(a, b)
#define VANDNOT(a, b) _mm256_andnot_si256(a, b)
#define VALL(v, m) _mm256_testc_si256(v, m)
#define VNONE(v, m) _mm256_testz_si256(v, m)
#define GX_KERNEL_NAME shadeAvx2
#include "shade_kernel.inc"
#define GX_KERNEL_NAME yuvAvx2
#include "yuv_kernel.inc"
#include "kernel_width_end.inc"
#endif

} // namespace

void yuvLanes(YuvConstants& k) {
    // Four 16-bit lanes, R to A from the low one up; the weights widened to 0..256.
    for (int lane = 0; lane < 4; ++lane) {
        k.lanes[lane] = 0;
        for (int c = 0; c < 4; ++c) {
            const u8 w = lane == 1 ? k.k0[c] : lane == 2 ? k.k1[c] : k.k2[c];
            const u16 v = lane == 0 ? (u16)k.c0[c] : (u16)(w + (w >> 7));
            k.lanes[lane] |= (long long)((u64)v << (16 * c));
        }
    }
}

void yuvRow(const YuvConstants& k, const u32* tu, const u32* tv, const u32* ty, u32* dst, int n, u32 writeMask,
            u32 orMask) {
    int i = 0;
    const int level = vectorLevel();
#if defined(GX_HAVE_AVX2)
    if (level >= 2) i = yuvAvx2(k, tu, tv, ty, dst, n, writeMask, orMask);
#endif
#if defined(__SSE2__)
    if (level >= 1) i += yuvSse2(k, tu + i, tv + i, ty + i, dst + i, n - i, writeMask, orMask);
#endif
    for (; i < n; ++i) {
        const u32 u = tu[i], v = tv[i], y = ty[i];
        int p[3];
        for (int c = 0; c < 3; ++c) {
            const int s0 = clampInt(k.c0[c] + lerpC(0, (int)((u >> (8 * c)) & 0xFF), k.k0[c]), -1024, 1023);
            const int s1 = clampInt((s0 + lerpC(0, (int)((v >> (8 * c)) & 0xFF), k.k1[c])) * 2, -1024, 1023);
            p[c] = clampInt(s1 + (int)((y >> (8 * c)) & 0xFF), 0, 255);
        }
        const int a0 = clampInt(k.c0[3] - lerpC(0, (int)(u >> 24), k.k0[3]), -1024, 1023);
        const int a1 = clampInt(a0 - lerpC(0, (int)(v >> 24), k.k1[3]), -1024, 1023);
        const int a2 = clampInt(a1 + (int)(y >> 24), 0, 255);
        u32 out = 0;
        for (int c = 0; c < 3; ++c) out |= (u32)lerpC(a2, p[c], k.k2[c]) << (8 * c);
        dst[i] = (out & writeMask) | (dst[i] & ~writeMask) | orMask;
    }
}

void shadeRows(u32* dst, int dstStride, const u32* src, int srcStride, int n, int rows, const u32* colors,
               bool perPixel, bool blend, u32 orMask) {
    int i = 0;
    const int level = vectorLevel();
#if defined(GX_HAVE_AVX2)
    if (level >= 2) i = shadeAvx2(dst, dstStride, src, srcStride, i, n, rows, colors, perPixel, blend, orMask);
#endif
#if defined(__SSE2__)
    if (level >= 1) i = shadeSse2(dst, dstStride, src, srcStride, i, n, rows, colors, perPixel, blend, orMask);
#endif
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride)
        for (int k = i; k < n; ++k)
            dst[k] = shadeOne(src[k], dst[k], colors ? (perPixel ? colors + k : colors) : nullptr, blend, orMask);
}

void shadeRow(u32* dst, const u32* src, int n, const u32* colors, bool perPixel, bool blend, u32 orMask) {
    shadeRows(dst, 0, src, 0, n, 1, colors, perPixel, blend, orMask);
}

#if defined(GX_HAVE_AVX2)
namespace {
GX_AVX2 size_t fillAvx2(u32* dst, size_t n, u32 value) {
    const __m256i v = _mm256_set1_epi32((int)value);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        _mm256_storeu_si256((__m256i*)(dst + i), v);
        _mm256_storeu_si256((__m256i*)(dst + i + 8), v);
        _mm256_storeu_si256((__m256i*)(dst + i + 16), v);
        _mm256_storeu_si256((__m256i*)(dst + i + 24), v);
    }
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256((__m256i*)(dst + i), v);
    return i;
}
} // namespace
#endif

void fillRow(u32* dst, size_t n, u32 value) {
    size_t i = 0;
    const int level = vectorLevel();
#if defined(GX_HAVE_AVX2)
    if (level >= 2) i = fillAvx2(dst, n, value);
#endif
#if defined(__SSE2__)
    if (level >= 1) {
        const __m128i v = _mm_set1_epi32((int)value);
        for (; i + 4 <= n; i += 4) _mm_storeu_si128((__m128i*)(dst + i), v);
    }
#endif
    for (; i < n; ++i) dst[i] = value;
}

#if defined(GX_HAVE_AVX2)
namespace {
// Eight texels a step from a row read at most one texel a pixel apart (0 <= ds <= 1 texel), every
// one inside the row: the eight come from the eight texels at the first one's column, picked by
// a permutation, while those lie inside the row. Answers the texels written.
GX_AVX2 int magnifyAvx2(const u32* row, int width, s32 s, s32 ds, int n, u32* out) {
    const __m256i step = _mm256_set1_epi32((s32)(8u * (u32)ds));
    __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(_mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0),
                                                                          _mm256_set1_epi32(ds)));
    int i = 0;
    for (; i + 8 <= n; i += 8, s = (s32)((u32)s + 8u * (u32)ds)) {
        const int first = s >> 16;
        if (first + 8 > width) break;
        const __m256i index = _mm256_sub_epi32(_mm256_srai_epi32(sv, 16), _mm256_set1_epi32(first));
        const __m256i texels = _mm256_loadu_si256((const __m256i*)(row + first));
        _mm256_storeu_si256((__m256i*)(out + i), _mm256_permutevar8x32_epi32(texels, index));
        sv = _mm256_add_epi32(sv, step);
    }
    return i;
}
} // namespace
#endif

void sampleNearestRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out) {
    if (dt == 0) {
        const u32* row = v.texels + (size_t)v.wrapY(t >> 16) * v.width;
        // A run that stays inside the row needs no wrapping (in either mode a column inside the
        // row is its own): the common case of a picture drawn whole, at its size or larger.
        const s64 last = (s64)s + (s64)(n - 1) * ds;
        if (n > 0 && ds >= 0 && s >= 0 && last < ((s64)v.width << 16)) {
            int i = 0;
            if (ds == 0x10000) {
                memcpy(out, row + (s >> 16), (size_t)n * 4);
                return;
            }
#if defined(GX_HAVE_AVX2)
            if (ds <= 0x10000 && vectorLevel() >= 2) {
                i = magnifyAvx2(row, v.width, s, ds, n, out);
                s = (s32)((u32)s + (u32)i * (u32)ds);
            }
#endif
            for (; i < n; ++i, s = (s32)((u32)s + (u32)ds)) out[i] = row[s >> 16];
            return;
        }
        for (int i = 0; i < n; ++i, s = (s32)((u32)s + (u32)ds)) out[i] = row[v.wrapX(s >> 16)];
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = sampleNearest(v, s, t);
        s = (s32)((u32)s + (u32)ds);
        t = (s32)((u32)t + (u32)dt);
    }
}

#if defined(GX_HAVE_AVX2)
namespace {
// clamp(x, lo, hi) & mask, lane by lane: SamplerView's wrapping.
GX_AVX2 inline __m256i wrap8(__m256i x, __m256i lo, __m256i hi, __m256i mask) {
    return _mm256_and_si256(_mm256_max_epi32(_mm256_min_epi32(x, hi), lo), mask);
}

// Each pixel's weight in its four 16-bit lanes, in the order unpacking its texels gives:
// pixels 0, 1, 4, 5 in the low unpack and 2, 3, 6, 7 in the high one.
GX_AVX2 inline void weights8(__m256i f, __m256i& lo, __m256i& hi) {
    const __m256i pair = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    lo = _mm256_unpacklo_epi32(pair, pair);
    hi = _mm256_unpackhi_epi32(pair, pair);
}

// a (256 - w) + b w, rounded, in 16-bit lanes (a and b at most 255, w at most 255): the sum
// stays below 65536.
GX_AVX2 inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                                       _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), 8);
}

// The texels a bilinear sample may read between 16.16 positions (s, t) and (s + 7 ds, t + 7 dt)
// (0.5 texel already taken off), as a box: inside when they all lie in the image, where no
// wrapping applies, and then clear when the image's alpha sums (if given) count none of them
// with alpha.
enum class Group { Outside, Inside, Clear };
inline Group groupBox(const TexImage& img, const u16* sums, s32 s, s32 t, s32 ds, s32 dt) {
    const s64 s1 = (s64)s + 7 * (s64)ds, t1 = (s64)t + 7 * (s64)dt;
    if (s1 < INT32_MIN || s1 > INT32_MAX || t1 < INT32_MIN || t1 > INT32_MAX) return Group::Outside;  // lanes wrap
    const s64 x0 = std::min<s64>(s, s1) >> 16, x1 = (std::max<s64>(s, s1) >> 16) + 2;
    const s64 y0 = std::min<s64>(t, t1) >> 16, y1 = (std::max<s64>(t, t1) >> 16) + 2;
    if (x0 < 0 || y0 < 0 || x1 > img.width || y1 > img.height) return Group::Outside;
    // The sums count modulo 65536, exact for a box of fewer texels.
    if (!sums || (x1 - x0) * (y1 - y0) >= 65536) return Group::Inside;
    const size_t stride = (size_t)img.width + 1;
    const u16* top = sums + (size_t)y0 * stride;
    const u16* bottom = sums + (size_t)y1 * stride;
    return (u16)(bottom[x1] - bottom[x0] - top[x1] + top[x0]) == 0 ? Group::Clear : Group::Inside;
}

inline long long load64(const u32* p) {
    long long v;
    memcpy(&v, p, 8);
    return v;
}

// Two pixels from their texel pairs above and below, a pixel in each 128-bit half (the left
// texel's channels in the low four lanes, the right's in the high four), each with its
// weights in all eight lanes: the pixel in the low four lanes.
GX_AVX2 inline __m256i pairPixels(__m256i top, __m256i bottom, __m256i wy, __m256i wx) {
    const __m256i down = lerp16(top, bottom, wy);
    return lerp16(down, _mm256_srli_si256(down, 8), wx);
}

// Eight bilinear samples of a group inside the image: each pixel's two texel pairs (x, x + 1)
// on rows y and y + 1 read as two 64-bit words, a pixel in each 128-bit half.
GX_AVX2 inline __m256i insideGroup(const u32* texels, int width, const s32* at, __m256i fx, __m256i fy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top03 = _mm256_set_epi64x(load64(texels + at[3]), load64(texels + at[2]), load64(texels + at[1]),
                                            load64(texels + at[0]));
    const __m256i top47 = _mm256_set_epi64x(load64(texels + at[7]), load64(texels + at[6]), load64(texels + at[5]),
                                            load64(texels + at[4]));
    const u32* below = texels + width;
    const __m256i bot03 = _mm256_set_epi64x(load64(below + at[3]), load64(below + at[2]), load64(below + at[1]),
                                            load64(below + at[0]));
    const __m256i bot47 = _mm256_set_epi64x(load64(below + at[7]), load64(below + at[6]), load64(below + at[5]),
                                            load64(below + at[4]));
    // Weights as 16-bit pairs, then each pixel's across its half.
    const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    const __m256i sel02 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), sel13 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i sel46 = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), sel57 = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
    const __m256i p02 = pairPixels(_mm256_unpacklo_epi8(top03, zero), _mm256_unpacklo_epi8(bot03, zero),
                               _mm256_permutevar8x32_epi32(wy, sel02), _mm256_permutevar8x32_epi32(wx, sel02));
    const __m256i p13 = pairPixels(_mm256_unpackhi_epi8(top03, zero), _mm256_unpackhi_epi8(bot03, zero),
                               _mm256_permutevar8x32_epi32(wy, sel13), _mm256_permutevar8x32_epi32(wx, sel13));
    const __m256i p46 = pairPixels(_mm256_unpacklo_epi8(top47, zero), _mm256_unpacklo_epi8(bot47, zero),
                               _mm256_permutevar8x32_epi32(wy, sel46), _mm256_permutevar8x32_epi32(wx, sel46));
    const __m256i p57 = pairPixels(_mm256_unpackhi_epi8(top47, zero), _mm256_unpackhi_epi8(bot47, zero),
                               _mm256_permutevar8x32_epi32(wy, sel57), _mm256_permutevar8x32_epi32(wx, sel57));
    // Pixels 0 1 4 5 | 2 3 6 7 after the pack, put in order.
    const __m256i packed = _mm256_packus_epi16(_mm256_unpacklo_epi64(p02, p13), _mm256_unpacklo_epi64(p46, p57));
    return _mm256_permute4x64_epi64(packed, 0xD8);
}

// Bilinear samples eight pixels a step from any coordinates (a turned or sheared picture, or a
// short row of a wide one): the four texels of each pixel, blended down each column, then
// across, in 16-bit lanes, each step rounded as sampleLinear does. With alpha sums (see
// SamplerView::transparentAsZero) eight pixels whose texels are all transparent are 0, four
// look-ups for the eight: most of a faint picture turned over the screen.
GX_AVX2 void linearAvx2(const SamplerView& v, const u16* sums, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out) {
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    // The coordinates lane by lane, wrapping as the plain loop's unsigned sums do.
    s = (s32)((u32)s - 0x8000u);
    t = (s32)((u32)t - 0x8000u);
    __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(ds)));
    __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dt)));
    const __m256i sStep = _mm256_set1_epi32((s32)(8u * (u32)ds)), tStep = _mm256_set1_epi32((s32)(8u * (u32)dt));
    const __m256i loX = _mm256_set1_epi32(v.loX), hiX = _mm256_set1_epi32(v.hiX), maskX = _mm256_set1_epi32(v.maskX);
    const __m256i loY = _mm256_set1_epi32(v.loY), hiY = _mm256_set1_epi32(v.hiY), maskY = _mm256_set1_epi32(v.maskY);
    const __m256i width = _mm256_set1_epi32(v.width), one = _mm256_set1_epi32(1), c255 = _mm256_set1_epi32(255);
    const __m256i zero = _mm256_setzero_si256();
    const u32* texels = v.texels;
    alignas(32) s32 at[4][8];
    u32 last[8];  // the pixels of a last group shorter than eight, all eight computed
    int i = 0;
    for (; i < n; i += 8, s = (s32)((u32)s + 8u * (u32)ds), t = (s32)((u32)t + 8u * (u32)dt)) {
        u32* dst = i + 8 <= n ? out + i : last;
        const __m256i x0 = _mm256_srai_epi32(sv, 16), y0 = _mm256_srai_epi32(tv, 16);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(sv, 8), c255);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(tv, 8), c255);
        sv = _mm256_add_epi32(sv, sStep);
        tv = _mm256_add_epi32(tv, tStep);
        const Group group = groupBox(*v.image, sums, s, t, ds, dt);
        if (group == Group::Clear) {
            _mm256_storeu_si256((__m256i*)dst, zero);
        } else if (group == Group::Inside) {
            _mm256_store_si256((__m256i*)at[0], _mm256_add_epi32(_mm256_mullo_epi32(y0, width), x0));
            _mm256_storeu_si256((__m256i*)dst, insideGroup(texels, v.width, at[0], fx, fy));
        } else {
            // The texels' indices, then the texels themselves: loads one by one cost less here
            // than the processor's gathers.
            const __m256i xa = wrap8(x0, loX, hiX, maskX), xb = wrap8(_mm256_add_epi32(x0, one), loX, hiX, maskX);
            const __m256i row0 = _mm256_mullo_epi32(wrap8(y0, loY, hiY, maskY), width);
            const __m256i row1 = _mm256_mullo_epi32(wrap8(_mm256_add_epi32(y0, one), loY, hiY, maskY), width);
            _mm256_store_si256((__m256i*)at[0], _mm256_add_epi32(row0, xa));
            _mm256_store_si256((__m256i*)at[1], _mm256_add_epi32(row1, xa));
            _mm256_store_si256((__m256i*)at[2], _mm256_add_epi32(row0, xb));
            _mm256_store_si256((__m256i*)at[3], _mm256_add_epi32(row1, xb));
            __m256i tx[4];
            for (int k = 0; k < 4; ++k) {
                const s32* a = at[k];
                tx[k] = _mm256_setr_epi32((int)texels[a[0]], (int)texels[a[1]], (int)texels[a[2]], (int)texels[a[3]],
                                          (int)texels[a[4]], (int)texels[a[5]], (int)texels[a[6]], (int)texels[a[7]]);
            }
            __m256i wyLo, wyHi, wxLo, wxHi;
            weights8(fy, wyLo, wyHi);
            weights8(fx, wxLo, wxHi);
            const __m256i leftLo = lerp16(_mm256_unpacklo_epi8(tx[0], zero), _mm256_unpacklo_epi8(tx[1], zero), wyLo);
            const __m256i leftHi = lerp16(_mm256_unpackhi_epi8(tx[0], zero), _mm256_unpackhi_epi8(tx[1], zero), wyHi);
            const __m256i rightLo = lerp16(_mm256_unpacklo_epi8(tx[2], zero), _mm256_unpacklo_epi8(tx[3], zero), wyLo);
            const __m256i rightHi = lerp16(_mm256_unpackhi_epi8(tx[2], zero), _mm256_unpackhi_epi8(tx[3], zero), wyHi);
            _mm256_storeu_si256((__m256i*)dst,
                                _mm256_packus_epi16(lerp16(leftLo, rightLo, wxLo), lerp16(leftHi, rightHi, wxHi)));
        }
        if (dst == last) memcpy(out + i, last, (size_t)(n - i) * 4);
    }
}
} // namespace
#endif

void sampleLinearRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out) {
    if (dt != 0 || v.width > 2 * n + 8) {
#if defined(GX_HAVE_AVX2)
        if (vectorLevel() >= 2) {
            linearAvx2(v, v.transparentAsZero ? textureAlphaSums(*v.image) : nullptr, s, t, ds, dt, n, out);
            return;
        }
#endif
        for (int i = 0; i < n; ++i) {
            out[i] = sampleLinear(v, s, t);
            s = (s32)((u32)s + (u32)ds);
            t = (s32)((u32)t + (u32)dt);
        }
        return;
    }
    // A row of constant t (every rectangle): each texture column is blended down once, then
    // every pixel only blends across.
    t -= 0x8000;
    s32 y0 = t >> 16;
    u32 fy = (u32)(t >> 8) & 0xFF;
    const u32* r0 = v.texels + (size_t)v.wrapY(y0) * v.width;
    const u32* r1 = v.texels + (size_t)v.wrapY(y0 + 1) * v.width;
    alignas(16) u64 column[kMaxTexSize];
    int x = 0;
#if defined(__SSE2__)
    // Four columns at a time: the 16-bit lanes of an SSE register are the lanes of two u64s.
    if (vectorLevel() >= 1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wTop = _mm_set1_epi16((short)(256 - fy)), wBottom = _mm_set1_epi16((short)fy);
    const __m128i c128 = _mm_set1_epi16(128);
    for (; x + 4 <= v.width; x += 4) {
        __m128i a = _mm_loadu_si128((const __m128i*)(r0 + x)), b = _mm_loadu_si128((const __m128i*)(r1 + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wTop),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wBottom));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wTop),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wBottom));
        _mm_store_si128((__m128i*)(column + x), _mm_srli_epi16(_mm_add_epi16(lo, c128), 8));
        _mm_store_si128((__m128i*)(column + x + 2), _mm_srli_epi16(_mm_add_epi16(hi, c128), 8));
    }
    }
#endif
    for (; x < v.width; ++x) column[x] = lerpWide(widen(r0[x]), widen(r1[x]), fy);
    s -= 0x8000;
    int i = 0;
#if defined(__SSE2__)
    if (vectorLevel() >= 1)
    // Four pixels at a time: positions, weights and wrapped columns in 32-bit lanes, then the
    // blend across in 16-bit lanes.
    {
        const __m128i c255 = _mm_set1_epi32(255), one = _mm_set1_epi32(1);
        const __m128i c256w = _mm_set1_epi16(256), c128w = _mm_set1_epi16(128);
        const __m128i lo = _mm_set1_epi32(v.loX), hi = _mm_set1_epi32(v.hiX), mask = _mm_set1_epi32(v.maskX);
        auto wrap = [&](__m128i xv) {
            __m128i below = _mm_cmplt_epi32(xv, lo), above = _mm_cmpgt_epi32(xv, hi);
            xv = _mm_or_si128(_mm_andnot_si128(below, xv), _mm_and_si128(below, lo));
            xv = _mm_or_si128(_mm_andnot_si128(above, xv), _mm_and_si128(above, hi));
            return _mm_and_si128(xv, mask);
        };
        __m128i sv = _mm_set_epi32((int)((u32)s + 3u * (u32)ds), (int)((u32)s + 2u * (u32)ds), (int)((u32)s + (u32)ds), s);
        const __m128i step = _mm_set1_epi32((int)(4u * (u32)ds));
        alignas(16) s32 ia[4], ib[4];
        for (; i + 4 <= n; i += 4) {
            __m128i x0 = _mm_srai_epi32(sv, 16);
            __m128i f = _mm_and_si128(_mm_srli_epi32(sv, 8), c255);
            _mm_store_si128((__m128i*)ia, wrap(x0));
            _mm_store_si128((__m128i*)ib, wrap(_mm_add_epi32(x0, one)));
            sv = _mm_add_epi32(sv, step);
            __m128i f16 = _mm_packs_epi32(f, f);
            __m128i g = _mm_unpacklo_epi16(f16, f16);
            __m128i w01 = _mm_unpacklo_epi32(g, g), w23 = _mm_unpackhi_epi32(g, g);
            __m128i a01 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(column + ia[0])),
                                             _mm_loadl_epi64((const __m128i*)(column + ia[1])));
            __m128i b01 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(column + ib[0])),
                                             _mm_loadl_epi64((const __m128i*)(column + ib[1])));
            __m128i a23 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(column + ia[2])),
                                             _mm_loadl_epi64((const __m128i*)(column + ia[3])));
            __m128i b23 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(column + ib[2])),
                                             _mm_loadl_epi64((const __m128i*)(column + ib[3])));
            __m128i r01 = _mm_add_epi16(_mm_mullo_epi16(a01, _mm_sub_epi16(c256w, w01)), _mm_mullo_epi16(b01, w01));
            __m128i r23 = _mm_add_epi16(_mm_mullo_epi16(a23, _mm_sub_epi16(c256w, w23)), _mm_mullo_epi16(b23, w23));
            r01 = _mm_srli_epi16(_mm_add_epi16(r01, c128w), 8);
            r23 = _mm_srli_epi16(_mm_add_epi16(r23, c128w), 8);
            _mm_storeu_si128((__m128i*)(out + i), _mm_packus_epi16(r01, r23));
        }
        s = (s32)((u32)s + (u32)i * (u32)ds);
    }
#endif
    for (; i < n; ++i, s = (s32)((u32)s + (u32)ds)) {
        s32 x0 = s >> 16;
        u32 fx = (u32)(s >> 8) & 0xFF;
        out[i] = narrow(lerpWide(column[v.wrapX(x0)], column[v.wrapX(x0 + 1)], fx));
    }
}

// The colour rows keep each pixel's four channels (8.16, between 0 and 255.99 along the whole
// row, as set-up clamps a span's ends) in four 32-bit lanes, so that packing the integer parts
// down to bytes lays the pixels out as the frame holds them.
#if defined(GX_HAVE_AVX2)
namespace {
// Eight pixels a step: pixels i and i + 4 share a register, one in each 128-bit half (the
// halves pack apart); answers the pixels written.
GX_AVX2 int colorAvx2(const s32 c[4], const s32 dc[4], int n, u32* out, u32 orMask) {
    const __m128i d1 = _mm_loadu_si128((const __m128i*)dc);
    const __m256i d = _mm256_broadcastsi128_si256(d1);
    const __m256i step = _mm256_slli_epi32(d, 3);
    const __m256i orv = _mm256_set1_epi32((int)orMask);
    __m256i v0 = _mm256_add_epi32(_mm256_broadcastsi128_si256(_mm_loadu_si128((const __m128i*)c)),
                                  _mm256_inserti128_si256(_mm256_setzero_si256(), _mm_slli_epi32(d1, 2), 1));
    __m256i v1 = _mm256_add_epi32(v0, d), v2 = _mm256_add_epi32(v1, d), v3 = _mm256_add_epi32(v2, d);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p01 = _mm256_packs_epi32(_mm256_srli_epi32(v0, 16), _mm256_srli_epi32(v1, 16));
        const __m256i p23 = _mm256_packs_epi32(_mm256_srli_epi32(v2, 16), _mm256_srli_epi32(v3, 16));
        _mm256_storeu_si256((__m256i*)(out + i), _mm256_or_si256(_mm256_packus_epi16(p01, p23), orv));
        v0 = _mm256_add_epi32(v0, step), v1 = _mm256_add_epi32(v1, step);
        v2 = _mm256_add_epi32(v2, step), v3 = _mm256_add_epi32(v3, step);
    }
    return i;
}
} // namespace
#endif

void colorRow(const s32 c[4], const s32 dc[4], int n, u32* out, u32 orMask) {
    if ((dc[0] | dc[1] | dc[2] | dc[3]) == 0) {
        fillRow(out, (size_t)n, (u32)(c[0] >> 16) | (u32)(c[1] >> 16) << 8 | (u32)(c[2] >> 16) << 16 |
                                    (u32)(c[3] >> 16) << 24 | orMask);
        return;
    }
    int i = 0;
    const int level = vectorLevel();
#if defined(GX_HAVE_AVX2)
    if (level >= 2 && n >= 8) i = colorAvx2(c, dc, n, out, orMask);
#endif
    s32 v[4];
    for (int k = 0; k < 4; ++k) v[k] = (s32)((u32)c[k] + (u32)i * (u32)dc[k]);
#if defined(__SSE2__)
    if (level >= 1 && n - i >= 4) {
        // Four pixels a step, one a register.
        const __m128i d = _mm_loadu_si128((const __m128i*)dc);
        const __m128i step = _mm_slli_epi32(d, 2);
        const __m128i orv = _mm_set1_epi32((int)orMask);
        __m128i v0 = _mm_loadu_si128((const __m128i*)v);
        __m128i v1 = _mm_add_epi32(v0, d), v2 = _mm_add_epi32(v1, d), v3 = _mm_add_epi32(v2, d);
        const int from = i;
        for (; i + 4 <= n; i += 4) {
            const __m128i p01 = _mm_packs_epi32(_mm_srli_epi32(v0, 16), _mm_srli_epi32(v1, 16));
            const __m128i p23 = _mm_packs_epi32(_mm_srli_epi32(v2, 16), _mm_srli_epi32(v3, 16));
            _mm_storeu_si128((__m128i*)(out + i), _mm_or_si128(_mm_packus_epi16(p01, p23), orv));
            v0 = _mm_add_epi32(v0, step), v1 = _mm_add_epi32(v1, step);
            v2 = _mm_add_epi32(v2, step), v3 = _mm_add_epi32(v3, step);
        }
        for (int k = 0; k < 4; ++k) v[k] = (s32)((u32)v[k] + (u32)(i - from) * (u32)dc[k]);
    }
#endif
    for (; i < n; ++i) {
        out[i] = (u32)(v[0] >> 16) | (u32)(v[1] >> 16) << 8 | (u32)(v[2] >> 16) << 16 | (u32)(v[3] >> 16) << 24 | orMask;
        for (int k = 0; k < 4; ++k) v[k] = (s32)((u32)v[k] + (u32)dc[k]);
    }
}

} // namespace sdkgx
