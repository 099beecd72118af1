// Clipping: triangles are cut at the near plane (clip z = -w). Left, right, top and bottom are
// left to the scissor box: set-up works in a guard band far wider than the EFB, and only a
// vertex beyond the guard band (rare: close to the eye and far to the side) makes the
// triangle be cut at the band's edges too.
#include "gx_private.h"

namespace sdkgx {
namespace {

// The guard band in normalised device units: screen positions stay within about a million
// pixels, where set-up's 64-bit edge arithmetic is exact.
constexpr f32 kGuard = 4096.0f;

f32 planeDistance(const Vertex& v, int plane) {
    switch (plane) {
    case 0: return v.z + v.w;
    case 1: return kGuard * v.w - v.x;
    case 2: return kGuard * v.w + v.x;
    case 3: return kGuard * v.w - v.y;
    default: return kGuard * v.w + v.y;
    }
}

Vertex lerp(const Vertex& a, const Vertex& b, f32 t) {
    Vertex r;
    const f32* pa = &a.x;
    const f32* pb = &b.x;
    f32* pr = &r.x;
    constexpr int n = sizeof(Vertex) / sizeof(f32);
    for (int i = 0; i < n; ++i) pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

int clipAgainst(const Vertex* in, int n, Vertex* out, int plane) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        f32 da = planeDistance(a, plane), db = planeDistance(b, plane);
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) out[m++] = lerp(a, b, da / (da - db));
    }
    return m;
}

} // namespace

int clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Vertex out[kMaxClipVerts]) {
    Vertex buf[kMaxClipVerts];
    out[0] = a, out[1] = b, out[2] = c;
    int n = 3;
    for (int plane = 0; plane < 5 && n > 0; ++plane) {
        bool all = true;
        for (int i = 0; i < n && all; ++i) all = planeDistance(out[i], plane) >= 0.0f;
        if (all) continue;
        n = clipAgainst(out, n, buf, plane);
        for (int i = 0; i < n; ++i) out[i] = buf[i];
    }
    return n;
}

} // namespace sdkgx
