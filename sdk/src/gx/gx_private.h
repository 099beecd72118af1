// The software GX's own interfaces between its stages. state.cpp keeps the one state record
// that the GXSet* calls write; the drawing stages read it only while a draw is prepared
// (setup.cpp) and then work from the DrawConfig that preparation fills.
#pragma once
#include <stdint.h>

#include "sdk/gx.h"

namespace sdkgx {

constexpr int kEfbWidth = GX_MAX_EFB_WIDTH;
constexpr int kEfbHeight = GX_MAX_EFB_HEIGHT;
constexpr int kMaxStages = 4;        // combiner stages drawn (more are refused)
constexpr int kMaxTexSize = 1024;    // texels a side
constexpr int kNumPosMtx = 10;
constexpr int kNumTlut = 16;

// ---------------------------------------------------------------------------------------------
// State (state.cpp)

struct VtxAttrFmt {
    u8 cnt, type, frac;
};

struct TevStage {
    u8 colorIn[4], alphaIn[4];
    u8 colorOp, colorBias, colorScale, colorClamp, colorOut;
    u8 alphaOp, alphaBias, alphaScale, alphaClamp, alphaOut;
    u8 texCoord, texMap, channel;
    u8 kcsel, kasel;
    u8 rasSwap, texSwap;
};

struct ChanCtrl {
    bool enable;
    u8 ambSrc, matSrc;
};

struct TexGen {
    u8 func, src;
    u32 mtx;
};

struct State {
    bool initialised;
    // vertices
    u8 vtxDesc[GX_VA_MAX_ATTR];
    VtxAttrFmt vtxFmt[GX_MAX_VTXFMT][GX_VA_MAX_ATTR];
    const u8* arrayBase[GX_VA_MAX_ATTR];
    u8 arrayStride[GX_VA_MAX_ATTR];
    u8 lineWidth;  // sixths of a pixel
    // transforms
    f32 posMtx[kNumPosMtx][3][4];
    u32 currentMtx;  // slot index 0..9
    u8 projType;
    f32 proj[6];
    f32 viewport[6];    // left, top, width, height, nearz, farz, as given
    f32 jitterY;        // added to top by GXSetViewportJitter
    u32 scissor[4];     // left, top, width, height
    u8 cullMode;
    // texture coordinates and colour channels
    u8 numTexGens;
    TexGen texGen[GX_MAX_TEXCOORD];
    u8 numChans;
    ChanCtrl chan[4];  // COLOR0, COLOR1, ALPHA0, ALPHA1
    GXColor matColor[2], ambColor[2];
    // textures
    GXTexObj texMap[GX_MAX_TEXMAP];
    bool texMapLoaded[GX_MAX_TEXMAP];
    GXTlutObj tlut[kNumTlut];
    bool tlutLoaded[kNumTlut];
    // combiner
    u8 numTevStages;
    TevStage tev[GX_MAX_TEVSTAGE];
    GXColorS10 tevReg[4];  // PREV, REG0, REG1, REG2
    GXColor kColor[4];
    u8 swapTable[4][4];
    u8 alphaComp0, alphaRef0, alphaOp, alphaComp1, alphaRef1;
    // pixels
    u8 blendMode, blendSrc, blendDst, logicOp;
    bool zCompare, zUpdate;
    u8 zFunc;
    bool colorUpdate, alphaUpdate;
    u8 pixelFmt;
    // copies
    GXColor clearColor;
    u32 clearZ;
    u16 dispSrc[4];
    u16 dispDst[2];
    u16 texCopySrc[4];
    u16 texCopyDst[2];
    u8 texCopyFmt;
};

extern State g_state;

// Reports a refused operation once per distinct message.
void refuse(const char* what);

// ---------------------------------------------------------------------------------------------
// Vertices after transform (vertex.cpp, transform.cpp)

struct Vertex {
    f32 x, y, z, w;      // clip space
    f32 col[2][4];       // rasterised colour channels 0 and 1, 0..255
    f32 tex[GX_MAX_TEXCOORD][2];  // generated texture coordinates
};

// Screen position of a clip-space vertex: pixels, and depth 0..2^24-1 (not clamped).
struct ScreenPos {
    f32 x, y, z, invW;
};

struct Transform {
    f32 mtx[3][4];
    u8 projType;
    f32 proj[6];
    f32 vpScaleX, vpOffsetX, vpScaleY, vpOffsetY, vpScaleZ, vpOffsetZ;
};
void loadTransform(Transform& t);
void transformPosition(const Transform& t, const f32 pos[3], Vertex& out);
ScreenPos toScreen(const Transform& t, const Vertex& v);

// ---------------------------------------------------------------------------------------------
// Textures (texture.cpp)

// A decoded texture: linear RGBA8 words (bytes R, G, B, A in memory order), rows of width.
struct TexImage {
    const u32* texels;
    int width, height;
    int log2w, log2h;  // -1 for a size that is not a power of two
    // Made when first asked for (textureAlphaSums): (width + 1) x (height + 1) counts, the
    // one at (x, y) of the texels above and left of it whose alpha is not 0, modulo 65536, so
    // that four look-ups tell whether a box of fewer texels is all transparent.
    const u16* alphaSums;
};
// The decoded image of a loaded texture map, or null (with a report) when it cannot be drawn.
const TexImage* textureFor(const GXTexObj& obj);
// The image's alpha sums (see TexImage::alphaSums), made on the first call; img is one
// textureFor gave and has not forgotten.
const u16* textureAlphaSums(const TexImage& img);
// Forgets decoded images whose source overlaps [addr, addr + size).
void textureForget(const void* addr, size_t size);
void textureReset();
// Starts a draw's texture look-ups: images looked up until the next call are not evicted.
void textureBeginDraw();
size_t textureSourceSize(u32 format, int width, int height);
// Writes w x h pixels of RGBA bytes (rows stride bytes apart) as GX_TF_RGBA8 tiles; opaque
// makes every alpha 255.
void encodeRgba8Tiles(const u8* rgba, size_t stride, int w, int h, bool opaque, u8* out);

// ---------------------------------------------------------------------------------------------
// The frame (efb.cpp)

struct Rect {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// A plane of 32-bit pixels, kEfbWidth wide, with what is known of its content: outside
// `dirty` every pixel equals `base`.
struct Plane {
    u32* pixels;
    u32 base;
    Rect dirty;
};

struct Efb {
    Plane color;  // RGBA bytes in memory order
    Plane depth;  // 24-bit depth in the low bits
};
extern Efb g_efb;
// Pixels the general combiner has drawn (see gxGeneralPixelCount).
extern long g_generalPixels;

bool efbReady();
void efbAllocate();
void markDirty(Plane& p, const Rect& r);
// Sets every pixel of the plane to value, writing only what may differ.
void fillPlane(Plane& p, u32 value);
void clearEfb();
// Sets a rectangle of a plane to value.
void fillRect(Plane& p, const Rect& r, u32 value);
// The colour the EFB stores for a pixel written with colour c (alpha kept or made 255).
u32 efbStoredColor(GXColor c);

// ---------------------------------------------------------------------------------------------
// Drawing (setup.cpp, raster.cpp, combine.cpp)

enum class Combiner : u8 { General, PassColor, Modulate, Replace, Yuv };
enum class Blend : u8 { Replace, Alpha, General };

struct Sampler {
    const TexImage* image;
    bool linear;
    bool repeatS, repeatT;
};

struct DrawConfig;

// One span: pixels x0 .. x1-1 of row y, with attribute values at the centre of pixel x0 and
// their steps per pixel. Colours are 8.16 fixed point, texture coordinates 16.16 texels of
// their sampler's image, depth 24.7 fixed point.
struct Span {
    int y, x0, x1;
    s32 c[2][4], dc[2][4];
    s32 s[kMaxStages][2], ds[kMaxStages][2];
    s32 z, dz;
};

using SpanFn = void (*)(const DrawConfig& cfg, const Span& span);

struct DrawConfig {
    // what the span functions need
    Combiner combiner;
    Blend blend;
    bool depthTest, depthWrite;
    u8 zFunc;
    u32 writeMask;  // colour bits written
    u32 orMask;     // bits forced on (alpha of a frame without alpha)
    int numSamplers;
    Sampler sampler[kMaxStages];
    // the combiner as set (the general path interprets it)
    int numStages;
    TevStage tev[kMaxStages];
    s16 reg[4][4];
    u8 konst[kMaxStages][4];  // the constant input of each stage, selection applied
    u8 swap[4][4];
    int stageSampler[kMaxStages];  // sampler of each stage, or -1
    int stageChannel[kMaxStages];  // rasterised colour channel of each stage, or -1 (zero)
    u8 alphaComp0, alphaRef0, alphaOp, alphaComp1, alphaRef1;
    u8 blendMode, blendSrc, blendDst, logicOp;
    // what set-up needs
    bool useColor[2];      // rasterised colour channels interpolated
    int samplerCoord[kMaxStages];
    bool perspective;
    Rect scissor;
    SpanFn span;
};

// Fills cfg from the state for a draw; false (with a report) when the draw must be refused.
bool prepareDraw(DrawConfig& cfg);

// Primitive entry points of set-up, in screen order as sent.
void drawTriangle(const DrawConfig& cfg, const Transform& t, const Vertex& a, const Vertex& b, const Vertex& c);
void drawQuad(const DrawConfig& cfg, const Transform& t, const Vertex* v);  // v[0..3] in outline order
void drawLine(const DrawConfig& cfg, const Transform& t, const Vertex& a, const Vertex& b);

// Clipping (clip.cpp): the polygon of a triangle inside the near plane and the guard band,
// 0 or 3..kMaxClipVerts vertices.
constexpr int kMaxClipVerts = 9;
int clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Vertex out[kMaxClipVerts]);

// Rasterisation (raster.cpp). A primitive's attributes as planes over the screen: value =
// a x + b y + c at pixel coordinates (pixel centres at +0.5). With `perspective` the colour
// and texture planes hold value / w and `invW` holds 1 / w; depth is always affine.
enum AttrIndex {
    kAttrColor = 0,                          // channel ch, component k: kAttrColor + 4 ch + k
    kAttrTex = 8,                            // sampler i, s or t: kAttrTex + 2 i + (0 or 1)
    kAttrZ = kAttrTex + 2 * kMaxStages,
    kNumAttrs
};
struct AttrPlane {
    double a, b, c;
};
struct PrimSetup {
    AttrPlane attr[kNumAttrs];
    AttrPlane invW;
    bool perspective;
    Rect box;  // pixels that may be covered, cut by the scissor
};
// A triangle in 28.4 fixed point, clockwise on the screen.
struct Edges {
    s64 a[3], b[3], c[3];  // edge k: a x + b y + c >= bias[k] at pixel centres (28.4 units)
    s64 bias[3];
};
void rasterTriangle(const DrawConfig& cfg, const PrimSetup& p, const Edges& e);
// Every pixel of p.box.
void rasterRect(const DrawConfig& cfg, const PrimSetup& p);
// A rectangle whose texture of sampler 0 maps 1:1 onto the pixels: texel (x + dx, y + dy)
// shows at pixel (x, y).
struct BlitSetup {
    Rect box;
    int dx, dy;
    u8 color[4];  // the constant rasterised colour
};

// Span functions (combine.cpp)
SpanFn pickSpan(const DrawConfig& cfg);
void spanGeneral(const DrawConfig& cfg, const Span& span);
// Blit rows of a 1:1 textured rectangle: the fast path for sprites; false when cfg does not
// allow it (the caller then draws the rectangle span by span).
bool blitRect(const DrawConfig& cfg, const BlitSetup& b);

// The reference switch: every span through spanGeneral, no blit (tests compare the two).
extern bool g_referenceOnly;
// The vector path of the row kernels: 0 none, 1 SSE2, 2 AVX2; -1 until first chosen.
extern int g_vectorLevel;
int vectorLevel();

}  // namespace sdkgx
