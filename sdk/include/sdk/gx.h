// Graphics: a software rasteriser behind the console's graphics interface.
//
// Every GXSet* call stores state; drawing happens between GXBegin and GXEnd, into an embedded
// frame buffer (EFB) of 8-bit RGBA colour and 24-bit depth; GXCopyDisp copies that picture to
// a display buffer for VI to present. What is drawn:
//   - vertices direct or indexed (8- or 16-bit indices into GXSetArray arrays); positions XY or
//     XYZ as f32, s16 or u16 (with fraction bits), normals fetched and ignored, colours RGBA8,
//     RGBX8, RGB8 or RGB565, texture coordinates ST as f32, s16 or u16;
//   - triangles, triangle strips and fans, quads, lines and line strips;
//   - position matrix and projection (perspective or orthographic), clipped at the near plane;
//   - textures RGBA8, RGB565, I8 and C8 (with an RGB5A3, RGB565 or IA8 palette), nearest or
//     bilinear, clamp or repeat (repeat needs a power-of-two size);
//   - up to four combiner (TEV) stages; blending; 24-bit depth; scissor; colour update.
//
// Conventions (the console's, kept so that code written for it draws the same):
//   - Vertex arrays hold host-order values (the program writes them as plain floats); texture
//     images and palettes keep the console's layout: 4x4 or 8x4 tiles with big-endian words.
//   - Matrices: Mtx is 3 rows by 4 columns and Mtx44 4 by 4, both acting on column vectors
//     (v' = M v). The eye looks down -z. A perspective projection reads elements [0][0],
//     [0][2], [1][1], [1][2], [2][2] and [2][3] and takes w = -z; an orthographic one reads
//     [0][0], [0][3], [1][1], [1][3], [2][2] and [2][3] and takes w = 1. Clip-space z runs
//     from -w (near) to 0 (far); the viewport maps it onto nearz..farz of the 24-bit range.
//   - Screen y grows downwards; pixel (x, y) has its centre at (x + 0.5, y + 0.5); a pixel is
//     drawn when its centre is inside a triangle or on a top or left edge.
//
// Drawing that cannot be done — before GXInit, with a vertex format or texture this library
// does not handle, with a vertex count that does not match GXBegin — is refused: nothing is
// drawn, a line is reported once per cause, and the program goes on.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef u8 GXBool;
#define GX_TRUE 1
#define GX_FALSE 0
#define GX_ENABLE 1
#define GX_DISABLE 0

// ---------------------------------------------------------------------------------------------
// Render modes and the frame

typedef struct GXRenderModeObj {
    u32 viTVmode;
    u16 fbWidth;
    u16 efbHeight;
    u16 xfbHeight;
    u16 viXOrigin;
    u16 viYOrigin;
    u16 viWidth;
    u16 viHeight;
    u32 xFBmode;
    u8 field_rendering;
    u8 aa;
    u8 sample_pattern[12][2];
    u8 vfilter[7];
} GXRenderModeObj;

// The host's render modes: every one has a 640x480 embedded frame buffer.
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXPal528IntDf;

// Trims hor pixels from each side and ver lines in all (half at the top, half at the bottom)
// from the displayed area. The embedded and external frame-buffer sizes stay as they are: the
// host presents the embedded picture whole, so overscan only moves the display window.
void GXAdjustForOverscan(const GXRenderModeObj* rmin, GXRenderModeObj* rmout, u16 hor, u16 ver);

typedef struct GXColor {
    u8 r, g, b, a;
} GXColor;

// A colour of signed 10-bit channels (-1024..1023), for the combiner's colour registers.
typedef struct GXColorS10 {
    s16 r, g, b, a;
} GXColorS10;

typedef struct GXFifoObj GXFifoObj;

// The largest frame the EFB holds.
#define GX_MAX_EFB_WIDTH 640
#define GX_MAX_EFB_HEIGHT 528

typedef enum { GX_PF_RGB8_Z24 = 0, GX_PF_RGBA6_Z24 = 1, GX_PF_RGB565_Z16 = 2 } GXPixelFmt;
typedef enum { GX_ZC_LINEAR = 0, GX_ZC_NEAR = 1, GX_ZC_MID = 2, GX_ZC_FAR = 3 } GXZFmt16;
typedef enum {
    GX_NEVER = 0, GX_LESS, GX_EQUAL, GX_LEQUAL, GX_GREATER, GX_NEQUAL, GX_GEQUAL, GX_ALWAYS
} GXCompare;

#define GX_MAX_Z24 0x00FFFFFFu

// Starts (or restarts) the library: every state to its default, the EFB cleared to black and
// the far depth. Answers the FIFO object describing the command buffer given (unused here).
GXFifoObj* GXInit(void* base, u32 size);
GXFifoObj* GXGetCPUFifo(void);
void* GXGetFifoBase(const GXFifoObj* fifo);
u32 GXGetFifoSize(const GXFifoObj* fifo);
void GXAbortFrame(void);
// Drawing is finished when each call returns; these only mark the points where the console
// would wait.
void GXDrawDone(void);
void GXFlush(void);
void GXPixModeSync(void);

typedef enum { GX_MT_NULL = 0, GX_MT_XF_FLUSH = 1, GX_MT_DL_SAVE_CONTEXT = 2 } GXMiscToken;
// Hardware tuning (the transform unit's flush size and the like): accepted and ignored.
void GXSetMisc(GXMiscToken token, u32 val);

// ---------------------------------------------------------------------------------------------
// Vertices

typedef enum {
    GX_POINTS = 0xB8,
    GX_LINES = 0xA8,
    GX_LINESTRIP = 0xB0,
    GX_TRIANGLES = 0x90,
    GX_TRIANGLESTRIP = 0x98,
    GX_TRIANGLEFAN = 0xA0,
    GX_QUADS = 0x80
} GXPrimitive;

typedef enum {
    GX_VTXFMT0 = 0, GX_VTXFMT1, GX_VTXFMT2, GX_VTXFMT3, GX_VTXFMT4, GX_VTXFMT5, GX_VTXFMT6, GX_VTXFMT7,
    GX_MAX_VTXFMT
} GXVtxFmt;

// Vertex attributes, in the order a vertex's values are sent.
typedef enum {
    GX_VA_POS = 0,
    GX_VA_NRM,
    GX_VA_CLR0,
    GX_VA_CLR1,
    GX_VA_TEX0,
    GX_VA_TEX1,
    GX_VA_TEX2,
    GX_VA_TEX3,
    GX_VA_TEX4,
    GX_VA_TEX5,
    GX_VA_TEX6,
    GX_VA_TEX7,
    GX_VA_MAX_ATTR,
    GX_VA_NULL = 0xFF
} GXAttr;

typedef enum { GX_NONE = 0, GX_DIRECT, GX_INDEX8, GX_INDEX16 } GXAttrType;

// Component counts: the value depends on the attribute.
typedef enum {
    GX_POS_XY = 0,
    GX_POS_XYZ = 1,
    GX_NRM_XYZ = 0,
    GX_CLR_RGB = 0,
    GX_CLR_RGBA = 1,
    GX_TEX_S = 0,
    GX_TEX_ST = 1
} GXCompCnt;

// Component types: the first five for positions, normals and texture coordinates, the rest
// for colours.
typedef enum {
    GX_U8 = 0,
    GX_S8 = 1,
    GX_U16 = 2,
    GX_S16 = 3,
    GX_F32 = 4,
    GX_RGB565 = 0,
    GX_RGB8 = 1,
    GX_RGBX8 = 2,
    GX_RGBA4 = 3,
    GX_RGBA6 = 4,
    GX_RGBA8 = 5
} GXCompType;

// Which attributes a vertex carries and how (none, direct values, or indices into arrays).
// A position is required. GXClearVtxDesc removes every attribute.
void GXSetVtxDesc(GXAttr attr, GXAttrType type);
void GXClearVtxDesc(void);
// The form of an attribute in a vertex format: count, type and, for integer positions and
// texture coordinates, the number of fraction bits.
void GXSetVtxAttrFmt(GXVtxFmt vtxfmt, GXAttr attr, GXCompCnt cnt, GXCompType type, u8 frac);
// The array indexed attributes read from: element i is at base + i x stride.
void GXSetArray(GXAttr attr, const void* base, u8 stride);
void GXInvalidateVtxCache(void);

// A primitive of nverts vertices in a vertex format. Between GXBegin and GXEnd each vertex
// sends its attributes in GXAttr order, each with the call that matches its description.
void GXBegin(GXPrimitive type, GXVtxFmt vtxfmt, u16 nverts);
void GXEnd(void);

void GXPosition3f32(f32 x, f32 y, f32 z);
void GXPosition2f32(f32 x, f32 y);
void GXPosition3s16(s16 x, s16 y, s16 z);
void GXPosition2s16(s16 x, s16 y);
void GXPosition3u16(u16 x, u16 y, u16 z);
void GXPosition1x16(u16 index);
void GXPosition1x8(u8 index);
void GXNormal3f32(f32 x, f32 y, f32 z);
void GXNormal1x16(u16 index);
void GXNormal1x8(u8 index);
void GXColor4u8(u8 r, u8 g, u8 b, u8 a);
void GXColor3u8(u8 r, u8 g, u8 b);
// A colour as 0xRRGGBBAA.
void GXColor1u32(u32 rgba);
void GXColor1x16(u16 index);
void GXColor1x8(u8 index);
void GXTexCoord2f32(f32 s, f32 t);
void GXTexCoord2s16(s16 s, s16 t);
void GXTexCoord2u16(u16 s, u16 t);
void GXTexCoord1x16(u16 index);
void GXTexCoord1x8(u8 index);

// Width of lines in sixths of a pixel (6 is one pixel wide).
typedef enum { GX_TO_ZERO = 0, GX_TO_SIXTEENTH, GX_TO_EIGHTH, GX_TO_FOURTH, GX_TO_HALF, GX_TO_ONE } GXTexOffset;
void GXSetLineWidth(u8 width, GXTexOffset texOffsets);

// ---------------------------------------------------------------------------------------------
// Transforms

typedef f32 Mtx[3][4];
typedef f32 Mtx44[4][4];

typedef enum { GX_PERSPECTIVE = 0, GX_ORTHOGRAPHIC = 1 } GXProjectionType;

// Position matrix slots; GX_PNMTX0 is the one drawn with unless GXSetCurrentMtx says otherwise.
#define GX_PNMTX0 0
#define GX_PNMTX1 3
#define GX_PNMTX2 6
#define GX_PNMTX3 9
#define GX_PNMTX4 12
#define GX_PNMTX5 15
#define GX_PNMTX6 18
#define GX_PNMTX7 21
#define GX_PNMTX8 24
#define GX_PNMTX9 27
// The identity texture matrix for GXSetTexCoordGen.
#define GX_IDENTITY 60

void GXSetProjection(const Mtx44 mtx, GXProjectionType type);
// The projection as seven floats: the type (0 perspective, 1 orthographic) and the six
// elements it reads, in the order given at the top of this file.
void GXSetProjectionv(const f32 ptr[7]);
void GXGetProjectionv(f32 ptr[7]);
void GXLoadPosMtxImm(const Mtx mtx, u32 id);
void GXSetCurrentMtx(u32 id);

// Matrix helpers. MTXOrtho: x from l to r, y from b to t onto -1..1 and z from -n to -f onto
// clip z -1 .. 0, as GXSetProjection's orthographic form expects.
void MTXIdentity(Mtx m);
void MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f);

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz);
// The viewport moved half a line for the field shown next (0 lower, 1 upper field).
void GXSetViewportJitter(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz, u32 field);
// The viewport as six floats: left, top, width, height, nearz, farz.
void GXGetViewportv(f32 viewport[6]);
void GXSetViewportv(const f32 viewport[6]);
// Pixels outside the box are never written. The box is cut to the EFB.
void GXSetScissor(u32 left, u32 top, u32 width, u32 height);
void GXGetScissor(u32* left, u32* top, u32* width, u32* height);

// Which facing is culled: front faces are those whose vertices run clockwise on the screen.
typedef enum { GX_CULL_NONE = 0, GX_CULL_FRONT, GX_CULL_BACK, GX_CULL_ALL } GXCullMode;
void GXSetCullMode(GXCullMode mode);
void GXGetCullMode(GXCullMode* mode);

// ---------------------------------------------------------------------------------------------
// Texture coordinates, colour channels

typedef enum {
    GX_TEXCOORD0 = 0, GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD3,
    GX_TEXCOORD4, GX_TEXCOORD5, GX_TEXCOORD6, GX_TEXCOORD7,
    GX_MAX_TEXCOORD,
    GX_TEXCOORD_NULL = 0xFF
} GXTexCoordID;

typedef enum { GX_TG_MTX3x4 = 0, GX_TG_MTX2x4 = 1 } GXTexGenType;
typedef enum {
    GX_TG_POS = 0, GX_TG_NRM,
    GX_TG_TEX0, GX_TG_TEX1, GX_TG_TEX2, GX_TG_TEX3, GX_TG_TEX4, GX_TG_TEX5, GX_TG_TEX6, GX_TG_TEX7
} GXTexGenSrc;

// Texture coordinate dst is taken from the vertex's texture coordinate src through matrix mtx.
// Only GX_IDENTITY is supported as the matrix, and only GX_TG_TEX0..7 as the source; any other
// choice makes draws that use the coordinate refused.
void GXSetTexCoordGen(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx);
void GXSetNumTexGens(u8 nTexGens);

typedef enum {
    GX_COLOR0 = 0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1, GX_COLOR0A0, GX_COLOR1A1, GX_COLOR_ZERO,
    GX_ALPHA_BUMP, GX_ALPHA_BUMPN,
    GX_COLOR_NULL = 0xFF
} GXChannelID;
typedef enum { GX_SRC_REG = 0, GX_SRC_VTX = 1 } GXColorSrc;
typedef enum { GX_DF_NONE = 0, GX_DF_SIGN, GX_DF_CLAMP } GXDiffuseFn;
typedef enum { GX_AF_SPEC = 0, GX_AF_SPOT, GX_AF_NONE } GXAttnFn;
#define GX_LIGHT_NULL 0

// Number of colour channels (0, 1 or 2) passed to the combiner.
void GXSetNumChans(u8 nChans);
// A channel's colour comes from the vertex (GX_SRC_VTX; opaque white when the vertex carries
// no colour) or from the material register. Lights are not computed: with enable set the
// channel is the material colour times the ambient colour, as with every light off.
void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc ambSrc, GXColorSrc matSrc, u32 lightMask,
                   GXDiffuseFn diffFn, GXAttnFn attnFn);
void GXSetChanMatColor(GXChannelID chan, GXColor matColor);
void GXSetChanAmbColor(GXChannelID chan, GXColor ambColor);

// ---------------------------------------------------------------------------------------------
// Textures

typedef enum {
    GX_TF_I4 = 0,
    GX_TF_I8 = 1,
    GX_TF_IA4 = 2,
    GX_TF_IA8 = 3,
    GX_TF_RGB565 = 4,
    GX_TF_RGB5A3 = 5,
    GX_TF_RGBA8 = 6,
    GX_TF_CMPR = 14
} GXTexFmt;
typedef enum { GX_TF_C4 = 8, GX_TF_C8 = 9, GX_TF_C14X2 = 10 } GXCITexFmt;
typedef enum { GX_TL_IA8 = 0, GX_TL_RGB565 = 1, GX_TL_RGB5A3 = 2 } GXTlutFmt;
typedef enum { GX_TLUT0 = 0, GX_TLUT1, GX_TLUT2, GX_TLUT3, GX_TLUT4, GX_TLUT5, GX_TLUT6, GX_TLUT7 } GXTlut;
typedef enum { GX_CLAMP = 0, GX_REPEAT = 1, GX_MIRROR = 2 } GXTexWrapMode;
typedef enum {
    GX_NEAR = 0, GX_LINEAR, GX_NEAR_MIP_NEAR, GX_LIN_MIP_NEAR, GX_NEAR_MIP_LIN, GX_LIN_MIP_LIN
} GXTexFilter;
typedef enum { GX_ANISO_1 = 0, GX_ANISO_2, GX_ANISO_4 } GXAnisotropy;
typedef enum {
    GX_TEXMAP0 = 0, GX_TEXMAP1, GX_TEXMAP2, GX_TEXMAP3, GX_TEXMAP4, GX_TEXMAP5, GX_TEXMAP6, GX_TEXMAP7,
    GX_MAX_TEXMAP,
    GX_TEXMAP_NULL = 0xFF
} GXTexMapID;

// A texture object: where the image lies and how it is sampled. Its fields are the library's
// own; build one with GXInitTexObj or GXInitTexObjCI.
typedef struct GXTexObj {
    const void* image;
    u16 width, height;
    u32 format;  // a GXTexFmt or GXCITexFmt value
    u8 wrapS, wrapT;
    u8 minFilter, magFilter;
    u32 tlut;    // GXTlut slot of a paletted texture
    u8 valid;    // 1 when the size and format can be drawn
    u8 pad[3];
} GXTexObj;

// A palette: 16-bit big-endian entries in memory.
typedef struct GXTlutObj {
    const void* lut;
    u32 format;  // GXTlutFmt
    u16 numEntries;
    u16 pad;
} GXTlutObj;

// Image layouts (big-endian words, tiles left to right then top to bottom, texels inside a
// tile row by row; a partial tile at the right or bottom is stored whole):
//   GX_TF_RGBA8   4x4 tiles of 64 bytes: 16 (A, R) pairs, then 16 (G, B) pairs;
//   GX_TF_RGB565  4x4 tiles of 16-bit words;
//   GX_TF_I8      8x4 tiles of intensity bytes (colour and alpha = intensity);
//   GX_TF_C8      8x4 tiles of palette indices.
// Sizes from 1 to 1024 texels a side. The magnification filter decides how every pixel
// samples: GX_NEAR the nearest texel, GX_LINEAR the bilinear blend of four (mip-maps are not
// used, so minification samples the same way). A texture object with a format, size or wrap mode that cannot be drawn (repeat and
// mirror need power-of-two sizes; mirror is drawn as repeat) is kept but any draw that
// samples it is refused.
void GXInitTexObj(GXTexObj* obj, void* image, u16 width, u16 height, GXTexFmt format, GXTexWrapMode wrapS,
                  GXTexWrapMode wrapT, GXBool mipmap);
void GXInitTexObjCI(GXTexObj* obj, void* image, u16 width, u16 height, GXCITexFmt format, GXTexWrapMode wrapS,
                    GXTexWrapMode wrapT, GXBool mipmap, u32 tlutName);
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter minFilt, GXTexFilter magFilt, f32 minLod, f32 maxLod, f32 lodBias,
                     GXBool biasClamp, GXBool doEdgeLod, GXAnisotropy maxAniso);
void GXLoadTexObj(const GXTexObj* obj, GXTexMapID id);
void GXInitTlutObj(GXTlutObj* obj, void* lut, GXTlutFmt format, u16 nEntries);
void GXLoadTlut(const GXTlutObj* obj, u32 tlutName);
// Textures are read when drawn. A decoded copy of each image is kept until a texture object
// or palette is initialised again over the same memory, or GXCopyTex writes there.
void GXInvalidateTexAll(void);

// ---------------------------------------------------------------------------------------------
// The combiner (TEV): stage n computes
//   colour = clamp((d +/- ((1 - c) a + c b) + bias) x scale)
// for colour and alpha alike, from the inputs chosen below, and writes a register.

typedef enum {
    GX_TEVSTAGE0 = 0, GX_TEVSTAGE1, GX_TEVSTAGE2, GX_TEVSTAGE3, GX_TEVSTAGE4, GX_TEVSTAGE5,
    GX_TEVSTAGE6, GX_TEVSTAGE7, GX_TEVSTAGE8, GX_TEVSTAGE9, GX_TEVSTAGE10, GX_TEVSTAGE11,
    GX_TEVSTAGE12, GX_TEVSTAGE13, GX_TEVSTAGE14, GX_TEVSTAGE15,
    GX_MAX_TEVSTAGE
} GXTevStageID;

// Preset set-ups of one stage: GX_MODULATE (texture x rasterised colour, both channels),
// GX_DECAL, GX_BLEND, GX_REPLACE (texture), GX_PASSCLR (rasterised colour). On every stage but
// the first, the previous stage's result takes the rasterised colour's place.
typedef enum { GX_MODULATE = 0, GX_DECAL, GX_BLEND, GX_REPLACE, GX_PASSCLR } GXTevMode;

typedef enum {
    GX_CC_CPREV = 0, GX_CC_APREV, GX_CC_C0, GX_CC_A0, GX_CC_C1, GX_CC_A1, GX_CC_C2, GX_CC_A2,
    GX_CC_TEXC, GX_CC_TEXA, GX_CC_RASC, GX_CC_RASA, GX_CC_ONE, GX_CC_HALF, GX_CC_KONST, GX_CC_ZERO
} GXTevColorArg;
typedef enum {
    GX_CA_APREV = 0, GX_CA_A0, GX_CA_A1, GX_CA_A2, GX_CA_TEXA, GX_CA_RASA, GX_CA_KONST, GX_CA_ZERO
} GXTevAlphaArg;
typedef enum { GX_TEV_ADD = 0, GX_TEV_SUB = 1 } GXTevOp;
typedef enum { GX_TB_ZERO = 0, GX_TB_ADDHALF, GX_TB_SUBHALF } GXTevBias;
typedef enum { GX_CS_SCALE_1 = 0, GX_CS_SCALE_2, GX_CS_SCALE_4, GX_CS_DIVIDE_2 } GXTevScale;
typedef enum { GX_TEVPREV = 0, GX_TEVREG0, GX_TEVREG1, GX_TEVREG2 } GXTevRegID;
typedef enum { GX_KCOLOR0 = 0, GX_KCOLOR1, GX_KCOLOR2, GX_KCOLOR3 } GXTevKColorID;

// The constant input of a stage: a fixed fraction, a whole constant colour, or one channel of
// one broadcast to all three.
typedef enum {
    GX_TEV_KCSEL_1 = 0x00, GX_TEV_KCSEL_7_8 = 0x01, GX_TEV_KCSEL_3_4 = 0x02, GX_TEV_KCSEL_5_8 = 0x03,
    GX_TEV_KCSEL_1_2 = 0x04, GX_TEV_KCSEL_3_8 = 0x05, GX_TEV_KCSEL_1_4 = 0x06, GX_TEV_KCSEL_1_8 = 0x07,
    GX_TEV_KCSEL_K0 = 0x0C, GX_TEV_KCSEL_K1 = 0x0D, GX_TEV_KCSEL_K2 = 0x0E, GX_TEV_KCSEL_K3 = 0x0F,
    GX_TEV_KCSEL_K0_R = 0x10, GX_TEV_KCSEL_K1_R = 0x11, GX_TEV_KCSEL_K2_R = 0x12, GX_TEV_KCSEL_K3_R = 0x13,
    GX_TEV_KCSEL_K0_G = 0x14, GX_TEV_KCSEL_K1_G = 0x15, GX_TEV_KCSEL_K2_G = 0x16, GX_TEV_KCSEL_K3_G = 0x17,
    GX_TEV_KCSEL_K0_B = 0x18, GX_TEV_KCSEL_K1_B = 0x19, GX_TEV_KCSEL_K2_B = 0x1A, GX_TEV_KCSEL_K3_B = 0x1B,
    GX_TEV_KCSEL_K0_A = 0x1C, GX_TEV_KCSEL_K1_A = 0x1D, GX_TEV_KCSEL_K2_A = 0x1E, GX_TEV_KCSEL_K3_A = 0x1F
} GXTevKColorSel;
typedef enum {
    GX_TEV_KASEL_1 = 0x00, GX_TEV_KASEL_7_8 = 0x01, GX_TEV_KASEL_3_4 = 0x02, GX_TEV_KASEL_5_8 = 0x03,
    GX_TEV_KASEL_1_2 = 0x04, GX_TEV_KASEL_3_8 = 0x05, GX_TEV_KASEL_1_4 = 0x06, GX_TEV_KASEL_1_8 = 0x07,
    GX_TEV_KASEL_K0_R = 0x10, GX_TEV_KASEL_K1_R = 0x11, GX_TEV_KASEL_K2_R = 0x12, GX_TEV_KASEL_K3_R = 0x13,
    GX_TEV_KASEL_K0_G = 0x14, GX_TEV_KASEL_K1_G = 0x15, GX_TEV_KASEL_K2_G = 0x16, GX_TEV_KASEL_K3_G = 0x17,
    GX_TEV_KASEL_K0_B = 0x18, GX_TEV_KASEL_K1_B = 0x19, GX_TEV_KASEL_K2_B = 0x1A, GX_TEV_KASEL_K3_B = 0x1B,
    GX_TEV_KASEL_K0_A = 0x1C, GX_TEV_KASEL_K1_A = 0x1D, GX_TEV_KASEL_K2_A = 0x1E, GX_TEV_KASEL_K3_A = 0x1F
} GXTevKAlphaSel;

typedef enum { GX_TEV_SWAP0 = 0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3 } GXTevSwapSel;
typedef enum { GX_CH_RED = 0, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA } GXTevColorChan;
typedef enum { GX_AOP_AND = 0, GX_AOP_OR, GX_AOP_XOR, GX_AOP_XNOR } GXAlphaOp;

void GXSetNumTevStages(u8 nStages);
void GXSetTevOp(GXTevStageID stage, GXTevMode mode);
// The texture coordinate, texture map and colour channel a stage reads. A stage whose channel
// is GX_COLOR_NULL or GX_COLOR_ZERO, or beyond GXSetNumChans, reads zero as rasterised colour.
// Rounding: a x (1 - c) + b x c takes c as 0..256 (c + c / 128) and rounds to nearest.
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color);
void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d);
void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d);
void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID outReg);
void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID outReg);
void GXSetTevColor(GXTevRegID reg, GXColor color);
void GXSetTevColorS10(GXTevRegID reg, GXColorS10 color);
void GXSetTevKColor(GXTevKColorID id, GXColor color);
void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel);
void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel);
void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasSel, GXTevSwapSel texSel);
void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha);
// A pixel is kept when (alpha comp0 ref0) op (alpha comp1 ref1) holds.
void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1);

// ---------------------------------------------------------------------------------------------
// Pixels

typedef enum { GX_BM_NONE = 0, GX_BM_BLEND, GX_BM_LOGIC, GX_BM_SUBTRACT } GXBlendMode;
typedef enum {
    GX_BL_ZERO = 0, GX_BL_ONE, GX_BL_SRCCLR, GX_BL_INVSRCCLR, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
    GX_BL_DSTALPHA, GX_BL_INVDSTALPHA,
    GX_BL_DSTCLR = GX_BL_SRCCLR,
    GX_BL_INVDSTCLR = GX_BL_INVSRCCLR
} GXBlendFactor;
typedef enum {
    GX_LO_CLEAR = 0, GX_LO_AND, GX_LO_REVAND, GX_LO_COPY, GX_LO_INVAND, GX_LO_NOOP, GX_LO_XOR, GX_LO_OR,
    GX_LO_NOR, GX_LO_EQUIV, GX_LO_INV, GX_LO_REVOR, GX_LO_INVCOPY, GX_LO_INVOR, GX_LO_NAND, GX_LO_SET
} GXLogicOp;

// GX_BM_NONE writes the combiner's colour; GX_BM_BLEND writes src x srcFactor + dst x dstFactor
// (the source factor applies to the new colour, the destination factor to the EFB's; for the
// source GX_BL_SRCCLR means the EFB colour, for the destination the new colour);
// GX_BM_SUBTRACT writes dst - src; GX_BM_LOGIC applies op bitwise to src and dst.
void GXSetBlendMode(GXBlendMode type, GXBlendFactor srcFactor, GXBlendFactor dstFactor, GXLogicOp op);
// Depth test and update. With the test off the depth plane is neither read nor written.
void GXSetZMode(BOOL compareEnable, GXCompare func, BOOL updateEnable);
void GXSetColorUpdate(BOOL updateEnable);
void GXSetAlphaUpdate(BOOL updateEnable);
// GX_PF_RGB8_Z24 keeps no alpha (it reads as 255); GX_PF_RGBA6_Z24 keeps it; GX_PF_RGB565_Z16
// is drawn as GX_PF_RGB8_Z24. Colour keeps 8 bits a channel in every format.
void GXSetPixelFmt(GXPixelFmt pixelFmt, GXZFmt16 zFmt);

// ---------------------------------------------------------------------------------------------
// Copies out of the EFB

f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight);
u32 GXSetDispCopyYScale(f32 vscale);
void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetDispCopyDst(u16 width, u16 height);
void GXSetCopyFilter(BOOL aa, const u8 sample_pattern[12][2], BOOL vf, const u8 vfilter[7]);
void GXSetDispCopyGamma(f32 gamma);
// The colour and depth the EFB is cleared to by a copy that clears.
void GXSetCopyClear(GXColor clearColor, u32 clearZ);
// Copies the EFB's display-copy source to a display buffer (alpha made opaque) for VI to
// show, optionally clearing the EFB afterwards. The picture is kept by the library, keyed by
// the buffer's address; dest's own memory is not written.
void GXCopyDisp(void* dest, BOOL clear);

// Copies an EFB rectangle into texture memory in the given format (GX_TF_RGBA8 only; the
// destination must hold ceil(w/4) x ceil(h/4) x 64 bytes), optionally clearing the EFB.
void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt format, GXBool mipmap);
void GXCopyTex(void* dest, GXBool clear);

#ifdef __cplusplus
}
#endif
