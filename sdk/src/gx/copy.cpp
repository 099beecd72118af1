// Copies out of the EFB: the display copy that VI presents, and the copy into a texture.
//
// A display buffer's picture is kept here, keyed by the buffer's address (the console's
// buffers hold a video format of their own; the host presents RGBA). A display copy of the
// whole EFB that also clears it trades planes with the buffer instead of copying: the buffer
// takes the finished picture and the EFB takes the buffer's old plane, which the clear then
// refills — writing only what was drawn there, since each plane knows its drawn rectangle.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "gx_internal.h"
#include "gx_private.h"

namespace sdkgx {
namespace {

constexpr int kMaxDisplayBuffers = 4;

struct DisplayBuffer {
    const void* address;
    Plane plane;  // kEfbWidth x kEfbHeight words; the picture is its top-left width x height
    int width, height;
    u64 lastCopy;
};

DisplayBuffer s_buffers[kMaxDisplayBuffers];
u64 s_copies = 0;

DisplayBuffer* bufferFor(const void* address, bool create) {
    for (DisplayBuffer& b : s_buffers)
        if (b.address == address && b.plane.pixels) return &b;
    if (!create) return nullptr;
    DisplayBuffer* slot = nullptr;
    for (DisplayBuffer& b : s_buffers) {
        if (!b.address) {
            slot = &b;
            break;
        }
    }
    if (!slot) {
        // More buffers than any mode uses: the one copied to longest ago is reused.
        slot = &s_buffers[0];
        for (DisplayBuffer& b : s_buffers)
            if (b.lastCopy < slot->lastCopy) slot = &b;
    }
    if (!slot->plane.pixels) {
        void* p = nullptr;
        if (posix_memalign(&p, 64, (size_t)kEfbWidth * kEfbHeight * 4) != 0) return nullptr;
        slot->plane.pixels = (u32*)p;
    }
    slot->address = address;
    slot->plane.base = 0;
    slot->plane.dirty = Rect{0, 0, kEfbWidth, kEfbHeight};
    slot->width = slot->height = 0;
    return slot;
}

// The source rectangle cut to the EFB.
Rect copySource(const u16 src[4]) {
    int x0 = std::min<int>(src[0], kEfbWidth), y0 = std::min<int>(src[1], kEfbHeight);
    return Rect{x0, y0, std::min<int>(x0 + src[2], kEfbWidth), std::min<int>(y0 + src[3], kEfbHeight)};
}

} // namespace

void encodeRgba8Tiles(const u8* rgba, size_t stride, int w, int h, bool opaque, u8* out) {
    int tilesX = (w + 3) / 4;
    for (int y = 0; y < h; ++y) {
        const u8* row = rgba + (size_t)y * stride;
        for (int x = 0; x < w; ++x) {
            const u8* c = row + (size_t)x * 4;
            u8* t = out + ((size_t)(y / 4) * tilesX + x / 4) * 64;
            int k = (y % 4) * 4 + x % 4;
            t[2 * k] = opaque ? 255 : c[3];
            t[2 * k + 1] = c[0];
            t[32 + 2 * k] = c[1];
            t[32 + 2 * k + 1] = c[2];
        }
    }
}

} // namespace sdkgx

namespace sdkhost::internal {

const u8* displayBuffer(const void* address, int* width, int* height) {
    sdkgx::DisplayBuffer* b = sdkgx::bufferFor(address, false);
    if (!b || b->width == 0) return nullptr;
    *width = b->width;
    *height = b->height;
    return (const u8*)b->plane.pixels;
}

} // namespace sdkhost::internal

using namespace sdkgx;

extern "C" {

void GXCopyDisp(void* dest, BOOL clear) {
    if (!g_state.initialised || !dest) return;
    DisplayBuffer* b = bufferFor(dest, true);
    if (!b) return;
    b->lastCopy = ++s_copies;
    Rect src = copySource(g_state.dispSrc);
    int w = src.x1 - src.x0, h = src.y1 - src.y0;
    if (w <= 0 || h <= 0) {
        b->width = b->height = 0;
        return;
    }
    bool opaque = g_state.pixelFmt != GX_PF_RGBA6_Z24;  // alpha already stored as 255
    if (clear && opaque && src.x0 == 0 && src.y0 == 0 && w == kEfbWidth) {
        std::swap(b->plane, g_efb.color);
    } else {
        // The picture packed at the top left, rows of w words, alpha made opaque.
        u32* out = b->plane.pixels;
        for (int y = 0; y < h; ++y) {
            const u32* row = g_efb.color.pixels + (size_t)(src.y0 + y) * kEfbWidth + src.x0;
            u32* o = out + (size_t)y * w;
            if (opaque) {
                memcpy(o, row, (size_t)w * 4);
            } else {
                for (int x = 0; x < w; ++x) o[x] = row[x] | 0xFF000000u;
            }
        }
        b->plane.base = 0;
        b->plane.dirty = Rect{0, 0, kEfbWidth, kEfbHeight};
    }
    b->width = w;
    b->height = h;
    if (clear) clearEfb();
}

void GXCopyTex(void* dest, GXBool clear) {
    if (!g_state.initialised || !dest) return;
    Rect src = copySource(g_state.texCopySrc);
    if (g_state.texCopyFmt != GX_TF_RGBA8) {
        refuse("a texture copy in a format other than RGBA8");
        return;
    }
    int w = std::min<int>(src.x1 - src.x0, g_state.texCopyDst[0]);
    int h = std::min<int>(src.y1 - src.y0, g_state.texCopyDst[1]);
    if (w <= 0 || h <= 0) return;
    const u8* first = (const u8*)(g_efb.color.pixels + (size_t)src.y0 * kEfbWidth + src.x0);
    encodeRgba8Tiles(first, kEfbWidth * 4, w, h, g_state.pixelFmt != GX_PF_RGBA6_Z24, (u8*)dest);
    textureForget(dest, textureSourceSize(GX_TF_RGBA8, w, h));
    if (clear) {
        fillRect(g_efb.color, src, efbStoredColor(g_state.clearColor));
        fillRect(g_efb.depth, src, g_state.clearZ);
    }
}

} // extern "C"

namespace sdkhost::internal {

void gxSetReferenceOnly(bool on) { sdkgx::g_referenceOnly = on; }
void gxSetVectorLevel(int level) {
    sdkgx::g_vectorLevel = -1;
    int best = sdkgx::vectorLevel();
    sdkgx::g_vectorLevel = level < 0 || level > best ? best : level;
}
const u8* gxEfbColor() { return (const u8*)sdkgx::g_efb.color.pixels; }
const u32* gxEfbDepth() { return sdkgx::g_efb.depth.pixels; }

void gxEncodeRgba8(const u8* rgba, int width, int height, void* dest) {
    sdkgx::encodeRgba8Tiles(rgba, (size_t)width * 4, width, height, false, (u8*)dest);
    sdkgx::textureForget(dest, sdkgx::textureSourceSize(GX_TF_RGBA8, width, height));
}

} // namespace sdkhost::internal
