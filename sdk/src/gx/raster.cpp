// Rasterisation: the rows of a triangle (exact integer edge tests at pixel centres, with the
// top-left rule) or of a rectangle, cut into spans with attribute values at the first pixel
// and steps per pixel. A span whose primitive has varying w is cut into pieces of at most
// kPerspectiveRun pixels with perspective-correct values at their ends.
#include <math.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "gx_private.h"

namespace sdkgx {
namespace {

constexpr int kPerspectiveRun = 16;

s64 floorDiv(s64 n, s64 d) {
    s64 q = n / d, r = n % d;
    return (r != 0 && ((r < 0) != (d < 0))) ? q - 1 : q;
}

s64 ceilDiv(s64 n, s64 d) { return -floorDiv(-n, d); }

double evalPlane(const AttrPlane& p, double x, double y) { return p.a * x + p.b * y + p.c; }

// The centre of pixel (x, y), with 1 / w there when the primitive has perspective.
struct PixelCentre {
    double x, y, w;
    PixelCentre(const PrimSetup& p, int px, int py)
        : x(px + 0.5), y(py + 0.5), w(p.perspective ? evalPlane(p.invW, px + 0.5, py + 0.5) : 1.0) {}
};

// Value of attribute a at a pixel centre.
double attrAt(const PrimSetup& p, int a, const PixelCentre& at) {
    double v = evalPlane(p.attr[a], at.x, at.y);
    if (p.perspective && a != kAttrZ) v /= at.w;
    return v;
}

// Values that are not numbers (from texture coordinates that were not) count as 0.
double sane(double v) { return std::isfinite(v) ? v : 0.0; }

s32 fixedColor(double v) {
    v = sane(v);
    v = std::clamp(v, 0.0, 255.0 + 65535.0 / 65536.0);
    return (s32)(v * 65536.0);
}

// fixedColor(attrAt(...)) of colour components a..a+3 at two pixel centres: the same operations
// in the same order on the same doubles, two lanes at a time, so the same values. Each span of a
// shaded primitive in perspective (the backdrop's gradient) sets up eight of them for 16 pixels.
void colorPair(const PrimSetup& p, int a, const PixelCentre& first, const PixelCentre& end, s32* v0, s32* v1) {
#if !defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        v0[k] = fixedColor(attrAt(p, a + k, first));
        v1[k] = fixedColor(attrAt(p, a + k, end));
    }
#else
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0 + 65535.0 / 65536.0);
    const __m128d scale = _mm_set1_pd(65536.0);
    const bool divide = p.perspective;
    auto fixed = [&](__m128d v) {
        // Not a number or infinite: 0 (v - v is 0 only for a finite v).
        v = _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(v, v), zero), v);
        v = _mm_min_pd(_mm_max_pd(v, zero), top);
        return _mm_cvttpd_epi32(_mm_mul_pd(v, scale));
    };
    for (int half = 0; half < 2; ++half, a += 2, v0 += 2, v1 += 2) {
        const AttrPlane& q0 = p.attr[a];
        const AttrPlane& q1 = p.attr[a + 1];
        const __m128d pa = _mm_set_pd(q1.a, q0.a), pb = _mm_set_pd(q1.b, q0.b), pc = _mm_set_pd(q1.c, q0.c);
        const __m128d by0 = _mm_mul_pd(pb, _mm_set1_pd(first.y)), by1 = _mm_mul_pd(pb, _mm_set1_pd(end.y));
        __m128d f = _mm_add_pd(_mm_add_pd(_mm_mul_pd(pa, _mm_set1_pd(first.x)), by0), pc);
        __m128d e = _mm_add_pd(_mm_add_pd(_mm_mul_pd(pa, _mm_set1_pd(end.x)), by1), pc);
        if (divide) {
            f = _mm_div_pd(f, _mm_set1_pd(first.w));
            e = _mm_div_pd(e, _mm_set1_pd(end.w));
        }
        _mm_storel_epi64((__m128i*)v0, fixed(f));
        _mm_storel_epi64((__m128i*)v1, fixed(e));
    }
#endif
}

// Texel coordinates 16.16: reduced by the image size when repeating (the span functions wrap
// by mask), limited to +-16384 texels when clamping.
s32 fixedTex(double v, int size, bool repeat) {
    v = sane(v);
    if (repeat) v = sane(v - floor(v / size) * size);
    else v = std::clamp(v, -16384.0, 16384.0);
    return (s32)floor(v * 65536.0 + 0.5);
}

s32 fixedZ(double v) {
    v = sane(v);
    v = std::clamp(v, 0.0, (double)GX_MAX_Z24);
    return (s32)floor(v * 128.0 + 0.5);
}

// A span of pixels [x0, x1) on row y: values at the first and last pixel centres, converted
// and clamped, and the step between.
void emit(const DrawConfig& cfg, const PrimSetup& p, int y, int x0, int x1) {
    Span s;
    s.y = y;
    s.x0 = x0;
    s.x1 = x1;
    int last = x1 - 1, n = x1 - 1 - x0;
    const PixelCentre first(p, x0, y), end(p, last, y);
    auto step = [n](s32 a, s32 b) { return n > 0 ? (s32)(((s64)b - a) / n) : 0; };
    for (int ch = 0; ch < 2; ++ch) {
        if (!cfg.useColor[ch]) continue;
        s32 v0[4], v1[4];
        if (g_referenceOnly) {
            // The plain set-up, one component at a time, for the tests to compare with.
            for (int k = 0; k < 4; ++k) {
                v0[k] = fixedColor(attrAt(p, kAttrColor + 4 * ch + k, first));
                v1[k] = fixedColor(attrAt(p, kAttrColor + 4 * ch + k, end));
            }
        } else {
            colorPair(p, kAttrColor + 4 * ch, first, end, v0, v1);
        }
        for (int k = 0; k < 4; ++k) {
            s.c[ch][k] = v0[k];
            // Both ends lie in [0, 256 << 16), so the difference fits 32 bits.
            s.dc[ch][k] = n > 0 ? (v1[k] - v0[k]) / n : 0;
        }
    }
    for (int i = 0; i < cfg.numSamplers; ++i) {
        const Sampler& sm = cfg.sampler[i];
        for (int k = 0; k < 2; ++k) {
            int a = kAttrTex + 2 * i + k;
            int size = k == 0 ? sm.image->width : sm.image->height;
            bool repeat = k == 0 ? sm.repeatS : sm.repeatT;
            double v0 = attrAt(p, a, first), v1 = attrAt(p, a, end);
            s32 f0 = fixedTex(v0, size, repeat);
            s.s[i][k] = f0;
            if (repeat) {
                // The step from the unreduced difference: wrapping is by mask afterwards.
                double step = n > 0 ? sane(floor((v1 - v0) * 65536.0 / n + 0.5)) : 0.0;
                s.ds[i][k] = (s32)std::clamp(step, -2147483648.0, 2147483647.0);
            } else {
                s.ds[i][k] = step(f0, fixedTex(v1, size, false));
            }
        }
    }
    if (cfg.depthTest || cfg.depthWrite) {
        s32 z0 = fixedZ(attrAt(p, kAttrZ, first)), z1 = fixedZ(attrAt(p, kAttrZ, end));
        s.z = z0;
        s.dz = step(z0, z1);
    } else {
        s.z = s.dz = 0;
    }
    cfg.span(cfg, s);
}

void emitRun(const DrawConfig& cfg, const PrimSetup& p, int y, int x0, int x1) {
    if (x0 >= x1) return;
    if (!p.perspective) {
        emit(cfg, p, y, x0, x1);
        return;
    }
    for (int x = x0; x < x1; x += kPerspectiveRun) emit(cfg, p, y, x, std::min(x + kPerspectiveRun, x1));
}

} // namespace

void rasterTriangle(const DrawConfig& cfg, const PrimSetup& p, const Edges& e) {
    for (int y = p.box.y0; y < p.box.y1; ++y) {
        s64 yc = 16 * (s64)y + 8;
        s64 lo = p.box.x0, hi = p.box.x1 - 1;
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            // a (16 x + 8) + b yc + c >= bias
            s64 rest = e.bias[k] - e.b[k] * yc - e.c[k] - 8 * e.a[k];
            s64 a16 = 16 * e.a[k];
            if (a16 > 0) lo = std::max(lo, ceilDiv(rest, a16));
            else if (a16 < 0) hi = std::min(hi, floorDiv(-rest, -a16));
            else if (rest > 0) hi = lo - 1;
        }
        if (lo <= hi) emitRun(cfg, p, y, (int)lo, (int)hi + 1);
    }
    markDirty(g_efb.color, p.box);
    if (cfg.depthWrite) markDirty(g_efb.depth, p.box);
}

void rasterRect(const DrawConfig& cfg, const PrimSetup& p) {
    for (int y = p.box.y0; y < p.box.y1; ++y) emitRun(cfg, p, y, p.box.x0, p.box.x1);
    markDirty(g_efb.color, p.box);
    if (cfg.depthWrite) markDirty(g_efb.depth, p.box);
}

} // namespace sdkgx
