// Graphics: the subset used for bring-up and the display copy. The rasteriser comes with the
// renderer.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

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

typedef struct GXFifoObj GXFifoObj;

typedef enum { GX_PF_RGB8_Z24 = 0, GX_PF_RGBA6_Z24 = 1, GX_PF_RGB565_Z16 = 2 } GXPixelFmt;
typedef enum { GX_ZC_LINEAR = 0, GX_ZC_NEAR = 1, GX_ZC_MID = 2, GX_ZC_FAR = 3 } GXZFmt16;
typedef enum {
    GX_NEVER = 0, GX_LESS, GX_EQUAL, GX_LEQUAL, GX_GREATER, GX_NEQUAL, GX_GEQUAL, GX_ALWAYS
} GXCompare;

#define GX_MAX_Z24 0x00FFFFFFu

GXFifoObj* GXInit(void* base, u32 size);
GXFifoObj* GXGetCPUFifo(void);
void* GXGetFifoBase(const GXFifoObj* fifo);
u32 GXGetFifoSize(const GXFifoObj* fifo);
void GXAbortFrame(void);

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz);
void GXSetViewportJitter(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz, u32 field);
void GXSetScissor(u32 left, u32 top, u32 width, u32 height);

f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight);
u32 GXSetDispCopyYScale(f32 vscale);
void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetDispCopyDst(u16 width, u16 height);
void GXSetCopyFilter(BOOL aa, const u8 sample_pattern[12][2], BOOL vf, const u8 vfilter[7]);
void GXSetDispCopyGamma(f32 gamma);
void GXSetPixelFmt(GXPixelFmt pixelFmt, GXZFmt16 zFmt);
void GXSetCopyClear(GXColor clearColor, u32 clearZ);
// Copies the embedded frame buffer to a display buffer, optionally clearing it afterwards.
void GXCopyDisp(void* dest, BOOL clear);
void GXDrawDone(void);

void GXSetZMode(BOOL compareEnable, GXCompare func, BOOL updateEnable);
void GXSetColorUpdate(BOOL updateEnable);
void GXInvalidateVtxCache(void);
void GXInvalidateTexAll(void);

#ifdef __cplusplus
}
#endif
