// The embedded frame buffer: a colour plane of RGBA8 words and a depth plane of 24-bit values,
// each kEfbWidth x kEfbHeight. Each plane remembers the rectangle drawn into since it was last
// filled, so that a clear rewrites only what may differ: an empty frame costs next to nothing.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "gx_private.h"
#include "pixel_math.h"

namespace sdkgx {

Efb g_efb;

namespace {

constexpr size_t kPlaneWords = (size_t)kEfbWidth * kEfbHeight;

u32* allocPlane() {
    void* p = nullptr;
    if (posix_memalign(&p, 64, kPlaneWords * 4) != 0) return nullptr;
    return (u32*)p;
}

void fillRows(u32* pixels, int x0, int y0, int x1, int y1, u32 value) {
    if (x0 >= x1 || y0 >= y1) return;
    bool bytes = (value & 0xFF) * 0x01010101u == value;
    if (x0 == 0 && x1 == kEfbWidth) {
        // Whole rows are one run.
        u32* p = pixels + (size_t)y0 * kEfbWidth;
        size_t n = (size_t)(y1 - y0) * kEfbWidth;
        if (bytes) memset(p, (int)(value & 0xFF), n * 4);
        else fillRow(p, n, value);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        u32* p = pixels + (size_t)y * kEfbWidth + x0;
        if (bytes) memset(p, (int)(value & 0xFF), (size_t)(x1 - x0) * 4);
        else fillRow(p, (size_t)(x1 - x0), value);
    }
}

} // namespace

bool efbReady() { return g_efb.color.pixels && g_efb.depth.pixels; }

void efbAllocate() {
    for (Plane* p : {&g_efb.color, &g_efb.depth}) {
        if (!p->pixels) {
            p->pixels = allocPlane();
            if (!p->pixels) return;
            // Unknown content: the first fill writes every pixel.
            p->base = 0;
            p->dirty = Rect{0, 0, kEfbWidth, kEfbHeight};
        }
    }
}

void markDirty(Plane& p, const Rect& r) {
    if (r.empty()) return;
    if (p.dirty.empty()) {
        p.dirty = r;
        return;
    }
    p.dirty.x0 = std::min(p.dirty.x0, r.x0);
    p.dirty.y0 = std::min(p.dirty.y0, r.y0);
    p.dirty.x1 = std::max(p.dirty.x1, r.x1);
    p.dirty.y1 = std::max(p.dirty.y1, r.y1);
}

void fillPlane(Plane& p, u32 value) {
    if (value == p.base) {
        const Rect& d = p.dirty;
        fillRows(p.pixels, d.x0, d.y0, d.x1, d.y1, value);
    } else {
        fillRows(p.pixels, 0, 0, kEfbWidth, kEfbHeight, value);
    }
    p.base = value;
    p.dirty = Rect{0, 0, 0, 0};
}

void fillRect(Plane& p, const Rect& r, u32 value) {
    Rect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, kEfbWidth), std::min(r.y1, kEfbHeight)};
    if (c.empty()) return;
    if (c.x0 == 0 && c.y0 == 0 && c.x1 == kEfbWidth && c.y1 == kEfbHeight) {
        fillPlane(p, value);
        return;
    }
    fillRows(p.pixels, c.x0, c.y0, c.x1, c.y1, value);
    if (value != p.base) markDirty(p, c);
}

u32 efbStoredColor(GXColor c) {
    u32 a = g_state.pixelFmt == GX_PF_RGBA6_Z24 ? c.a : 255;
    return (u32)c.r | (u32)c.g << 8 | (u32)c.b << 16 | a << 24;
}

void clearEfb() {
    fillPlane(g_efb.color, efbStoredColor(g_state.clearColor));
    fillPlane(g_efb.depth, g_state.clearZ & GX_MAX_Z24);
}

} // namespace sdkgx
