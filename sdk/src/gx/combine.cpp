// The combiner and the pixel writes, as span functions. spanGeneral is the plain reference: it
// interprets the whole combiner, alpha test, depth test and blend for every pixel. The other
// span functions are chosen once per draw for the set-ups the game uses (pass colour,
// modulate, replace, the movie's YUV conversion) and compute exactly the same integers, so
// that a frame has the same bytes either way.
#include <string.h>

#include <algorithm>
#include <climits>

#include "gx_internal.h"
#include "gx_private.h"
#include "pixel_math.h"

namespace sdkgx {
namespace {

// --- the reference

bool compare(u8 func, u32 a, u32 b) {
    // Serves both the alpha test and the depth test: a is the incoming value, b the reference or
    // the stored depth, both unsigned. A code not listed falls to the default and passes.
    switch (func) {
    case GX_NEVER: return false;
    case GX_LESS: return a < b;
    case GX_EQUAL: return a == b;
    case GX_LEQUAL: return a <= b;
    case GX_GREATER: return a > b;
    case GX_NEQUAL: return a != b;
    case GX_GEQUAL: return a >= b;
    default: return true;
    }
}

// One pixel's channels as plain ints, index 3 being alpha. They are wider than a byte because
// combiner registers hold signed values from -1024 to 1023 between stages.
struct Rgba {
    int v[4];
};

// Entry k of the table names the source channel that feeds output k, so a table of 0, 0, 0, 3
// spreads channel 0 over the three colours and keeps alpha.
Rgba swapped(const Rgba& c, const u8* table) { return Rgba{{c.v[table[0]], c.v[table[1]], c.v[table[2]], c.v[table[3]]}}; }

// Channel 0 sits in the lowest byte and alpha in the highest, the same order in which the final
// write packs a pixel. The shift by 24 needs no mask because t is unsigned.
Rgba unpack(u32 t) { return Rgba{{(int)(t & 0xFF), (int)((t >> 8) & 0xFF), (int)((t >> 16) & 0xFF), (int)(t >> 24)}}; }

// One channel of one stage: d plus or minus the blend of a and b by c, then bias, then scale, then
// clamp. Only d keeps its signed range; the other three are cut to a byte first. With d 100, a
// blend of 60, subtract, add-half and scale 2: 100 - 60 = 40, + 128 = 168, * 2 = 336, which ends
// as 255 when clamped and stays 336 otherwise.
int tevCombine(int a, int b, int c, int d, u8 op, u8 bias, u8 scale, bool clamp) {
    a = clampInt(a, 0, 255), b = clampInt(b, 0, 255), c = clampInt(c, 0, 255);
    int l = lerpC(a, b, c);
    int v = d + (op == GX_TEV_SUB ? -l : l);
    if (bias == GX_TB_ADDHALF) v += 128;
    else if (bias == GX_TB_SUBHALF) v -= 128;
    // Scaling comes after the bias, so the bias is scaled too. Halving is a shift, which rounds
    // down: -3 becomes -2, where a division would give -1.
    switch (scale) {
    case GX_CS_SCALE_2: v *= 2; break;
    case GX_CS_SCALE_4: v *= 4; break;
    case GX_CS_DIVIDE_2: v >>= 1; break;
    default: break;
    }
    return clamp ? clampInt(v, 0, 255) : clampInt(v, -1024, 1023);
}

// Gives a factor from 0 to 255 for channel k. The colour codes mean the opposite side's colour: as
// a source factor they read the destination, as a destination factor they read the source, hence
// forSource. The alpha codes mean the same on both sides.
int blendFactor(u8 f, const Rgba& src, const Rgba& dst, int k, bool forSource) {
    switch (f) {
    case GX_BL_ZERO: return 0;
    case GX_BL_ONE: return 255;
    case GX_BL_SRCCLR: return forSource ? dst.v[k] : src.v[k];
    case GX_BL_INVSRCCLR: return 255 - (forSource ? dst.v[k] : src.v[k]);
    case GX_BL_SRCALPHA: return src.v[3];
    case GX_BL_INVSRCALPHA: return 255 - src.v[3];
    case GX_BL_DSTALPHA: return dst.v[3];
    default: return 255 - dst.v[3];
    }
}

// The inverting operations set bits above the low eight and may return a negative int, so the
// caller must mask the result with 0xFF.
int logicOp(u8 op, int s, int d) {
    switch (op) {
    case GX_LO_CLEAR: return 0;
    case GX_LO_AND: return s & d;
    case GX_LO_REVAND: return s & ~d;
    case GX_LO_COPY: return s;
    case GX_LO_INVAND: return ~s & d;
    case GX_LO_NOOP: return d;
    case GX_LO_XOR: return s ^ d;
    case GX_LO_OR: return s | d;
    case GX_LO_NOR: return ~(s | d);
    case GX_LO_EQUIV: return ~(s ^ d);
    case GX_LO_INV: return ~d;
    case GX_LO_REVOR: return s | ~d;
    case GX_LO_INVCOPY: return ~s;
    case GX_LO_INVOR: return ~s | d;
    case GX_LO_NAND: return ~(s & d);
    default: return 0xFF;
    }
}

} // namespace

// Counts pixels handed to spanGeneral, including those its alpha or depth test then drops. The
// total shows how much drawing missed the specialised span functions.
long g_generalPixels = 0;

// Interprets one row from x0 up to but not including x1. Each pixel goes through interpolation,
// sampling, the combiner stages, alpha test, depth test and blend, in that order. A change to the
// arithmetic here must be matched in spanFast, spanYuv and the row kernels, or the same draw gives
// different bytes depending on the path.
void spanGeneral(const DrawConfig& cfg, const Span& span) {
    g_generalPixels += span.x1 - span.x0;
    u32* colorRow = g_efb.color.pixels + (size_t)span.y * kEfbWidth;
    u32* depthRow = g_efb.depth.pixels + (size_t)span.y * kEfbWidth;
    for (int x = span.x0; x < span.x1; ++x) {
        // Held in 64 bits so that the offset times a colour or depth step cannot overflow before
        // the shift.
        s64 i = x - span.x0;
        Rgba ras[2] = {};
        // Colours carry 16 fraction bits. A channel that is not in use stays at zero.
        for (int ch = 0; ch < 2; ++ch)
            if (cfg.useColor[ch])
                for (int k = 0; k < 4; ++k) ras[ch].v[k] = (int)((span.c[ch][k] + i * span.dc[ch][k]) >> 16);
        Rgba tex[kMaxStages];
        for (int n = 0; n < cfg.numSamplers; ++n) {
            // Texture coordinates add modulo 2^32 in unsigned arithmetic, where wrapping is
            // defined, and are read back as signed for the sampler. The fast paths wrap in the
            // same way.
            u32 s = (u32)span.s[n][0] + (u32)(i * span.ds[n][0]);
            u32 t = (u32)span.s[n][1] + (u32)(i * span.ds[n][1]);
            tex[n] = unpack(sampleTexel(SamplerView(cfg.sampler[n]), (s32)s, (s32)t));
        }
        // The combiner's registers, from their set values.
        Rgba reg[4];
        // Reloaded for each pixel, since the stages overwrite the registers and nothing may carry
        // over from the neighbour.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) reg[r].v[k] = cfg.reg[r][k];
        Rgba out{};
        for (int st = 0; st < cfg.numStages; ++st) {
            const TevStage& ts = cfg.tev[st];
            // A negative channel or sampler index means the stage has none, and its input then
            // reads as zero in all four channels.
            Rgba rc = cfg.stageChannel[st] >= 0 ? swapped(ras[cfg.stageChannel[st]], cfg.swap[ts.rasSwap]) : Rgba{};
            Rgba tc = cfg.stageSampler[st] >= 0 ? swapped(tex[cfg.stageSampler[st]], cfg.swap[ts.texSwap]) : Rgba{};
            const u8* kc = cfg.konst[st];
            // Register 0 is the running "previous" value and 1 to 3 are C0 to C2. The lambda reads
            // the registers live, so it must be called before this stage stores its result.
            auto colorArg = [&](u8 arg, int k) -> int {
                switch (arg) {
                case GX_CC_CPREV: return reg[0].v[k];
                case GX_CC_APREV: return reg[0].v[3];
                case GX_CC_C0: return reg[1].v[k];
                case GX_CC_A0: return reg[1].v[3];
                case GX_CC_C1: return reg[2].v[k];
                case GX_CC_A1: return reg[2].v[3];
                case GX_CC_C2: return reg[3].v[k];
                case GX_CC_A2: return reg[3].v[3];
                case GX_CC_TEXC: return tc.v[k];
                case GX_CC_TEXA: return tc.v[3];
                case GX_CC_RASC: return rc.v[k];
                case GX_CC_RASA: return rc.v[3];
                case GX_CC_ONE: return 255;
                case GX_CC_HALF: return 128;
                case GX_CC_KONST: return kc[k];
                default: return 0;
                }
            };
            auto alphaArg = [&](u8 arg) -> int {
                switch (arg) {
                case GX_CA_APREV: return reg[0].v[3];
                case GX_CA_A0: return reg[1].v[3];
                case GX_CA_A1: return reg[2].v[3];
                case GX_CA_A2: return reg[3].v[3];
                case GX_CA_TEXA: return tc.v[3];
                case GX_CA_RASA: return rc.v[3];
                case GX_CA_KONST: return kc[3];
                default: return 0;
                }
            };
            // Colour and alpha are both worked out into res before any register changes, so an
            // alpha input still sees the value from before this stage even when the colour half
            // writes the same register.
            Rgba res;
            for (int k = 0; k < 3; ++k)
                res.v[k] = tevCombine(colorArg(ts.colorIn[0], k), colorArg(ts.colorIn[1], k), colorArg(ts.colorIn[2], k),
                                      colorArg(ts.colorIn[3], k), ts.colorOp, ts.colorBias, ts.colorScale,
                                      ts.colorClamp);
            res.v[3] = tevCombine(alphaArg(ts.alphaIn[0]), alphaArg(ts.alphaIn[1]), alphaArg(ts.alphaIn[2]),
                                  alphaArg(ts.alphaIn[3]), ts.alphaOp, ts.alphaBias, ts.alphaScale, ts.alphaClamp);
            for (int k = 0; k < 3; ++k) reg[ts.colorOut].v[k] = res.v[k];
            reg[ts.alphaOut].v[3] = res.v[3];
            // The pixel's colour is the last stage's result, whichever registers that stage writes
            // to.
            out = res;
        }
        // A last stage without clamping can leave values such as 300 or -20; they become 255 and 0
        // here, before the alpha test and the packing, which both expect bytes.
        for (int& v : out.v) v = clampInt(v, 0, 255);
        // Alpha test.
        bool p0 = compare(cfg.alphaComp0, (u32)out.v[3], cfg.alphaRef0);
        bool p1 = compare(cfg.alphaComp1, (u32)out.v[3], cfg.alphaRef1);
        // The final case is the negated exclusive or: the pixel is kept when both comparisons
        // agree.
        bool keep = cfg.alphaOp == GX_AOP_AND ? p0 && p1
                  : cfg.alphaOp == GX_AOP_OR  ? p0 || p1
                  : cfg.alphaOp == GX_AOP_XOR ? p0 != p1
                                              : p0 == p1;
        // Leaving before the depth step means a pixel dropped by the alpha test does not touch the
        // depth buffer.
        if (!keep) continue;
        // Depth.
        if (cfg.depthTest || cfg.depthWrite) {
            // Depth carries 7 fraction bits, so 1280 is stored as 10. With the test off and
            // writing on, the new depth is stored unconditionally.
            u32 z = (u32)((span.z + i * span.dz) >> 7);
            if (cfg.depthTest && !compare(cfg.zFunc, z, depthRow[x])) continue;
            if (cfg.depthWrite) depthRow[x] = z;
        }
        // Blend and write.
        u32 old = colorRow[x];
        Rgba dst = unpack(old);
        Rgba res;
        switch (cfg.blend == Blend::Replace ? (u8)GX_BM_NONE : cfg.blendMode) {
        case GX_BM_BLEND:
            // Both products are summed before the single division, so rounding happens once. Two
            // factors of 255 with 200 over 100 give 76500 / 255 = 300, which is then capped at
            // 255.
            for (int k = 0; k < 4; ++k) {
                int v = (int)div255((u32)(out.v[k] * blendFactor(cfg.blendSrc, out, dst, k, true) +
                                          dst.v[k] * blendFactor(cfg.blendDst, out, dst, k, false)));
                res.v[k] = v > 255 ? 255 : v;
            }
            break;
        case GX_BM_SUBTRACT:
            // Subtract ignores the blend factors, takes the source from the destination in all
            // four channels, alpha included, and stops at 0.
            for (int k = 0; k < 4; ++k) res.v[k] = std::max(0, dst.v[k] - out.v[k]);
            break;
        case GX_BM_LOGIC:
            for (int k = 0; k < 4; ++k) res.v[k] = logicOp(cfg.logicOp, out.v[k], dst.v[k]) & 0xFF;
            break;
        default:
            res = out;
            break;
        }
        u32 packed = (u32)res.v[0] | (u32)res.v[1] << 8 | (u32)res.v[2] << 16 | (u32)res.v[3] << 24;
        // Bits outside writeMask keep their old value, and orMask bits are then forced on. With
        // masks 0x00FFFFFF and 0xFF000000 the colour is replaced and the stored alpha is always
        // 255.
        colorRow[x] = (packed & cfg.writeMask) | (old & ~cfg.writeMask) | cfg.orMask;
    }
}

namespace {

// --- the chosen paths

enum ZMode { kZNone, kZTestWrite, kZTest, kZWrite };

// Spans go through the row kernels in runs of kRun pixels: the depth test (when on) for the
// run, texels, colours, then modulate, blend and store several pixels at a time. Pixels that
// fail the depth test are shaded aside and not stored.
constexpr int kRun = 128;

// Tests and writes depth for n pixels starting at column x, as Z asks. It fills pass[0..n) with 0
// or 1 and returns how many passed, which lets the caller skip a run or store it whole. The only
// comparison built in is less-or-equal; pickZ keeps other functions away.
template <ZMode Z>
int depthRun(u32* depthRow, int x, int n, s32 z, s32 dz, u8* pass) {
    int passed = 0;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time; depths are below 2^24, so signed compares serve.
    const __m128i step = _mm_set1_epi32((s32)(4u * (u32)dz));
    // Lane 0 is the leftmost pixel. With z 1000 and dz 10 the lanes hold 1000, 1010, 1020 and
    // 1030, and each turn adds 40 to all of them.
    __m128i zv = _mm_set_epi32((s32)((u32)z + 3u * (u32)dz), (s32)((u32)z + 2u * (u32)dz), (s32)((u32)z + (u32)dz), z);
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_srli_epi32(zv, 7);
        __m128i* d = (__m128i*)(depthRow + x + i);
        __m128i old = _mm_loadu_si128(d);
        __m128i ok = _mm_set1_epi32(-1);
        // There is no less-or-equal compare in SSE2, so "v greater than old" is inverted. Without
        // a test ok stays all ones and the four pixels pass.
        if constexpr (Z == kZTestWrite || Z == kZTest) ok = _mm_xor_si128(_mm_cmpgt_epi32(v, old), ok);
        if constexpr (Z == kZTestWrite || Z == kZWrite)
            _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(ok, v), _mm_andnot_si128(ok, old)));
        // The four results as four bytes of 0 or 1, and their count.
        static const u32 kBytes[16] = {0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001,
                                       0x00010100, 0x00010101, 0x01000000, 0x01000001, 0x01000100, 0x01000101,
                                       0x01010000, 0x01010001, 0x01010100, 0x01010101};
        static const u8 kCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        // One bit per lane, lane 0 lowest. If lanes 0 and 2 pass, bits is 5, the table gives
        // 0x00010001, stored as bytes 1, 0, 1, 0, and the count is 2.
        int bits = _mm_movemask_ps(_mm_castsi128_ps(ok));
        memcpy(pass + i, &kBytes[bits], 4);
        passed += kCount[bits];
        zv = _mm_add_epi32(zv, step);
    }
    // Moves z to the first pixel the vector loop left over: for n = 10 the scalar loop resumes at
    // i = 8 with z + 8 * dz.
    z = (s32)((u32)z + (u32)i * (u32)dz);
#endif
    for (; i < n; ++i, z = (s32)((u32)z + (u32)dz)) {
        u32 v = (u32)(z >> 7);
        bool ok = true;
        if constexpr (Z == kZTestWrite || Z == kZTest) ok = v <= depthRow[x + i];
        if constexpr (Z == kZTestWrite || Z == kZWrite) {
            if (ok) depthRow[x + i] = v;
        }
        pass[i] = ok;
        passed += ok;
    }
    return passed;
}

// Draws a span in runs of up to kRun pixels, with combiner, filter, blend and depth mode fixed at
// compile time so that unused steps vanish. Each run does depth first, then texels and colours,
// then shading into the row or into aside. There is no alpha test here and no write mask beyond
// orMask, so a configuration must suit that before it is sent this way.
template <Combiner C, bool Linear, Blend B, ZMode Z>
void spanFast(const DrawConfig& cfg, const Span& span) {
    u32* efbRow = g_efb.color.pixels + (size_t)span.y * kEfbWidth;
    u32* depthRow = g_efb.depth.pixels + (size_t)span.y * kEfbWidth;
    // Replace may come with no colour channel; index 0 then merely keeps the array access valid,
    // as that path does not use the colour.
    const int ch = cfg.stageChannel[0] < 0 ? 0 : cfg.stageChannel[0];
    const s32* c = span.c[ch];
    const s32* dc = span.dc[ch];
    const bool constColor = (dc[0] | dc[1] | dc[2] | dc[3]) == 0;
    SamplerView sv;
    if constexpr (C != Combiner::PassColor) {
        sv = SamplerView(cfg.sampler[0]);
        // Modulating or replacing keeps a texel's alpha of 0, and such a pixel blended by
        // alpha leaves the frame as it was.
        sv.transparentAsZero = B == Blend::Alpha;
    }
    u32 tex[kRun], col[kRun], aside[kRun];
    u8 pass[kRun];
    for (int x = span.x0; x < span.x1; x += kRun) {
        int n = std::min(kRun, span.x1 - x);
        // Each run computes its start values from the span's start rather than from the previous
        // run, so skipping a run cannot disturb the next.
        u32 off = (u32)(x - span.x0);
        u32* dst = efbRow + x;
        int passed = n;
        if constexpr (Z != kZNone) {
            passed = depthRun<Z>(depthRow, x, n, (s32)((u32)span.z + off * (u32)span.dz), span.dz, pass);
            if (passed == 0) continue;
            // With a partial pass the whole run is shaded in aside. The frame's pixels are copied
            // there first because alpha blending reads its destination from the row it writes.
            if (passed < n) {
                memcpy(aside, dst, (size_t)n * 4);
                dst = aside;
            }
        }
        s32 cx[4];
        for (int k = 0; k < 4; ++k) cx[k] = (s32)((u32)c[k] + off * (u32)dc[k]);
        if constexpr (C == Combiner::PassColor) {
            // An opaque colour blends to itself: the alpha is linear along the span, so both
            // ends opaque means every pixel is.
            constexpr s32 kOpaque = 255 << 16;
            // Checking the last pixel matters: with alpha starting at exactly 255 << 16 and a step
            // of -1, pixel 127 has 16711553, just below opaque, so the run must be blended.
            bool opaque = B == Blend::Replace || (cx[3] >= kOpaque && (s32)((u32)cx[3] + (u32)(n - 1) * (u32)dc[3]) >= kOpaque);
            if (opaque && !constColor) {
                colorRow(cx, dc, n, dst, cfg.orMask);
            } else if (opaque) {
                // The channels are packed without masks, which relies on interpolated colours
                // staying within 0 to 255 after the shift.
                u32 v = (u32)(cx[0] >> 16) | (u32)(cx[1] >> 16) << 8 | (u32)(cx[2] >> 16) << 16 | (u32)(cx[3] >> 16) << 24;
                fillRow(dst, (size_t)n, v | cfg.orMask);
            } else {
                colorRow(cx, dc, n, col, 0);
                shadeRow(dst, col, n, nullptr, false, B == Blend::Alpha, cfg.orMask);
            }
        } else {
            s32 s = (s32)((u32)span.s[0][0] + off * (u32)span.ds[0][0]);
            s32 t = (s32)((u32)span.s[0][1] + off * (u32)span.ds[0][1]);
            if constexpr (Linear) sampleLinearRow(sv, s, t, span.ds[0][0], span.ds[0][1], n, tex);
            else sampleNearestRow(sv, s, t, span.ds[0][0], span.ds[0][1], n, tex);
            if constexpr (C == Combiner::Modulate) {
                // A constant colour needs just one entry in col; the flag passed to shadeRow tells
                // it whether col holds one colour or one per pixel.
                if (constColor) {
                    col[0] = (u32)(cx[0] >> 16) | (u32)(cx[1] >> 16) << 8 | (u32)(cx[2] >> 16) << 16 |
                             (u32)(cx[3] >> 16) << 24;
                } else {
                    colorRow(cx, dc, n, col, 0);
                }
                shadeRow(dst, tex, n, col, !constColor, B == Blend::Alpha, cfg.orMask);
            } else {
                shadeRow(dst, tex, n, nullptr, false, B == Blend::Alpha, cfg.orMask);
            }
        }
        // Stores the passing pixels alone; the failed ones were shaded too, but their results are
        // dropped here.
        if (dst == aside)
            for (int i = 0; i < n; ++i)
                if (pass[i]) efbRow[x + i] = aside[i];
    }
}

// The movie's conversion: U and V from one coordinate, Y from another, four stages folded into
// the same integer steps the reference takes, over runs of texels sampled a row at a time.
void spanYuv(const DrawConfig& cfg, const Span& span) {
    u32* efbRow = g_efb.color.pixels + (size_t)span.y * kEfbWidth;
    // The texture for each plane comes from the first three stages, and several stages may name
    // the same sampler, so coordinates are looked up by sampler index and not by plane.
    const int planes[3] = {cfg.stageSampler[0], cfg.stageSampler[1], cfg.stageSampler[2]};
    SamplerView views[3];
    for (int p = 0; p < 3; ++p) views[p] = SamplerView(cfg.sampler[planes[p]]);
    YuvConstants k;
    // Gathers what the folded stages read: register C0 and the constants of stages 0, 1 and 3. The
    // constant of stage 2 takes no part.
    for (int c = 0; c < 4; ++c) {
        k.c0[c] = cfg.reg[1][c];
        k.k0[c] = cfg.konst[0][c];
        k.k1[c] = cfg.konst[1][c];
        k.k2[c] = cfg.konst[3][c];
    }
    // Must follow the loop that fills k and come before the first yuvRow; once per span is enough
    // because the constants do not change along it.
    yuvLanes(k);
    u32 texels[3][kRun];
    for (int x = span.x0; x < span.x1; x += kRun) {
        int n = std::min(kRun, span.x1 - x);
        u32 off = (u32)(x - span.x0);
        for (int p = 0; p < 3; ++p) {
            int q = planes[p];
            s32 s = (s32)((u32)span.s[q][0] + off * (u32)span.ds[q][0]);
            s32 t = (s32)((u32)span.s[q][1] + off * (u32)span.ds[q][1]);
            if (views[p].linear) sampleLinearRow(views[p], s, t, span.ds[q][0], span.ds[q][1], n, texels[p]);
            else sampleNearestRow(views[p], s, t, span.ds[q][0], span.ds[q][1], n, texels[p]);
        }
        // Both masks are handed down, which is why pickSpan does not ask for a full write on this
        // path.
        yuvRow(k, texels[0], texels[1], texels[2], efbRow + x, n, cfg.writeMask, cfg.orMask);
    }
}

template <Combiner C, bool Linear, Blend B>
SpanFn pickZ(const DrawConfig& cfg) {
    // Chooses the depth variant. A test other than less-or-equal returns nullptr, which travels up
    // through pickBlend and makes pickSpan fall back to spanGeneral.
    if (!cfg.depthTest && !cfg.depthWrite) return spanFast<C, Linear, B, kZNone>;
    if (cfg.depthTest && cfg.zFunc != GX_LEQUAL) return nullptr;
    if (cfg.depthTest) return cfg.depthWrite ? spanFast<C, Linear, B, kZTestWrite> : spanFast<C, Linear, B, kZTest>;
    return spanFast<C, Linear, B, kZWrite>;
}

template <Combiner C, bool Linear>
SpanFn pickBlend(const DrawConfig& cfg) {
    if (cfg.blend == Blend::Replace) return pickZ<C, Linear, Blend::Replace>(cfg);
    if (cfg.blend == Blend::Alpha) return pickZ<C, Linear, Blend::Alpha>(cfg);
    // Blend kinds other than Replace and Alpha have no specialised span.
    return nullptr;
}

} // namespace

// Maps a draw's configuration to a span function and never returns null. Every unmet condition
// ends in spanGeneral, so a new fast case can be added without covering all its variants.
SpanFn pickSpan(const DrawConfig& cfg) {
    SpanFn fn = nullptr;
    // True when each bit of a pixel is either written or forced on, as with 0x00FFFFFF and
    // 0xFF000000. The spanFast kernels do not merge in old bits, so they need this.
    bool fullWrite = (cfg.writeMask | cfg.orMask) == 0xFFFFFFFFu;
    switch (cfg.combiner) {
    case Combiner::PassColor:
        // With no texture to sample the filter does not matter; fixing it to false avoids a second
        // identical set of instances.
        if (fullWrite && cfg.stageChannel[0] >= 0) fn = pickBlend<Combiner::PassColor, false>(cfg);
        break;
    case Combiner::Modulate:
        if (fullWrite && cfg.stageChannel[0] >= 0)
            fn = cfg.sampler[0].linear ? pickBlend<Combiner::Modulate, true>(cfg) : pickBlend<Combiner::Modulate, false>(cfg);
        break;
    case Combiner::Replace:
        if (fullWrite)
            fn = cfg.sampler[0].linear ? pickBlend<Combiner::Replace, true>(cfg) : pickBlend<Combiner::Replace, false>(cfg);
        break;
    case Combiner::Yuv:
        if (cfg.blend == Blend::Replace && !cfg.depthTest && !cfg.depthWrite) fn = spanYuv;
        break;
    default:
        break;
    }
    return fn ? fn : spanGeneral;
}

// Draws a 1:1 rectangle straight from the texture's texels, without depth or filtering. False
// means nothing was written and the caller must draw it another way. The box must already lie
// inside the EFB and, once shifted by dx and dy, inside the image, since neither is checked here.
bool blitRect(const DrawConfig& cfg, const BlitSetup& b) {
    bool fullWrite = (cfg.writeMask | cfg.orMask) == 0xFFFFFFFFu;
    if (!fullWrite || cfg.depthTest || cfg.depthWrite) return false;
    if (cfg.combiner != Combiner::Modulate && cfg.combiner != Combiner::Replace) return false;
    if (cfg.blend != Blend::Replace && cfg.blend != Blend::Alpha) return false;
    const TexImage* img = cfg.sampler[0].image;
    u32 ras = (u32)b.color[0] | (u32)b.color[1] << 8 | (u32)b.color[2] << 16 | (u32)b.color[3] << 24;
    // White modulation is treated as a plain replace, which saves the multiply.
    bool modulated = cfg.combiner == Combiner::Modulate && ras != 0xFFFFFFFFu;
    // dx and dy lead from screen to texel positions: a box at (100, 50) with dx -100 and dy -50
    // starts at texel (0, 0).
    const u32* src = img->texels + (size_t)(b.box.y0 + b.dy) * img->width + b.box.x0 + b.dx;
    u32* dst = g_efb.color.pixels + (size_t)b.box.y0 * kEfbWidth + b.box.x0;
    shadeRows(dst, kEfbWidth, src, img->width, b.box.x1 - b.box.x0, b.box.y1 - b.box.y0, modulated ? &ras : nullptr,
              false, cfg.blend == Blend::Alpha, cfg.orMask);
    // Records the drawn area in the colour plane, as a later clear refills only what is marked
    // there.
    markDirty(g_efb.color, b.box);
    return true;
}

} // namespace sdkgx

namespace sdkhost::internal {
// A running total that is not reset here; to measure one stretch of drawing, take the difference
// of two readings.
long gxGeneralPixelCount() { return sdkgx::g_generalPixels; }
} // namespace sdkhost::internal
