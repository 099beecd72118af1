// Transform: position matrix and projection to clip space, and the viewport to the screen.
// The conventions are the ones gx.h states: column vectors, the eye looking down -z, clip z
// from -w (near) to 0 (far), screen y downwards.
#include <string.h>

#include "gx_private.h"

namespace sdkgx {

void loadTransform(Transform& t) {
    const State& s = g_state;
    memcpy(t.mtx, s.posMtx[s.currentMtx], sizeof t.mtx);
    t.projType = s.projType;
    memcpy(t.proj, s.proj, sizeof t.proj);
    const f32* vp = s.viewport;
    // x: -1..1 onto left..left+width; y: 1..-1 onto top..top+height; z: -1..0 onto
    // nearz..farz of the 24-bit range.
    t.vpScaleX = vp[2] * 0.5f;
    t.vpOffsetX = vp[0] + vp[2] * 0.5f;
    t.vpScaleY = -vp[3] * 0.5f;
    t.vpOffsetY = vp[1] + s.jitterY + vp[3] * 0.5f;
    const f32 zmax = (f32)GX_MAX_Z24;
    t.vpScaleZ = (vp[5] - vp[4]) * zmax;
    t.vpOffsetZ = vp[5] * zmax;
}

void transformPosition(const Transform& t, const f32 p[3], Vertex& out) {
    const f32(*m)[4] = t.mtx;
    f32 ex = m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3];
    f32 ey = m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3];
    f32 ez = m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3];
    const f32* q = t.proj;
    if (t.projType == GX_PERSPECTIVE) {
        out.x = q[0] * ex + q[1] * ez;
        out.y = q[2] * ey + q[3] * ez;
        out.z = q[4] * ez + q[5];
        out.w = -ez;
    } else {
        out.x = q[0] * ex + q[1];
        out.y = q[2] * ey + q[3];
        out.z = q[4] * ez + q[5];
        out.w = 1.0f;
    }
}

ScreenPos toScreen(const Transform& t, const Vertex& v) {
    f32 inv = 1.0f / v.w;
    return ScreenPos{v.x * inv * t.vpScaleX + t.vpOffsetX, v.y * inv * t.vpScaleY + t.vpOffsetY,
                     v.z * inv * t.vpScaleZ + t.vpOffsetZ, inv};
}

} // namespace sdkgx
