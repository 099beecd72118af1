// Video interface: TV format, frame buffers, retrace.
#pragma once
#include "sdk/gx.h"
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// TV formats. NTSC, PAL, MPAL and PAL60 (5) are the formats the platform layer knows.
#define VI_NTSC 0
#define VI_PAL 1
#define VI_MPAL 2
#define VI_DEBUG 3
#define VI_DEBUG_PAL 4
#define VI_EURGB60 5

// viTVmode = (format << 2) | scan mode; bit 0 set for the double-strike modes.
#define VI_INTERLACE 0
#define VI_NON_INTERLACE 1
#define VI_PROGRESSIVE 2
#define VI_TVMODE(format, scan) (((format) << 2) + (scan))

#define VI_XFBMODE_SF 0
#define VI_XFBMODE_DF 1

#define VI_FIELD_ABOVE 1
#define VI_FIELD_BELOW 0

typedef void (*VIRetraceCallback)(u32 retraceCount);

void VIInit(void);
void VIConfigure(const GXRenderModeObj* rm);
u32 VIGetTvFormat(void);
void VISetNextFrameBuffer(void* fb);
void VIFlush(void);
void VIWaitForRetrace(void);
void VISetBlack(BOOL black);
u32 VIGetNextField(void);
u32 VIGetRetraceCount(void);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback);

#ifdef __cplusplus
}
#endif
