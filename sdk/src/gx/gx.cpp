// Graphics bring-up and the display copy. The embedded frame buffer (EFB) is host memory of
// RGBA pixels; a display copy stores the picture for the destination buffer so that the
// video interface can present it when that buffer is shown.
#include "sdk/gx.h"

#include <stdlib.h>
#include <string.h>

#include "gx_internal.h"
#include "sdk/os.h"

// Our render modes. Both keep a 640x480 EFB; the PAL table has the taller 528-line display.
GXRenderModeObj GXNtsc480IntDf = {
    0 /* NTSC, interlaced */, 640, 480, 480, 40, 0, 640, 480, 1 /* double field */, 0, 0,
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    {0, 0, 21, 22, 21, 0, 0},
};

// The EFB height stays 480 while the display buffer and the shown height are 528, so
// GXGetYScaleFactor(480, 528) gives 1.1 for this mode.
GXRenderModeObj GXPal528IntDf = {
    4 /* PAL, interlaced */, 640, 480, 528, 40, 0, 640, 528, 1 /* double field */, 0, 0,
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    {0, 0, 21, 22, 21, 0, 0},
};

// Holds only what GXInit was given; the code here hands the base and size back through the getters
// and does not touch the memory itself.
struct GXFifoObj {
    void* base;
    u32 size;
};

namespace {

constexpr int kEfbWidth = 640;
constexpr int kEfbHeight = 528;

GXFifoObj s_fifo;
bool s_initialised = false;
// Null until the first GXInit, then kept and reused by later ones.
u8* s_efb = nullptr;  // kEfbWidth x kEfbHeight RGBA
GXColor s_clearColor = {0, 0, 0, 0};
u16 s_srcLeft = 0, s_srcTop = 0, s_srcWidth = 640, s_srcHeight = 480;

constexpr int kMaxDisplayBuffers = 4;
// The address serves as a key and is not dereferenced here. A null address marks a free slot, and
// a width of 0 means no picture has been copied yet.
struct DisplayBuffer {
    const void* address;
    u8* pixels;  // kEfbWidth x kEfbHeight RGBA
    int width, height;
};
DisplayBuffer s_buffers[kMaxDisplayBuffers];

// Needs s_efb allocated. It clears the whole plane, whatever the copy source rectangle is.
void clearEfb() {
    for (int i = 0; i < kEfbWidth * kEfbHeight; ++i) {
        u8* p = s_efb + i * 4;
        p[0] = s_clearColor.r;
        p[1] = s_clearColor.g;
        p[2] = s_clearColor.b;
        p[3] = s_clearColor.a;
    }
}

// Looks for an existing slot first, so that copying again to the same address reuses its pixels
// instead of taking a second slot.
DisplayBuffer* bufferFor(const void* address, bool create) {
    for (DisplayBuffer& b : s_buffers)
        if (b.address == address) return &b;
    if (!create) return nullptr;
    for (DisplayBuffer& b : s_buffers) {
        if (!b.address) {
            b.address = address;
            // Sized for the full EFB, so later copies of another size need no reallocation. If
            // this fails, the slot keeps its address with null pixels and GXCopyDisp skips it.
            b.pixels = (u8*)calloc((size_t)kEfbWidth * kEfbHeight, 4);
            b.width = b.height = 0;
            return &b;
        }
    }
    // More buffers than any mode uses: reuse the oldest slot.
    DisplayBuffer& b = s_buffers[0];
    b.address = address;
    return &b;
}

} // namespace

namespace sdkhost::internal {

const u8* displayBuffer(const void* address, int* width, int* height) {
    DisplayBuffer* b = bufferFor(address, false);
    if (!b || b->width == 0) return nullptr;
    *width = b->width;
    *height = b->height;
    return b->pixels;
}

} // namespace sdkhost::internal

extern "C" {

// Works on a local copy, so rmin and rmout may be the same object. With hor 16 and ver 16, a
// 640x480 picture at (40, 0) becomes 608x464 at (56, 8).
void GXAdjustForOverscan(const GXRenderModeObj* rmin, GXRenderModeObj* rmout, u16 hor, u16 ver) {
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
    if (!s_efb) s_efb = (u8*)malloc((size_t)kEfbWidth * kEfbHeight * 4);
    if (!s_efb) OSPanic("gx", __LINE__, "GXInit: no memory for the frame buffer\n");
    // Set before clearEfb, which reads it, so a repeated GXInit also starts from transparent
    // black.
    s_clearColor = GXColor{0, 0, 0, 0};
    clearEfb();
    s_initialised = true;
    return &s_fifo;
}

GXFifoObj* GXGetCPUFifo(void) { return s_initialised ? &s_fifo : nullptr; }
void* GXGetFifoBase(const GXFifoObj* fifo) { return fifo ? fifo->base : nullptr; }
u32 GXGetFifoSize(const GXFifoObj* fifo) { return fifo ? fifo->size : 0; }
void GXAbortFrame(void) {}

void GXSetViewport(f32, f32, f32, f32, f32, f32) {}
void GXSetViewportJitter(f32, f32, f32, f32, f32, f32, u32) {}
void GXSetScissor(u32, u32, u32, u32) {}

f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight) {
    // A zero EFB height gives a scale of 1 instead of a division by zero.
    return efbHeight ? (f32)xfbHeight / (f32)efbHeight : 1.0f;
}

// Returns the scaled line count, rounded to nearest, and stores nothing. It uses the current
// source height, so GXSetDispCopySrc must come first: 480 lines at 1.1 give 528.
u32 GXSetDispCopyYScale(f32 vscale) {
    return (u32)((f32)s_srcHeight * vscale + 0.5f);
}

void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height) {
    s_srcLeft = left;
    s_srcTop = top;
    s_srcWidth = width > kEfbWidth ? kEfbWidth : width;
    s_srcHeight = height > kEfbHeight ? kEfbHeight : height;
}

void GXSetDispCopyDst(u16, u16) {}
void GXSetCopyFilter(BOOL, const u8[12][2], BOOL, const u8[7]) {}
void GXSetDispCopyGamma(f32) {}
void GXSetPixelFmt(GXPixelFmt, GXZFmt16) {}
void GXSetCopyClear(GXColor clearColor, u32) { s_clearColor = clearColor; }

void GXCopyDisp(void* dest, BOOL clear) {
    if (!s_efb || !dest) return;
    DisplayBuffer* b = bufferFor(dest, true);
    if (!b->pixels) return;
    int w = s_srcWidth, h = s_srcHeight;
    // Cuts the copy at the right edge: left 100 with width 640 leaves 540 pixels.
    if (s_srcLeft + w > kEfbWidth) w = kEfbWidth - s_srcLeft;
    if (s_srcTop + h > kEfbHeight) h = kEfbHeight - s_srcTop;
    for (int y = 0; y < h; ++y) {
        // Rows are packed w pixels apart in the destination but kEfbWidth apart in the EFB, so
        // readers must use the stored width as the stride.
        memcpy(b->pixels + (size_t)y * w * 4, s_efb + ((size_t)(s_srcTop + y) * kEfbWidth + s_srcLeft) * 4,
               (size_t)w * 4);
    }
    // The display shows no transparency.
    for (int i = 0; i < w * h; ++i) b->pixels[i * 4 + 3] = 0xFF;
    b->width = w;
    b->height = h;
    // Must follow the copy, which reads the same pixels.
    if (clear) clearEfb();
}

void GXDrawDone(void) {}
void GXSetZMode(BOOL, GXCompare, BOOL) {}
void GXSetColorUpdate(BOOL) {}
void GXInvalidateVtxCache(void) {}
void GXInvalidateTexAll(void) {}

} // extern "C"
