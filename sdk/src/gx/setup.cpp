// Set-up: the one place that reads the state for a draw (prepareDraw), and per primitive the
// screen positions, facing, coverage (fixed-point edges with the top-left rule, or a
// rectangle), attribute planes and the path: triangle spans, rectangle spans or a blit.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <cmath>

#include "gx_private.h"

namespace sdkgx {

// When set, prepareDraw hands out spanGeneral whatever pickSpan would have chosen, and drawQuad
// does not try blitRect. Rectangle detection still runs, so a quad may still go through
// rasterRect.
bool g_referenceOnly = false;

namespace {

// Passing 0xFF as a skips the alpha inputs, so a caller can ask about the colour inputs alone. The
// test is on the selectors, not the arithmetic: an input counts as used even if another input
// multiplies it by zero.
bool usesColorArg(const TevStage& st, u8 c, u8 a) {
    for (int i = 0; i < 4; ++i)
        if (st.colorIn[i] == c) return true;
    if (a == 0xFF) return false;
    for (int i = 0; i < 4; ++i)
        if (st.alphaIn[i] == a) return true;
    return false;
}

// Texture alpha can feed the colour inputs as well as the alpha inputs, hence the second,
// colour-only query. prepareDraw demands a loaded map and a usable coordinate just for stages
// where this is true.
bool usesTexture(const TevStage& st) {
    return usesColorArg(st, GX_CC_TEXC, GX_CA_TEXA) || usesColorArg(st, GX_CC_TEXA, 0xFF);
}

bool usesRaster(const TevStage& st) {
    return usesColorArg(st, GX_CC_RASC, GX_CA_RASA) || usesColorArg(st, GX_CC_RASA, 0xFF);
}

// Selectors 0 to 7 give eighths from 8/8 down to 1/8 of 255, rounded down: 0 gives 255, 4 gives
// 127, 7 gives 31. Both callers check that sel is below 8.
u8 konstFraction(u8 sel) { return (u8)(255 * (8 - sel) / 8); }

// Resolves a stage's two constant selectors to RGBA bytes once per draw. Colour and alpha are
// chosen independently, and a selector outside the handled ranges gives 0.
void konstFor(const TevStage& st, u8 out[4]) {
    const State& s = g_state;
    u8 k = st.kcsel;
    if (k < 8) {
        out[0] = out[1] = out[2] = konstFraction(k);
    } else if (k >= 0x0C && k <= 0x0F) {
        const GXColor& c = s.kColor[k - 0x0C];
        out[0] = c.r, out[1] = c.g, out[2] = c.b;
    } else if (k >= 0x10 && k <= 0x1F) {
        // The low two bits pick the register and the next two the channel, copied to red, green
        // and blue. For 0x16, 0x16 & 3 is register 2 and (0x16 - 0x10) >> 2 is 1, so the green of
        // kColor[2] is used.
        const GXColor& c = s.kColor[k & 3];
        const u8 ch[4] = {c.r, c.g, c.b, c.a};
        out[0] = out[1] = out[2] = ch[(k - 0x10) >> 2];
    } else {
        out[0] = out[1] = out[2] = 0;
    }
    // Alpha has no counterpart to the whole-register range 0x0C to 0x0F, so those values end in
    // the zero case here.
    u8 a = st.kasel;
    if (a < 8) {
        out[3] = konstFraction(a);
    } else if (a >= 0x10 && a <= 0x1F) {
        const GXColor& c = s.kColor[a & 3];
        const u8 ch[4] = {c.r, c.g, c.b, c.a};
        out[3] = ch[(a - 0x10) >> 2];
    } else {
        out[3] = 0;
    }
}

bool sameIn(const u8* in, u8 a, u8 b, u8 c, u8 d) { return in[0] == a && in[1] == b && in[2] == c && in[3] == d; }

// True when a stage computes just d + (1 - c) * a + c * b in both colour and alpha, with no bias
// or scaling. Clamp flags and output registers are not looked at; isYuv tests those itself.
bool plainOps(const TevStage& st) {
    return st.colorOp == GX_TEV_ADD && st.alphaOp == GX_TEV_ADD && st.colorBias == GX_TB_ZERO &&
           st.alphaBias == GX_TB_ZERO && st.colorScale == GX_CS_SCALE_1 && st.alphaScale == GX_CS_SCALE_1;
}

bool identitySwap(const DrawConfig& cfg, u8 table) {
    const u8* t = cfg.swap[table];
    return t[0] == 0 && t[1] == 1 && t[2] == 2 && t[3] == 3;
}

// The movie's conversion from three intensity planes: U and V (coordinate 1, maps 1 and 2) and
// Y (coordinate 0, map 0) through four stages with signed constants.
bool isYuv(const DrawConfig& cfg) {
    if (cfg.numStages != 4) return false;
    // The raster swap is left out of the loop below because none of the inputs accepted here reads
    // the rasterised colour.
    const TevStage* t = cfg.tev;
    for (int i = 0; i < 4; ++i)
        if (t[i].colorOut != GX_TEVPREV || t[i].alphaOut != GX_TEVPREV || !identitySwap(cfg, t[i].texSwap))
            return false;
    // Stages 0 and 1 must be unclamped, because their colour sum and alpha difference may leave 0
    // to 255 before stage 2 adds the third texture and clamps. Stage 3 then mixes the two running
    // results per channel, (1 - k) * APREV + k * CPREV. The sampler indices are tested for -1
    // before they index samplerCoord, so that order matters. The first two samplers must share a
    // coordinate; the third may have its own.
    return sameIn(t[0].colorIn, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0) &&
           sameIn(t[0].alphaIn, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_A0) && t[0].colorOp == GX_TEV_ADD &&
           t[0].alphaOp == GX_TEV_SUB && t[0].colorBias == GX_TB_ZERO && t[0].alphaBias == GX_TB_ZERO &&
           t[0].colorScale == GX_CS_SCALE_1 && t[0].alphaScale == GX_CS_SCALE_1 && !t[0].colorClamp &&
           !t[0].alphaClamp &&
           sameIn(t[1].colorIn, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_CPREV) &&
           sameIn(t[1].alphaIn, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV) && t[1].colorOp == GX_TEV_ADD &&
           t[1].alphaOp == GX_TEV_SUB && t[1].colorBias == GX_TB_ZERO && t[1].alphaBias == GX_TB_ZERO &&
           t[1].colorScale == GX_CS_SCALE_2 && t[1].alphaScale == GX_CS_SCALE_1 && !t[1].colorClamp &&
           !t[1].alphaClamp &&
           sameIn(t[2].colorIn, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV) &&
           sameIn(t[2].alphaIn, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV) && plainOps(t[2]) &&
           t[2].colorClamp && t[2].alphaClamp &&
           sameIn(t[3].colorIn, GX_CC_APREV, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO) &&
           sameIn(t[3].alphaIn, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO) && plainOps(t[3]) &&
           t[3].colorClamp && t[3].alphaClamp &&
           cfg.stageSampler[0] >= 0 && cfg.stageSampler[1] >= 0 && cfg.stageSampler[2] >= 0 &&
           cfg.samplerCoord[cfg.stageSampler[0]] == cfg.samplerCoord[cfg.stageSampler[1]];
}

// Names the combiner setup so that a specialised path can be chosen, with General as the fallback
// for anything not matched exactly. It reads the swap tables, samplers and alpha compare from cfg,
// so prepareDraw must fill those first.
Combiner classify(const DrawConfig& cfg) {
    if (cfg.alphaComp0 != GX_ALWAYS || cfg.alphaComp1 != GX_ALWAYS || cfg.alphaOp != GX_AOP_AND) {
        bool pass0 = cfg.alphaComp0 == GX_ALWAYS, pass1 = cfg.alphaComp1 == GX_ALWAYS;
        // A specialised combiner needs an alpha test that passes for every pixel. AND needs both
        // sides to be GX_ALWAYS and OR needs one; the other operators go to General even where
        // they would happen to pass.
        bool passes = cfg.alphaOp == GX_AOP_AND ? pass0 && pass1 : (cfg.alphaOp == GX_AOP_OR ? pass0 || pass1 : false);
        if (!passes) return Combiner::General;
    }
    if (isYuv(cfg)) return Combiner::Yuv;
    if (cfg.numStages != 1) return Combiner::General;
    const TevStage& st = cfg.tev[0];
    if (!plainOps(st) || !identitySwap(cfg, st.rasSwap) || !identitySwap(cfg, st.texSwap)) return Combiner::General;
    // With a, b and c at zero the result is d alone, the rasterised colour. This comes before the
    // sampler check because it needs no texture.
    if (sameIn(st.colorIn, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC) &&
        sameIn(st.alphaIn, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA))
        return Combiner::PassColor;
    if (cfg.stageSampler[0] < 0) return Combiner::General;
    // With a and d at zero the formula reduces to b * c, texture times rasterised colour.
    if (sameIn(st.colorIn, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO) &&
        sameIn(st.alphaIn, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO))
        return Combiner::Modulate;
    if (sameIn(st.colorIn, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC) &&
        sameIn(st.alphaIn, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA))
        return Combiner::Replace;
    return Combiner::General;
}

} // namespace

// Snapshots g_state into cfg, resolving constants, channels and textures. False means the draw
// must be dropped, either because something was refused or because no pixel would change; cfg may
// then be partly filled.
bool prepareDraw(DrawConfig& cfg) {
    const State& s = g_state;
    // Zeroing matters beyond tidiness: numSamplers must start at 0 and useColor at false, since
    // the stage loop only adds to them.
    memset(&cfg, 0, sizeof cfg);
    if (!s.initialised) {
        refuse("drawing before GXInit");
        return false;
    }
    if (s.numTevStages > kMaxStages) {
        refuse("more than four combiner stages");
        return false;
    }
    // Runs before the first textureFor call of the draw, which the stage loop below makes.
    textureBeginDraw();
    cfg.numStages = s.numTevStages;
    memcpy(cfg.swap, s.swapTable, sizeof cfg.swap);
    for (int r = 0; r < 4; ++r) {
        cfg.reg[r][0] = s.tevReg[r].r, cfg.reg[r][1] = s.tevReg[r].g;
        cfg.reg[r][2] = s.tevReg[r].b, cfg.reg[r][3] = s.tevReg[r].a;
    }
    for (int i = 0; i < cfg.numStages; ++i) {
        const TevStage& st = s.tev[i];
        cfg.tev[i] = st;
        konstFor(st, cfg.konst[i]);
        // -1 marks a stage without a sampler or channel. classify and isYuv test for it before
        // using the index.
        cfg.stageSampler[i] = -1;
        cfg.stageChannel[i] = -1;
        if (usesRaster(st)) {
            int ch = -1;
            switch (st.channel) {
            case GX_COLOR0: case GX_ALPHA0: case GX_COLOR0A0: ch = 0; break;
            case GX_COLOR1: case GX_ALPHA1: case GX_COLOR1A1: ch = 1; break;
            default: break;
            }
            // A channel beyond numChans leaves stageChannel at -1 and useColor unset, so no colour
            // planes are set up for it.
            if (ch >= 0 && ch < s.numChans) {
                cfg.stageChannel[i] = ch;
                cfg.useColor[ch] = true;
            }
        }
        if (!usesTexture(st)) continue;
        // The range test comes first so that an out-of-range map number does not index
        // texMapLoaded.
        if (st.texMap >= GX_MAX_TEXMAP || !s.texMapLoaded[st.texMap]) {
            refuse("a combiner stage reads a texture map that is not loaded");
            return false;
        }
        int coord = st.texCoord;
        if (coord >= s.numTexGens || s.texGen[coord].src < GX_TG_TEX0 || s.texGen[coord].src > GX_TG_TEX7 ||
            s.texGen[coord].mtx != GX_IDENTITY) {
            refuse("a texture coordinate that is not generated from a vertex coordinate by the identity");
            return false;
        }
        const GXTexObj& obj = s.texMap[st.texMap];
        const TexImage* img = textureFor(obj);
        if (!img) return false;
        // The magnification filter alone decides between nearest and linear sampling; the
        // minification filter is not consulted here.
        bool linear = obj.magFilter != GX_NEAR, repeatS = obj.wrapS != GX_CLAMP, repeatT = obj.wrapT != GX_CLAMP;
        int found = -1;
        // Stages that read the same image through the same coordinate with the same filter and
        // wrap modes share one sampler, so its texture planes are computed once. It also keeps
        // numSamplers at 1 for such draws, which rectangle requires before it considers a blit.
        for (int k = 0; k < cfg.numSamplers; ++k) {
            const Sampler& sm = cfg.sampler[k];
            if (cfg.samplerCoord[k] == coord && sm.image == img && sm.linear == linear && sm.repeatS == repeatS &&
                sm.repeatT == repeatT)
                found = k;
        }
        if (found < 0) {
            found = cfg.numSamplers++;
            cfg.sampler[found] = Sampler{img, linear, repeatS, repeatT};
            cfg.samplerCoord[found] = coord;
        }
        cfg.stageSampler[i] = found;
    }
    cfg.alphaComp0 = s.alphaComp0, cfg.alphaRef0 = s.alphaRef0, cfg.alphaOp = s.alphaOp;
    cfg.alphaComp1 = s.alphaComp1, cfg.alphaRef1 = s.alphaRef1;
    cfg.blendMode = s.blendMode, cfg.blendSrc = s.blendSrc, cfg.blendDst = s.blendDst, cfg.logicOp = s.logicOp;
    // Blending switched off and blending with ONE and ZERO both store the source unchanged, so
    // they share the Replace path.
    if (s.blendMode == GX_BM_NONE || (s.blendMode == GX_BM_BLEND && s.blendSrc == GX_BL_ONE && s.blendDst == GX_BL_ZERO))
        cfg.blend = Blend::Replace;
    else if (s.blendMode == GX_BM_BLEND && s.blendSrc == GX_BL_SRCALPHA && s.blendDst == GX_BL_INVSRCALPHA)
        cfg.blend = Blend::Alpha;
    else
        cfg.blend = Blend::General;
    // A comparison that always passes needs no test, but depth may still be written. Switching the
    // compare off stops depth writes too, whatever zUpdate says.
    cfg.depthTest = s.zCompare && s.zFunc != GX_ALWAYS;
    cfg.depthWrite = s.zCompare && s.zUpdate;
    cfg.zFunc = s.zFunc;
    bool rgba = s.pixelFmt == GX_PF_RGBA6_Z24;
    // The mask selects which bits of a pixel a draw may change, with alpha in the top byte.
    // Without the RGBA6 format alpha is not writable, and orMask sets that byte to 0xFF instead.
    cfg.writeMask = (s.colorUpdate ? 0x00FFFFFFu : 0u) | (rgba && s.alphaUpdate ? 0xFF000000u : 0u);
    cfg.orMask = rgba ? 0u : 0xFF000000u;
    if ((cfg.writeMask & 0x00FFFFFFu) == 0 && !cfg.depthWrite) return false;  // nothing would change
    // Origin and size are each limited before they are added, so a huge size cannot wrap the
    // unsigned sum. With left 600 and width 0xFFFFFFFF the sum is 600 + kEfbWidth, which the outer
    // min cuts back to kEfbWidth.
    u32 x0 = std::min<u32>(s.scissor[0], kEfbWidth), y0 = std::min<u32>(s.scissor[1], kEfbHeight);
    cfg.scissor = Rect{(int)x0, (int)y0, (int)std::min<u32>(x0 + std::min<u32>(s.scissor[2], kEfbWidth), kEfbWidth),
                       (int)std::min<u32>(y0 + std::min<u32>(s.scissor[3], kEfbHeight), kEfbHeight)};
    cfg.perspective = s.projType == GX_PERSPECTIVE;
    // The combiner and then the span are picked last, because both choices are made from the
    // fields filled in above.
    cfg.combiner = classify(cfg);
    cfg.span = g_referenceOnly ? spanGeneral : pickSpan(cfg);
    return true;
}

namespace {

// Rounds to the nearest 1/16 pixel, halves upwards: 10.04 becomes 161, which is 10.0625. Using
// floorf rather than a plain cast keeps the rounding the same on both sides of zero.
s32 toFixed4(f32 v) { return (s32)floorf(v * 16.0f + 0.5f); }

struct ScreenVertex {
    s32 fx, fy;     // 28.4
    double x, y;    // the same position in pixels
    double z, invW;
    // Points at the caller's vertex, which must outlive this struct; attributes are read through
    // it later.
    const Vertex* v;
};

ScreenVertex project(const Transform& t, const Vertex& v) {
    ScreenPos p = toScreen(t, v);
    ScreenVertex s;
    s.fx = toFixed4(p.x);
    s.fy = toFixed4(p.y);
    // Pixel positions are derived back from the snapped values, not from p, so the attribute
    // planes pass through the same corners as the integer edges.
    s.x = s.fx / 16.0;
    s.y = s.fy / 16.0;
    s.z = p.z;
    s.invW = p.invW;
    s.v = &v;
    return s;
}

// Attribute values of a vertex in plane order; false for attributes not used.
void vertexAttrs(const DrawConfig& cfg, const ScreenVertex& s, double out[kNumAttrs], bool used[kNumAttrs]) {
    // Entries of out whose used flag stays false are not written, so callers must check the flag
    // first. The size is spelled out because an array parameter decays to a pointer.
    memset(used, 0, sizeof(bool) * kNumAttrs);
    for (int ch = 0; ch < 2; ++ch) {
        if (!cfg.useColor[ch]) continue;
        for (int k = 0; k < 4; ++k) {
            out[kAttrColor + 4 * ch + k] = s.v->col[ch][k];
            used[kAttrColor + 4 * ch + k] = true;
        }
    }
    for (int i = 0; i < cfg.numSamplers; ++i) {
        const TexImage* img = cfg.sampler[i].image;
        const f32* tc = s.v->tex[cfg.samplerCoord[i]];
        // Texture coordinates are scaled to texels here: 0.5 on an image 256 wide becomes 128.
        out[kAttrTex + 2 * i] = (double)tc[0] * img->width;
        out[kAttrTex + 2 * i + 1] = (double)tc[1] * img->height;
        used[kAttrTex + 2 * i] = used[kAttrTex + 2 * i + 1] = true;
    }
    out[kAttrZ] = s.z;
    used[kAttrZ] = cfg.depthTest || cfg.depthWrite;
}

// Solves a * x + b * y + c for the three corners by Cramer's rule. Corners (0,0), (10,0), (0,10)
// with values 0, 20, 5 give det 100, a = 2, b = 0.5 and c = 0. The corners must not be collinear;
// setupTriangle has already rejected zero area on the same snapped positions.
AttrPlane planeThrough(const ScreenVertex* v, const double val[3]) {
    double x1 = v[1].x - v[0].x, y1 = v[1].y - v[0].y;
    double x2 = v[2].x - v[0].x, y2 = v[2].y - v[0].y;
    double det = x1 * y2 - x2 * y1;
    double d1 = val[1] - val[0], d2 = val[2] - val[0];
    AttrPlane p;
    p.a = (d1 * y2 - d2 * y1) / det;
    p.b = (d2 * x1 - d1 * x2) / det;
    p.c = val[0] - p.a * v[0].x - p.b * v[0].y;
    return p;
}

// The intersection may come out inverted when the rectangles do not meet, so callers test empty()
// before using it.
Rect cut(const Rect& r, const Rect& by) {
    return Rect{std::max(r.x0, by.x0), std::max(r.y0, by.y0), std::min(r.x1, by.x1), std::min(r.y1, by.y1)};
}

// One screen triangle: facing, coverage and planes.
void setupTriangle(const DrawConfig& cfg, ScreenVertex v[3], bool cull) {
    // Twice the signed area in 1/256 square pixels, taken in 64 bits because the product of two
    // 28.4 differences can exceed 32. Triangles that collapse after snapping stop here, which also
    // protects the division in planeThrough.
    s64 area = (s64)(v[1].fx - v[0].fx) * (v[2].fy - v[0].fy) - (s64)(v[2].fx - v[0].fx) * (v[1].fy - v[0].fy);
    if (area == 0) return;
    // Clockwise on the screen (area > 0) is front facing.
    if (cull) {
        // The cull mode is not part of DrawConfig and is read live, so it must not change between
        // prepareDraw and the draw.
        u8 mode = g_state.cullMode;
        if (mode == GX_CULL_ALL || (mode == GX_CULL_FRONT && area > 0) || (mode == GX_CULL_BACK && area < 0)) return;
    }
    // Makes the winding clockwise so that the inside is the positive side of all three edges. It
    // must come before the edges and attribute values are taken, since both follow the order of v.
    if (area < 0) std::swap(v[1], v[2]);

    PrimSetup p;
    int minx = std::min({v[0].fx, v[1].fx, v[2].fx}), maxx = std::max({v[0].fx, v[1].fx, v[2].fx});
    int miny = std::min({v[0].fy, v[1].fy, v[2].fy}), maxy = std::max({v[0].fy, v[1].fy, v[2].fy});
    // Pixels whose centres may lie inside: centre 16 px + 8 within [min, max].
    Rect box{(minx - 8 + 15) >> 4, (miny - 8 + 15) >> 4, ((maxx - 8) >> 4) + 1, ((maxy - 8) >> 4) + 1};
    // The start rounds up and the end is exclusive. An extent of 24 to 40 in 1/16 pixel (1.5 to
    // 2.5) gives 31 >> 4 = 1 and (32 >> 4) + 1 = 3, so pixels 1 and 2 remain and the edges decide
    // about centres exactly on the border.
    p.box = cut(box, cfg.scissor);
    if (p.box.empty()) return;

    Edges e;
    for (int k = 0; k < 3; ++k) {
        const ScreenVertex& a = v[k];
        const ScreenVertex& b = v[(k + 1) % 3];
        // The edge value a * x + b * y + c equals dx * (y - a.fy) - dy * (x - a.fx): zero on the
        // edge and positive inside, given the clockwise order.
        s64 dx = b.fx - a.fx, dy = b.fy - a.fy;
        e.a[k] = -dy;
        e.b[k] = dx;
        e.c[k] = dy * a.fx - dx * a.fy;
        // Top edges (horizontal, running right) and left edges (running up) own the pixels
        // whose centres lie exactly on them.
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        // Edge values at 28.4 positions are integers, so a bias of 1 is enough to tell a centre on
        // the edge from one strictly inside. Two triangles sharing an edge run it in opposite
        // directions, so just one of them owns its pixels.
        e.bias[k] = topLeft ? 0 : 1;
    }

    double vals[3][kNumAttrs];
    bool used[kNumAttrs];
    for (int i = 0; i < 3; ++i) vertexAttrs(cfg, v[i], vals[i], used);
    // With equal 1/w at all corners, plain linear interpolation is already exact, so the
    // perspective path is skipped.
    p.perspective = cfg.perspective && !(v[0].invW == v[1].invW && v[0].invW == v[2].invW);
    for (int a = 0; a < kNumAttrs; ++a) {
        if (!used[a]) {
            p.attr[a] = AttrPlane{0, 0, 0};
            continue;
        }
        double val[3];
        // An attribute divided by w is linear across the screen while the attribute itself is not,
        // so the plane is built from value * 1/w and recovered using the invW plane. Depth is left
        // as it is because projected z is already linear on the screen.
        for (int i = 0; i < 3; ++i) val[i] = vals[i][a] * (p.perspective && a != kAttrZ ? v[i].invW : 1.0);
        p.attr[a] = planeThrough(v, val);
    }
    if (p.perspective) {
        const double w[3] = {v[0].invW, v[1].invW, v[2].invW};
        p.invW = planeThrough(v, w);
    } else {
        p.invW = AttrPlane{0, 0, 1};
    }
    rasterTriangle(cfg, p, e);
}

bool finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// Clips, then draws the remaining polygon as a fan around poly[0]; fewer than three vertices draw
// nothing.
void triangle(const DrawConfig& cfg, const Transform& t, const Vertex& a, const Vertex& b, const Vertex& c, bool cull) {
    Vertex poly[kMaxClipVerts];
    int n = clipTriangle(a, b, c, poly);
    for (int i = 1; i + 1 < n; ++i) {
        // Points on or behind the eye, and positions that are not numbers, draw nothing.
        if (!(poly[0].w > 0.0f && poly[i].w > 0.0f && poly[i + 1].w > 0.0f)) continue;
        if (!finite(poly[0]) || !finite(poly[i]) || !finite(poly[i + 1])) continue;
        // Built anew for each fan triangle because setupTriangle may swap entries. The pointers
        // inside refer to poly, which lives until the loop ends.
        ScreenVertex sv[3] = {project(t, poly[0]), project(t, poly[i]), project(t, poly[i + 1])};
        setupTriangle(cfg, sv, cull);
    }
}

// Comparisons with NaN are false, and infinities are caught by finite, so neither passes as
// inside.
bool inside(const Vertex& v) { return v.z + v.w >= 0.0f && v.w > 0.0f && finite(v); }

// A quad drawn as one rectangle: axis-aligned on the screen, constant colours and depth, each
// texture coordinate following one screen axis. Fills p (and b when its sampler 0 maps 1:1).
bool rectangle(const DrawConfig& cfg, const Vertex* q, const ScreenVertex* s, PrimSetup& p, BlitSetup& blit, bool& exact) {
    // Corners in outline order: either (x0,y0) (x1,y0) (x1,y1) (x0,y1) or the transpose.
    bool horizontalFirst = s[0].fy == s[1].fy && s[1].fx == s[2].fx && s[2].fy == s[3].fy && s[3].fx == s[0].fx;
    // Compared in snapped units, so corners that differ by less than the 1/16 pixel grid can still
    // line up.
    bool verticalFirst = s[0].fx == s[1].fx && s[1].fy == s[2].fy && s[2].fx == s[3].fx && s[3].fy == s[0].fy;
    if (!horizontalFirst && !verticalFirst) return false;
    if (s[0].fx == s[2].fx || s[0].fy == s[2].fy) return true;  // empty: nothing to draw
    // Compares bit patterns of the four colour components. Any difference sends the quad to the
    // triangle path, which can interpolate.
    for (int ch = 0; ch < 2; ++ch)
        if (cfg.useColor[ch] && (memcmp(q[0].col[ch], q[1].col[ch], 16) || memcmp(q[0].col[ch], q[2].col[ch], 16) ||
                                 memcmp(q[0].col[ch], q[3].col[ch], 16)))
            return false;
    if ((cfg.depthTest || cfg.depthWrite) && !(s[0].z == s[1].z && s[0].z == s[2].z && s[0].z == s[3].z)) return false;
    // The corner with the smallest x and y, and the one opposite.
    int lo = 0;
    // Once the empty case is gone, one corner has both minima, and the outline order puts the
    // opposite corner two steps on. This works for any starting corner and either winding.
    for (int i = 1; i < 4; ++i)
        if (s[i].fx <= s[lo].fx && s[i].fy <= s[lo].fy) lo = i;
    int hi = (lo + 2) % 4;
    // Of the other two, the one sharing lo's y.
    int sameY = s[(lo + 1) % 4].fy == s[lo].fy ? (lo + 1) % 4 : (lo + 3) % 4;
    int sameX = (lo + 1) % 4 == sameY ? (lo + 3) % 4 : (lo + 1) % 4;
    double x0 = s[lo].x, y0 = s[lo].y, x1 = s[hi].x, y1 = s[hi].y;
    // Zeroed planes let constant attributes be given by c alone; colours and depth below rely on
    // that.
    memset(&p, 0, sizeof p);
    p.perspective = false;
    p.invW = AttrPlane{0, 0, 1};
    for (int ch = 0; ch < 2; ++ch)
        if (cfg.useColor[ch])
            for (int k = 0; k < 4; ++k) p.attr[kAttrColor + 4 * ch + k].c = q[0].col[ch][k];
    exact = cfg.numSamplers == 1;
    for (int i = 0; i < cfg.numSamplers; ++i) {
        const TexImage* img = cfg.sampler[i].image;
        int coord = cfg.samplerCoord[i];
        const f32* tl = q[lo].tex[coord];
        const f32* tr = q[sameY].tex[coord];
        const f32* bl = q[sameX].tex[coord];
        const f32* br = q[hi].tex[coord];
        // s must follow x only and t y only.
        if (tl[0] != bl[0] || tr[0] != br[0] || tl[1] != tr[1] || bl[1] != br[1]) return false;
        double sl = (double)tl[0] * img->width, sr = (double)tr[0] * img->width;
        double tt = (double)tl[1] * img->height, tb = (double)bl[1] * img->height;
        // Neither divisor can be zero: the empty case has returned and lo and hi are opposite
        // corners.
        double dsdx = (sr - sl) / (x1 - x0), dtdy = (tb - tt) / (y1 - y0);
        p.attr[kAttrTex + 2 * i] = AttrPlane{dsdx, 0, sl - dsdx * x0};
        p.attr[kAttrTex + 2 * i + 1] = AttrPlane{0, dtdy, tt - dtdy * y0};
    }
    p.attr[kAttrZ].c = s[0].z;
    // Both ends round up, so a centre on the left or top border belongs to this rectangle and one
    // on the right or bottom to its neighbour. From 24 to 40 gives 1 to 2, just pixel 1, matching
    // the top-left rule for triangles.
    Rect box{(s[lo].fx - 8 + 15) >> 4, (s[lo].fy - 8 + 15) >> 4, (s[hi].fx - 8 + 15) >> 4, (s[hi].fy - 8 + 15) >> 4};
    p.box = cut(box, cfg.scissor);
    if (exact && !p.box.empty()) {
        // 1:1 when one pixel steps one texel and pixel centres fall on texel centres (to
        // within 1/512 texel over the whole rectangle), and every texel read is inside.
        const AttrPlane& ps = p.attr[kAttrTex];
        const AttrPlane& pt = p.attr[kAttrTex + 1];
        // The longer side scales the step error, because a small error per pixel adds up across
        // the rectangle.
        double n = std::max(x1 - x0, y1 - y0);
        // Texel position at the first pixel's centre, less the half-texel centre offset, so a
        // whole number means the centres coincide. A rectangle starting at x = 100 with s running
        // from texel 0 has c = -100: 100.5 - 100 - 0.5 = 0, and blit.dx becomes -100.
        double s0 = ps.a * (p.box.x0 + 0.5) + ps.c - 0.5, t0 = pt.b * (p.box.y0 + 0.5) + pt.c - 0.5;
        double is = floor(s0 + 0.5), it = floor(t0 + 0.5);
        const TexImage* img = cfg.sampler[0].image;
        exact = fabs(ps.a - 1.0) * n < 1.0 / 512 && fabs(pt.b - 1.0) * n < 1.0 / 512 && fabs(s0 - is) < 1.0 / 512 &&
                fabs(t0 - it) < 1.0 / 512 && is >= 0 && it >= 0 && is + (p.box.x1 - p.box.x0) <= img->width &&
                it + (p.box.y1 - p.box.y0) <= img->height;
        if (exact) {
            blit.box = p.box;
            blit.dx = (int)is - p.box.x0;
            blit.dy = (int)it - p.box.y0;
            // Constant colour for the blit, taken from channel 0; it stays 0 when no stage reads
            // that channel.
            for (int k = 0; k < 4; ++k) blit.color[k] = cfg.useColor[0] ? (u8)q[0].col[0][k] : 0;
            // The exact steps, so that the span path draws the same texels.
            p.attr[kAttrTex] = AttrPlane{1.0, 0, (double)blit.dx};
            p.attr[kAttrTex + 1] = AttrPlane{0, 1.0, (double)blit.dy};
        }
    }
    return true;
}

} // namespace

void drawTriangle(const DrawConfig& cfg, const Transform& t, const Vertex& a, const Vertex& b, const Vertex& c) {
    triangle(cfg, t, a, b, c, true);
}

// Takes four corners in outline order. It tries a rectangle first, then a blit within that, and
// falls back to two triangles when rectangle declines.
void drawQuad(const DrawConfig& cfg, const Transform& t, const Vertex* q) {
    PrimSetup p;
    BlitSetup blit;
    bool exact = false;
    bool flat = true;  // all four in front of the near plane, at one w
    // Equal w makes attributes linear on the screen, and being inside means no clipping is needed;
    // rectangle handles neither perspective nor clipping.
    for (int i = 0; i < 4; ++i) flat = flat && inside(q[i]) && q[i].w == q[0].w;
    ScreenVertex s[4];
    if (flat)
        for (int i = 0; i < 4; ++i) s[i] = project(t, q[i]);
    if (flat && rectangle(cfg, q, s, p, blit, exact)) {
        // Facing of the outline, as the two triangles would have it.
        s64 area = (s64)(s[1].fx - s[0].fx) * (s[2].fy - s[0].fy) - (s64)(s[2].fx - s[0].fx) * (s[1].fy - s[0].fy);
        u8 mode = g_state.cullMode;
        // The area test must come before p.box is read: for an empty outline rectangle returns
        // true without filling p, and the area is then zero.
        if (area == 0 || mode == GX_CULL_ALL || (mode == GX_CULL_FRONT && area > 0) || (mode == GX_CULL_BACK && area < 0))
            return;
        if (p.box.empty()) return;
        // blitRect may decline by returning false; rasterRect then draws from p, whose texture
        // steps were set to the exact ones.
        if (exact && !g_referenceOnly && blitRect(cfg, blit)) return;
        rasterRect(cfg, p);
        return;
    }
    // Both triangles share the diagonal from q[0] to q[2], and the top-left rule gives pixels on
    // it to one of them.
    triangle(cfg, t, q[0], q[1], q[2], true);
    triangle(cfg, t, q[0], q[2], q[3], true);
}

// A line is a quad of the line width across its minor axis; lines are never culled.
void drawLine(const DrawConfig& cfg, const Transform& t, const Vertex& a, const Vertex& b) {
    // Both ends must be in front of the near plane, because the offsets below need a positive w
    // and toScreen runs before any clipping.
    if (!inside(a) || !inside(b)) {
        refuse("a line crossing the near plane");
        return;
    }
    ScreenPos pa = toScreen(t, a), pb = toScreen(t, b);
    // Line width is in sixths of a pixel, so half of it is a twelfth: the default of 6 gives 0.5
    // pixel to each side.
    f32 half = g_state.lineWidth / 12.0f;
    bool xMajor = fabsf(pb.x - pa.x) >= fabsf(pb.y - pa.y);
    // The order a, b, b, a with the first two moved one way and the last two the other gives a
    // proper outline, which the fan of two triangles below needs.
    Vertex q[4] = {a, b, b, a};
    for (int i = 0; i < 4; ++i) {
        f32 side = (i == 0 || i == 1) ? -half : half;
        // Offsets in pixels turned back into clip units of the vertex.
        if (xMajor) q[i].y += side / t.vpScaleY * q[i].w;
        else q[i].x += side / t.vpScaleX * q[i].w;
    }
    // The winding depends on the direction of the line, so culling is switched off here.
    triangle(cfg, t, q[0], q[1], q[2], false);
    triangle(cfg, t, q[0], q[2], q[3], false);
}

} // namespace sdkgx
