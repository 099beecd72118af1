// Row kernels shared by the blit and the span functions: sampling a run of texels, and
// modulating, blending and storing a run of pixels. Each works on several pixels at once with
// SSE2 where the compiler offers it, and has a plain loop otherwise; both compute the integers
// pixel_math.h defines, so the bytes are the same either way.
#include "pixel_math.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GX_HAVE_AVX2 1
#endif

namespace sdkgx {

int g_vectorLevel = -1;

int vectorLevel() {
    if (g_vectorLevel < 0) {
#if defined(GX_HAVE_AVX2)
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


// The shading kernels: the pixels of `rows` rows, columns from `start` up to the last whole
// group of the kernel's width; answer where they stopped. A constant colour is widened once
// for all rows. Each channel works in a 16-bit lane, so products up to 255 x 256 fit.
#if defined(GX_HAVE_AVX2)
// Eight pixels at a time. The 256-bit unpacks work within each 128-bit half, and so does the
// pack that undoes them: the pixel order comes back as it was.
__attribute__((target("avx2"))) int shadeAvx2(u32* dst, int dstStride, const u32* src, int srcStride, int start, int n,
                                              int rows, const u32* colors, bool perPixel, bool blend, u32 orMask) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c128 = _mm256_set1_epi16(128);
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i orv = _mm256_set1_epi32((int)orMask);
    __m256i clo = zero, chi = zero;
    if (colors && !perPixel) {
        clo = _mm256_unpacklo_epi8(_mm256_set1_epi32((int)*colors), zero);
        clo = _mm256_add_epi16(clo, _mm256_srli_epi16(clo, 7));
        chi = clo;
    }
    int end = start + (n - start) / 8 * 8;
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride) {
        for (int i = start; i < end; i += 8) {
            __m256i s = _mm256_loadu_si256((const __m256i*)(src + i));
            if (colors) {
                if (perPixel) {
                    __m256i c = _mm256_loadu_si256((const __m256i*)(colors + i));
                    clo = _mm256_unpacklo_epi8(c, zero);
                    chi = _mm256_unpackhi_epi8(c, zero);
                    clo = _mm256_add_epi16(clo, _mm256_srli_epi16(clo, 7));
                    chi = _mm256_add_epi16(chi, _mm256_srli_epi16(chi, 7));
                }
                __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
                slo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(slo, clo), c128), 8);
                shi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(shi, chi), c128), 8);
                s = _mm256_packus_epi16(slo, shi);
            }
            if (blend) {
                __m256i d = _mm256_loadu_si256((const __m256i*)(dst + i));
                __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
                __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
                __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
                __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
                __m256i xlo = _mm256_add_epi16(_mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(c255, alo)));
                __m256i xhi = _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(c255, ahi)));
                xlo = _mm256_add_epi16(xlo, c128);
                xhi = _mm256_add_epi16(xhi, c128);
                xlo = _mm256_srli_epi16(_mm256_add_epi16(xlo, _mm256_srli_epi16(xlo, 8)), 8);
                xhi = _mm256_srli_epi16(_mm256_add_epi16(xhi, _mm256_srli_epi16(xhi, 8)), 8);
                s = _mm256_packus_epi16(xlo, xhi);
            }
            _mm256_storeu_si256((__m256i*)(dst + i), _mm256_or_si256(s, orv));
        }
    }
    return end;
}
#endif

#if defined(__SSE2__)
// Four pixels at a time.
int shadeSse2(u32* dst, int dstStride, const u32* src, int srcStride, int start, int n, int rows, const u32* colors,
              bool perPixel, bool blend, u32 orMask) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i orv = _mm_set1_epi32((int)orMask);
    __m128i clo = zero, chi = zero;
    if (colors && !perPixel) {
        clo = _mm_unpacklo_epi8(_mm_set1_epi32((int)*colors), zero);
        clo = _mm_add_epi16(clo, _mm_srli_epi16(clo, 7));
        chi = clo;
    }
    int end = start + (n - start) / 4 * 4;
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride) {
        for (int i = start; i < end; i += 4) {
            __m128i s = _mm_loadu_si128((const __m128i*)(src + i));
            if (colors) {
                if (perPixel) {
                    __m128i c = _mm_loadu_si128((const __m128i*)(colors + i));
                    clo = _mm_unpacklo_epi8(c, zero);
                    chi = _mm_unpackhi_epi8(c, zero);
                    clo = _mm_add_epi16(clo, _mm_srli_epi16(clo, 7));
                    chi = _mm_add_epi16(chi, _mm_srli_epi16(chi, 7));
                }
                __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
                slo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, clo), c128), 8);
                shi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, chi), c128), 8);
                s = _mm_packus_epi16(slo, shi);
            }
            if (blend) {
                __m128i d = _mm_loadu_si128((const __m128i*)(dst + i));
                __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
                __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
                __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
                __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
                __m128i xlo = _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo)));
                __m128i xhi = _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi)));
                xlo = _mm_add_epi16(xlo, c128);
                xhi = _mm_add_epi16(xhi, c128);
                xlo = _mm_srli_epi16(_mm_add_epi16(xlo, _mm_srli_epi16(xlo, 8)), 8);
                xhi = _mm_srli_epi16(_mm_add_epi16(xhi, _mm_srli_epi16(xhi, 8)), 8);
                s = _mm_packus_epi16(xlo, xhi);
            }
            _mm_storeu_si128((__m128i*)(dst + i), _mm_or_si128(s, orv));
        }
    }
    return end;
}
#endif

} // namespace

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

void sampleNearestRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out) {
    if (dt == 0) {
        const u32* row = v.texels + (size_t)v.wrapY(t >> 16) * v.width;
        for (int i = 0; i < n; ++i, s = (s32)((u32)s + (u32)ds)) out[i] = row[v.wrapX(s >> 16)];
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = sampleNearest(v, s, t);
        s = (s32)((u32)s + (u32)ds);
        t = (s32)((u32)t + (u32)dt);
    }
}

void sampleLinearRow(const SamplerView& v, s32 s, s32 t, s32 ds, s32 dt, int n, u32* out) {
    if (dt != 0 || v.width > 2 * n + 8) {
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

void colorRow(const s32 c[4], const s32 dc[4], int n, u32* out, u32 orMask) {
    s32 r = c[0], g = c[1], b = c[2], a = c[3];
    if ((dc[0] | dc[1] | dc[2] | dc[3]) == 0) {
        u32 v = (u32)(r >> 16) | (u32)(g >> 16) << 8 | (u32)(b >> 16) << 16 | (u32)(a >> 16) << 24 | orMask;
        for (int i = 0; i < n; ++i) out[i] = v;
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    if (vectorLevel() >= 1) {
        // Each channel for four pixels in 32-bit lanes.
        const __m128i k = _mm_set_epi32(3, 2, 1, 0);
        const __m128i orv = _mm_set1_epi32((int)orMask);
        auto lanes = [&](s32 v, s32 d) {
            __m128i dv = _mm_set1_epi32(d);
            // v + k d without a 32-bit multiply: k d is 0, d, 2d, 3d.
            __m128i kd = _mm_and_si128(_mm_cmpgt_epi32(k, _mm_setzero_si128()), dv);
            kd = _mm_add_epi32(kd, _mm_and_si128(_mm_cmpgt_epi32(k, _mm_set1_epi32(1)), dv));
            kd = _mm_add_epi32(kd, _mm_and_si128(_mm_cmpgt_epi32(k, _mm_set1_epi32(2)), dv));
            return _mm_add_epi32(_mm_set1_epi32(v), kd);
        };
        __m128i rv = lanes(r, dc[0]), gv = lanes(g, dc[1]), bv = lanes(b, dc[2]), av = lanes(a, dc[3]);
        const __m128i dr = _mm_set1_epi32((s32)(4u * (u32)dc[0])), dg = _mm_set1_epi32((s32)(4u * (u32)dc[1]));
        const __m128i db = _mm_set1_epi32((s32)(4u * (u32)dc[2])), da = _mm_set1_epi32((s32)(4u * (u32)dc[3]));
        for (; i + 4 <= n; i += 4) {
            __m128i px = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(rv, 16), _mm_slli_epi32(_mm_srli_epi32(gv, 16), 8)),
                                      _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(bv, 16), 16),
                                                   _mm_slli_epi32(_mm_srli_epi32(av, 16), 24)));
            _mm_storeu_si128((__m128i*)(out + i), _mm_or_si128(px, orv));
            rv = _mm_add_epi32(rv, dr), gv = _mm_add_epi32(gv, dg), bv = _mm_add_epi32(bv, db), av = _mm_add_epi32(av, da);
        }
        r = (s32)((u32)r + (u32)i * (u32)dc[0]), g = (s32)((u32)g + (u32)i * (u32)dc[1]);
        b = (s32)((u32)b + (u32)i * (u32)dc[2]), a = (s32)((u32)a + (u32)i * (u32)dc[3]);
    }
#endif
    for (; i < n; ++i) {
        out[i] = (u32)(r >> 16) | (u32)(g >> 16) << 8 | (u32)(b >> 16) << 16 | (u32)(a >> 16) << 24 | orMask;
        r = (s32)((u32)r + (u32)dc[0]), g = (s32)((u32)g + (u32)dc[1]);
        b = (s32)((u32)b + (u32)dc[2]), a = (s32)((u32)a + (u32)dc[3]);
    }
}

} // namespace sdkgx
