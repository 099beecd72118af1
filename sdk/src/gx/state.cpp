// GX state: the render modes, GXInit, and every setter. A setter only stores; nothing is
// decided until a draw is prepared (setup.cpp).
#include <string.h>

#include <mutex>
#include <set>
#include <string>

#include "gx_internal.h"
#include "gx_private.h"
#include "sdk/os.h"

// Our render modes. Both keep a 640x480 EFB; the PAL table has the taller 528-line display.
GXRenderModeObj GXNtsc480IntDf = {
    0 /* NTSC, interlaced */, 640, 480, 480, 40, 0, 640, 480, 1 /* double field */, 0, 0,
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    {0, 0, 21, 22, 21, 0, 0},
};

// The drawing buffer keeps 480 lines while the display has 528, so the display copy needs a
// vertical scale of 528 / 480 = 1.1, as GXGetYScaleFactor computes.
GXRenderModeObj GXPal528IntDf = {
    4 /* PAL, interlaced */, 640, 480, 528, 40, 0, 640, 528, 1 /* double field */, 0, 0,
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    {0, 0, 21, 22, 21, 0, 0},
};

// Remembers just the memory handed to GXInit so that the getters can return it.
struct GXFifoObj {
    void* base;
    u32 size;
};

namespace sdkgx {

// The one state shared by the setters and the draw code. As a global it starts zeroed, so
// initialised is false and prepareDraw refuses draws until GXInit has succeeded.
State g_state;

namespace {

GXFifoObj s_fifo;
long s_refused = 0;
// Holds the texts already printed, while s_refused counts every refusal including repeats.
std::set<std::string> s_reported;

// The parameter is a pointer to rows, so the size of all 12 floats is written out instead of using
// sizeof m.
void setIdentity(f32 m[3][4]) {
    memset(m, 0, sizeof(f32) * 12);
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

// Loads the inputs of one preset, for a stage that computes d + (1 - c) * a + c * b. Decal, for
// instance, becomes raster * (1 - texture alpha) + texture * texture alpha. The rows follow the
// numeric order of GXTevMode.
void setTevOp(TevStage& st, GXTevMode mode) {
    static const u8 colorIn[5][4] = {
        {GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO},  // modulate
        {GX_CC_RASC, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO},  // decal
        {GX_CC_RASC, GX_CC_ONE, GX_CC_TEXC, GX_CC_ZERO},   // blend
        {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC},  // replace
        {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC},  // pass colour
    };
    static const u8 alphaIn[5][4] = {
        {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO},
        {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA},
        {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO},
        {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA},
        {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA},
    };
    // Modes above 4 fall back to the last row, pass colour, instead of reading past the tables.
    int m = (int)mode <= 4 ? (int)mode : 4;
    memcpy(st.colorIn, colorIn[m], 4);
    memcpy(st.alphaIn, alphaIn[m], 4);
    st.colorOp = st.alphaOp = GX_TEV_ADD;
    st.colorBias = st.alphaBias = GX_TB_ZERO;
    st.colorScale = st.alphaScale = GX_CS_SCALE_1;
    st.colorClamp = st.alphaClamp = 1;
    st.colorOut = st.alphaOut = GX_TEVPREV;
}

// Rebuilds the whole state from zero. Whatever is not set below stays zero: no vertex attributes,
// no loaded textures, no colour channels, no texture coordinate generators, and initialised false.
void setDefaults() {
    State& s = g_state;
    memset(&s, 0, sizeof s);
    for (auto& fmt : s.vtxFmt) {
        for (int a = 0; a < GX_VA_MAX_ATTR; ++a) {
            fmt[a] = VtxAttrFmt{1, GX_F32, 0};
            if (a == GX_VA_CLR0 || a == GX_VA_CLR1) fmt[a] = VtxAttrFmt{GX_CLR_RGBA, GX_RGBA8, 0};
        }
    }
    s.lineWidth = 6;
    for (auto& m : s.posMtx) setIdentity(m);
    s.projType = GX_ORTHOGRAPHIC;
    // Same packing as GXSetProjection: the x scale and offset, the y scale and offset, then two
    // terms for z. These defaults leave x and y unchanged.
    const f32 proj[6] = {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f};
    memcpy(s.proj, proj, sizeof proj);
    const f32 vp[6] = {0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f};
    memcpy(s.viewport, vp, sizeof vp);
    // Left and top remain 0 from the memset, so the scissor covers the full 640x480 buffer.
    s.scissor[2] = 640;
    s.scissor[3] = 480;
    s.cullMode = GX_CULL_BACK;
    // Each coordinate is generated from its own vertex coordinate by the identity, the form
    // prepareDraw accepts. numTexGens is still 0, so a coordinate becomes usable only after
    // GXSetNumTexGens.
    for (int i = 0; i < GX_MAX_TEXCOORD; ++i) s.texGen[i] = TexGen{GX_TG_MTX2x4, (u8)(GX_TG_TEX0 + i), GX_IDENTITY};
    for (auto& c : s.chan) c = ChanCtrl{false, GX_SRC_REG, GX_SRC_VTX};
    s.matColor[0] = s.matColor[1] = GXColor{255, 255, 255, 255};
    s.numTevStages = 1;
    for (auto& st : s.tev) {
        setTevOp(st, GX_PASSCLR);
        st.texCoord = GX_TEXCOORD_NULL;
        st.texMap = GX_TEXMAP_NULL;
        st.channel = GX_COLOR0A0;
        st.kcsel = GX_TEV_KCSEL_1;
        st.kasel = GX_TEV_KASEL_1;
    }
    // Table 0 leaves channels in place; tables 1 to 3 spread red, green or blue over all three
    // colours and keep alpha.
    const u8 swaps[4][4] = {{0, 1, 2, 3}, {0, 0, 0, 3}, {1, 1, 1, 3}, {2, 2, 2, 3}};
    memcpy(s.swapTable, swaps, sizeof swaps);
    s.alphaComp0 = s.alphaComp1 = GX_ALWAYS;
    s.blendMode = GX_BM_BLEND;
    s.blendSrc = GX_BL_SRCALPHA;
    s.blendDst = GX_BL_INVSRCALPHA;
    s.zCompare = s.zUpdate = true;
    s.zFunc = GX_LEQUAL;
    s.colorUpdate = s.alphaUpdate = true;
    s.pixelFmt = GX_PF_RGB8_Z24;
    s.clearColor = GXColor{0, 0, 0, 255};
    s.clearZ = GX_MAX_Z24;
    // The copy sources start at 0,0 from the memset; sources and destinations all have the full
    // buffer size.
    s.dispSrc[2] = s.texCopySrc[2] = s.dispDst[0] = s.texCopyDst[0] = 640;
    s.dispSrc[3] = s.texCopySrc[3] = s.dispDst[1] = s.texCopyDst[1] = 480;
    s.texCopyFmt = GX_TF_RGBA8;
}

// Setters accept any stage up to GX_MAX_TEVSTAGE. The tighter limit on how many stages a draw may
// use is enforced in prepareDraw.
bool validStage(int stage) { return stage >= 0 && stage < GX_MAX_TEVSTAGE; }

// The slot index of a position matrix id (GX_PNMTX0 .. GX_PNMTX9), or -1.
int posMtxSlot(u32 id) { return id % 3 == 0 && id / 3 < (u32)kNumPosMtx ? (int)(id / 3) : -1; }

} // namespace

// Counts each refusal but prints each distinct text once, since insert reports whether the text
// was new. A draw refused every frame therefore does not flood the log.
void refuse(const char* what) {
    ++s_refused;
    if (s_reported.insert(what).second) OSReport("GX: %s\n", what);
}

} // namespace sdkgx

namespace sdkhost::internal {

long gxRefusedCount() { return sdkgx::s_refused; }

} // namespace sdkhost::internal

using namespace sdkgx;

extern "C" {

// The horizontal margin applies to each side, the vertical one is a total split between top and
// bottom. With hor 16 and ver 32 the NTSC mode goes from x 40, width 640, height 480 to x 56,
// width 608, y 16, height 448.
void GXAdjustForOverscan(const GXRenderModeObj* rmin, GXRenderModeObj* rmout, u16 hor, u16 ver) {
    // Working on a copy lets rmin and rmout be the same object.
    GXRenderModeObj m = *rmin;
    m.viXOrigin = (u16)(m.viXOrigin + hor);
    m.viWidth = (u16)(m.viWidth - 2 * hor);
    m.viYOrigin = (u16)(m.viYOrigin + ver / 2);
    m.viHeight = (u16)(m.viHeight - ver);
    *rmout = m;
}

GXFifoObj* GXInit(void* base, u32 size) {
    s_fifo.base = base;
    s_fifo.size = size;
    // Wipes everything set before, including initialised, so setters called ahead of GXInit have
    // no lasting effect and a second GXInit starts afresh.
    setDefaults();
    efbAllocate();
    textureReset();
    // Set only once the frame buffer exists, because prepareDraw relies on this flag to let draws
    // through.
    g_state.initialised = efbReady();
    if (!g_state.initialised) OSPanic("gx", __LINE__, "GXInit: no memory for the frame buffer\n");
    clearEfb();
    return &s_fifo;
}

GXFifoObj* GXGetCPUFifo(void) { return g_state.initialised ? &s_fifo : nullptr; }
void* GXGetFifoBase(const GXFifoObj* fifo) { return fifo ? fifo->base : nullptr; }
u32 GXGetFifoSize(const GXFifoObj* fifo) { return fifo ? fifo->size : 0; }
// This group of calls has no effect here; they can be issued at any point without changing state.
void GXAbortFrame(void) {}
void GXDrawDone(void) {}
void GXFlush(void) {}
void GXPixModeSync(void) {}
void GXSetMisc(GXMiscToken, u32) {}

// --- vertices

void GXSetVtxDesc(GXAttr attr, GXAttrType type) {
    // The unsigned casts make one comparison reject negative values as well as those that are too
    // large.
    if ((unsigned)attr < GX_VA_MAX_ATTR && (unsigned)type <= GX_INDEX16) g_state.vtxDesc[attr] = (u8)type;
}

void GXClearVtxDesc(void) { memset(g_state.vtxDesc, 0, sizeof g_state.vtxDesc); }

void GXSetVtxAttrFmt(GXVtxFmt vtxfmt, GXAttr attr, GXCompCnt cnt, GXCompType type, u8 frac) {
    if ((unsigned)vtxfmt >= GX_MAX_VTXFMT || (unsigned)attr >= GX_VA_MAX_ATTR) return;
    g_state.vtxFmt[vtxfmt][attr] = VtxAttrFmt{(u8)cnt, (u8)type, frac};
}

// Keeps the pointer, not the data, so the array has to stay valid for as long as draws use it.
void GXSetArray(GXAttr attr, const void* base, u8 stride) {
    if ((unsigned)attr >= GX_VA_MAX_ATTR) return;
    g_state.arrayBase[attr] = (const u8*)base;
    g_state.arrayStride[attr] = stride;
}

void GXInvalidateVtxCache(void) {}

// Width is in sixths of a pixel and is read by drawLine when the line is drawn.
void GXSetLineWidth(u8 width, GXTexOffset) { g_state.lineWidth = width; }

// --- transforms

void GXSetProjection(const Mtx44 m, GXProjectionType type) {
    State& s = g_state;
    // Any type other than GX_PERSPECTIVE is stored as orthographic, so later code has two cases to
    // handle.
    s.projType = type == GX_PERSPECTIVE ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC;
    s.proj[0] = m[0][0];
    // Keeps just the six entries that vary. The x and y offsets sit in column 2 for perspective,
    // where they scale with z, and in column 3 for orthographic, where they are constant.
    s.proj[1] = s.projType == GX_PERSPECTIVE ? m[0][2] : m[0][3];
    s.proj[2] = m[1][1];
    s.proj[3] = s.projType == GX_PERSPECTIVE ? m[1][2] : m[1][3];
    s.proj[4] = m[2][2];
    s.proj[5] = m[2][3];
}

// The first float is the projection type and the other six are the packed terms, the same layout
// GXGetProjectionv writes, so a saved projection can be restored.
void GXSetProjectionv(const f32 p[7]) {
    g_state.projType = p[0] == 0.0f ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC;
    memcpy(g_state.proj, p + 1, sizeof g_state.proj);
}

void GXGetProjectionv(f32 p[7]) {
    p[0] = (f32)g_state.projType;
    memcpy(p + 1, g_state.proj, sizeof g_state.proj);
}

// Matrix ids go in steps of three, so id 3 is slot 1; ids that are not a multiple of three or are
// too large are ignored.
void GXLoadPosMtxImm(const Mtx m, u32 id) {
    int slot = posMtxSlot(id);
    if (slot >= 0) memcpy(g_state.posMtx[slot], m, sizeof(Mtx));
}

void GXSetCurrentMtx(u32 id) {
    int slot = posMtxSlot(id);
    // Stores the slot, not the id, so it can index posMtx directly.
    if (slot >= 0) g_state.currentMtx = (u32)slot;
}

void MTXIdentity(Mtx m) { setIdentity(m); }

// Maps l..r and b..t to -1..1, and z from -n to -f to the range -1..0. With l = 0 and r = 640, x =
// 0 gives -1 and x = 640 gives 1. Opposite bounds must differ, since each pair is a divisor.
void MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
    memset(m, 0, sizeof(Mtx44));
    f32 w = r - l, h = t - b, d = f - n;
    m[0][0] = 2.0f / w;
    m[0][3] = -(r + l) / w;
    m[1][1] = 2.0f / h;
    m[1][3] = -(t + b) / h;
    m[2][2] = -1.0f / d;
    m[2][3] = -f / d;
    m[3][3] = 1.0f;
}

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz) {
    const f32 vp[6] = {left, top, width, height, nearz, farz};
    memcpy(g_state.viewport, vp, sizeof vp);
    // A plain viewport cancels any jitter left by an earlier field.
    g_state.jitterY = 0.0f;
}

// The lower field's lines sit half a line below the upper field's.
void GXSetViewportJitter(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz, u32 field) {
    // Must run before the assignment below, because GXSetViewport resets jitterY to zero.
    GXSetViewport(left, top, width, height, nearz, farz);
    g_state.jitterY = field == 0 ? -0.5f : 0.0f;
}

// Reports the top with the jitter added. Passing the result to GXSetViewportv keeps the same
// effective position: top 0 with jitter -0.5 comes back as top -0.5 with no jitter.
void GXGetViewportv(f32 vp[6]) {
    memcpy(vp, g_state.viewport, sizeof g_state.viewport);
    vp[1] += g_state.jitterY;
}

void GXSetViewportv(const f32 vp[6]) { GXSetViewport(vp[0], vp[1], vp[2], vp[3], vp[4], vp[5]); }

// Values are stored unchecked; prepareDraw limits them to the frame buffer, so GXGetScissor
// returns exactly what was set.
void GXSetScissor(u32 left, u32 top, u32 width, u32 height) {
    g_state.scissor[0] = left;
    g_state.scissor[1] = top;
    g_state.scissor[2] = width;
    g_state.scissor[3] = height;
}

void GXGetScissor(u32* left, u32* top, u32* width, u32* height) {
    if (left) *left = g_state.scissor[0];
    if (top) *top = g_state.scissor[1];
    if (width) *width = g_state.scissor[2];
    if (height) *height = g_state.scissor[3];
}

void GXSetCullMode(GXCullMode mode) {
    if ((unsigned)mode <= GX_CULL_ALL) g_state.cullMode = (u8)mode;
}

void GXGetCullMode(GXCullMode* mode) {
    if (mode) *mode = (GXCullMode)g_state.cullMode;
}

// --- texture coordinates and channels

void GXSetTexCoordGen(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx) {
    if ((unsigned)dst >= GX_MAX_TEXCOORD) return;
    // Any generator is accepted here. One that prepareDraw cannot handle is refused at draw time,
    // and only if a stage reads that coordinate.
    g_state.texGen[dst] = TexGen{(u8)func, (u8)src, mtx};
}

void GXSetNumTexGens(u8 n) { g_state.numTexGens = n > (u8)GX_MAX_TEXCOORD ? (u8)GX_MAX_TEXCOORD : n; }

void GXSetNumChans(u8 n) { g_state.numChans = n > 2 ? 2 : n; }

void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc ambSrc, GXColorSrc matSrc, u32, GXDiffuseFn,
                   GXAttnFn) {
    // Light mask, diffuse and attenuation arguments are ignored; just the enable flag and the two
    // colour sources are kept.
    ChanCtrl c{enable != 0, (u8)ambSrc, (u8)matSrc};
    // Slots 0 and 1 hold the colour halves of the two channels and slots 2 and 3 their alpha
    // halves, so the combined ids write two slots.
    switch (chan) {
    case GX_COLOR0: g_state.chan[0] = c; break;
    case GX_COLOR1: g_state.chan[1] = c; break;
    case GX_ALPHA0: g_state.chan[2] = c; break;
    case GX_ALPHA1: g_state.chan[3] = c; break;
    case GX_COLOR0A0: g_state.chan[0] = g_state.chan[2] = c; break;
    case GX_COLOR1A1: g_state.chan[1] = g_state.chan[3] = c; break;
    default: break;
    }
}

// The colour ids keep the register's alpha and the alpha ids keep its colour, so the halves can be
// set by separate calls in either order.
static void setChanColor(GXColor* regs, GXChannelID chan, GXColor c) {
    switch (chan) {
    case GX_COLOR0: regs[0] = GXColor{c.r, c.g, c.b, regs[0].a}; break;
    case GX_COLOR1: regs[1] = GXColor{c.r, c.g, c.b, regs[1].a}; break;
    case GX_ALPHA0: regs[0].a = c.a; break;
    case GX_ALPHA1: regs[1].a = c.a; break;
    case GX_COLOR0A0: regs[0] = c; break;
    case GX_COLOR1A1: regs[1] = c; break;
    default: break;
    }
}

void GXSetChanMatColor(GXChannelID chan, GXColor c) { setChanColor(g_state.matColor, chan, c); }
void GXSetChanAmbColor(GXChannelID chan, GXColor c) { setChanColor(g_state.ambColor, chan, c); }

// --- textures: the objects (decoding and the cache are in texture.cpp)

void GXInitTlutObj(GXTlutObj* obj, void* lut, GXTlutFmt format, u16 nEntries) {
    if (!obj) return;
    obj->lut = lut;
    obj->format = (u32)format;
    obj->numEntries = nEntries;
    obj->pad = 0;
    // The table has two bytes per entry, so 256 entries cover 512 bytes. Called because the memory
    // at lut may hold new colours since it was last used.
    if (lut) textureForget(lut, (size_t)nEntries * 2);
}

void GXLoadTlut(const GXTlutObj* obj, u32 tlutName) {
    if (!obj || tlutName >= (u32)kNumTlut) return;
    // Copies the object, so later changes to the caller's copy need another load. The entries
    // themselves are still reached through its lut pointer.
    g_state.tlut[tlutName] = *obj;
    g_state.tlutLoaded[tlutName] = true;
}

void GXLoadTexObj(const GXTexObj* obj, GXTexMapID id) {
    if (!obj || (unsigned)id >= GX_MAX_TEXMAP) return;
    // Stored by value too: a map keeps the old settings until the object is loaded again.
    g_state.texMap[id] = *obj;
    g_state.texMapLoaded[id] = true;
}

void GXInvalidateTexAll(void) {}

// --- combiner

void GXSetNumTevStages(u8 n) { g_state.numTevStages = n < 1 ? 1 : (n > (u8)GX_MAX_TEVSTAGE ? (u8)GX_MAX_TEVSTAGE : n); }

// For stages after the first, the preset's raster inputs are redirected to the previous result, so
// modulate on stage 1 multiplies its texture with what stage 0 produced.
void GXSetTevOp(GXTevStageID stage, GXTevMode mode) {
    if (!validStage(stage)) return;
    TevStage& st = g_state.tev[stage];
    setTevOp(st, mode);
    // Stages after the first take the previous stage's result where the first takes the
    // rasterised colour.
    if (stage != GX_TEVSTAGE0) {
        for (u8& in : st.colorIn)
            if (in == GX_CC_RASC) in = GX_CC_CPREV;
        for (u8& in : st.alphaIn)
            if (in == GX_CA_RASA) in = GX_CA_APREV;
        if (mode == GX_DECAL) st.colorIn[0] = GX_CC_CPREV;
    }
}

// Nothing is checked against the loaded maps or coordinates here, so the order of loading a
// texture and setting the stage order does not matter; prepareDraw checks both.
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color) {
    if (!validStage(stage)) return;
    TevStage& st = g_state.tev[stage];
    st.texCoord = (u8)coord;
    st.texMap = (u8)map;
    st.channel = (u8)color;
}

// The four inputs are stored in the order a, b, c, d that classify and isYuv compare against.
void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d) {
    if (!validStage(stage)) return;
    u8* in = g_state.tev[stage].colorIn;
    in[0] = (u8)a, in[1] = (u8)b, in[2] = (u8)c, in[3] = (u8)d;
}

void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d) {
    if (!validStage(stage)) return;
    u8* in = g_state.tev[stage].alphaIn;
    in[0] = (u8)a, in[1] = (u8)b, in[2] = (u8)c, in[3] = (u8)d;
}

void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out) {
    if (!validStage(stage)) return;
    TevStage& st = g_state.tev[stage];
    st.colorOp = (u8)op, st.colorBias = (u8)bias, st.colorScale = (u8)scale;
    // The mask keeps the output within the four combiner registers.
    st.colorClamp = clamp ? 1 : 0, st.colorOut = (u8)(out & 3);
}

void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out) {
    if (!validStage(stage)) return;
    TevStage& st = g_state.tev[stage];
    st.alphaOp = (u8)op, st.alphaBias = (u8)bias, st.alphaScale = (u8)scale;
    st.alphaClamp = clamp ? 1 : 0, st.alphaOut = (u8)(out & 3);
}

void GXSetTevColor(GXTevRegID reg, GXColor c) {
    // Byte values 0 to 255 lie within the signed 10-bit range, so the clamp below leaves them
    // unchanged.
    GXSetTevColorS10(reg, GXColorS10{c.r, c.g, c.b, c.a});
}

// Registers hold signed 10-bit values, -1024 to 1023. Out-of-range input is limited rather than
// wrapped: 2000 becomes 1023.
void GXSetTevColorS10(GXTevRegID reg, GXColorS10 c) {
    auto clamp10 = [](s16 v) { return (s16)(v < -1024 ? -1024 : (v > 1023 ? 1023 : v)); };
    g_state.tevReg[reg & 3] = GXColorS10{clamp10(c.r), clamp10(c.g), clamp10(c.b), clamp10(c.a)};
}

void GXSetTevKColor(GXTevKColorID id, GXColor c) { g_state.kColor[id & 3] = c; }

void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel) {
    // Only the selector is stored. konstFor looks up the colour at draw time, so constants set
    // after this call still take effect.
    if (validStage(stage)) g_state.tev[stage].kcsel = (u8)sel;
}

void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel) {
    if (validStage(stage)) g_state.tev[stage].kasel = (u8)sel;
}

void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasSel, GXTevSwapSel texSel) {
    if (!validStage(stage)) return;
    g_state.tev[stage].rasSwap = (u8)(rasSel & 3);
    g_state.tev[stage].texSwap = (u8)(texSel & 3);
}

// Entry i names the source channel for output i, so {0, 1, 2, 3} is the identity that classify
// looks for.
void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan r, GXTevColorChan g, GXTevColorChan b,
                           GXTevColorChan a) {
    u8* t = g_state.swapTable[table & 3];
    t[0] = (u8)(r & 3), t[1] = (u8)(g & 3), t[2] = (u8)(b & 3), t[3] = (u8)(a & 3);
}

void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1) {
    State& s = g_state;
    s.alphaComp0 = (u8)(comp0 & 7), s.alphaRef0 = ref0, s.alphaOp = (u8)(op & 3);
    s.alphaComp1 = (u8)(comp1 & 7), s.alphaRef1 = ref1;
}

// --- pixels

void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op) {
    State& s = g_state;
    s.blendMode = (u8)(type & 3), s.blendSrc = (u8)(src & 7), s.blendDst = (u8)(dst & 7), s.logicOp = (u8)(op & 15);
}

void GXSetZMode(BOOL compareEnable, GXCompare func, BOOL updateEnable) {
    // Switching the compare off also disables depth writes when a draw is prepared, even with
    // updateEnable set.
    g_state.zCompare = compareEnable != FALSE;
    g_state.zFunc = (u8)(func & 7);
    g_state.zUpdate = updateEnable != FALSE;
}

void GXSetColorUpdate(BOOL on) { g_state.colorUpdate = on != FALSE; }
void GXSetAlphaUpdate(BOOL on) { g_state.alphaUpdate = on != FALSE; }

void GXSetPixelFmt(GXPixelFmt pixelFmt, GXZFmt16) {
    // Every format except GX_PF_RGBA6_Z24 is treated as RGB8, which has no stored alpha: draws
    // then write it as 0xFF.
    g_state.pixelFmt = pixelFmt == GX_PF_RGBA6_Z24 ? GX_PF_RGBA6_Z24 : GX_PF_RGB8_Z24;
}

// --- copy settings (the copies are in copy.cpp)

f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight) {
    // A zero source height returns 1 instead of dividing by zero.
    return efbHeight ? (f32)xfbHeight / (f32)efbHeight : 1.0f;
}

// Stores nothing; it returns the number of output lines, rounded to nearest, for the current
// source height. GXSetDispCopySrc must therefore come first: 480 lines at 1.1 give 528.
u32 GXSetDispCopyYScale(f32 vscale) { return (u32)((f32)g_state.dispSrc[3] * vscale + 0.5f); }

void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height) {
    u16* s = g_state.dispSrc;
    s[0] = left, s[1] = top, s[2] = width, s[3] = height;
}

void GXSetDispCopyDst(u16 width, u16 height) {
    g_state.dispDst[0] = width;
    g_state.dispDst[1] = height;
}

// The copy filter and gamma settings are accepted and ignored.
void GXSetCopyFilter(BOOL, const u8[12][2], BOOL, const u8[7]) {}
void GXSetDispCopyGamma(f32) {}

void GXSetCopyClear(GXColor clearColor, u32 clearZ) {
    g_state.clearColor = clearColor;
    // The depth is cut to the 24 bits that the depth buffer formats hold.
    g_state.clearZ = clearZ & GX_MAX_Z24;
}

void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height) {
    u16* s = g_state.texCopySrc;
    s[0] = left, s[1] = top, s[2] = width, s[3] = height;
}

// The last argument is ignored; just the size and format are kept for the copy.
void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt format, GXBool) {
    g_state.texCopyDst[0] = width;
    g_state.texCopyDst[1] = height;
    g_state.texCopyFmt = (u8)format;
}

} // extern "C"
