// Scenes drawn through the renderer by the golden-image tests and the benchmark: the screen
// started as the program starts it, textures of each format the renderer takes, and the
// animated background's 3D gradient as the game draws it.
#pragma once
#include <math.h>
#include <string.h>

#include <vector>

#include "gx_internal.h"
#include "sdk/gx.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrcamera.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

namespace renderscene {

using namespace Tarko_lib;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The renderer running with its 640x480 screen, the frame cleared to `clear` (0xRRGGBB).
inline void start(u32 clear) {
    lPlatform_Init();
    lRender::Init();
    lRender::SurfaceCreate(lrSurfaceDesc());
    lRender::BufferClear(clear);
    lRender::BufferSwap();
}

// The frame drawn so far, as RGBA rows of kWidth pixels.
inline const u8* frame() {
    lrDrawHelp::Flush();
    return sdkhost::internal::gxEfbColor();
}

// 0xRRGGBB of a pixel of the frame drawn so far.
inline u32 screenPixel(int x, int y) {
    const u8* p = frame() + (size_t)y * GX_MAX_EFB_WIDTH * 4 + (size_t)x * 4;
    return (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
}

// A texture of a format the renderer takes, filled from 32-bit ARGB pixels (rows of w): ARGB
// bytes as they are, 565 in blue-green-red order (the renderer swaps red and blue into the
// GPU's order), paletted through an RGB5A3 colour table built from the distinct colours.
inline RcPtr<lrTextureResourceWII> makeTexture(lIMAGE_TYPE type, u32 w, u32 h, const std::vector<u32>& argb) {
    RcPtr<lrTextureResourceWII> t = lrTextureResourceWII::CreateTexture(w, h, 1, type);
    if (!t) return t;
    u8* level = t->GetMipMapData(0);
    if (type == L_IMAGE_ARGB_8888) {
        for (size_t i = 0; i < argb.size(); ++i) {
            level[i * 4] = (u8)(argb[i] >> 24);
            level[i * 4 + 1] = (u8)(argb[i] >> 16);
            level[i * 4 + 2] = (u8)(argb[i] >> 8);
            level[i * 4 + 3] = (u8)argb[i];
        }
    } else if (type == L_IMAGE_BGR_565) {
        for (size_t i = 0; i < argb.size(); ++i) {
            const u32 c = argb[i];
            const u16 word = (u16)(((c & 0xF8) << 8) | ((c >> 5) & 0x7E0) | ((c >> 19) & 0x1F));  // B, G, R
            level[i * 2] = (u8)(word >> 8);
            level[i * 2 + 1] = (u8)word;
        }
    } else if (type == L_IMAGE_PAL_8) {
        std::vector<u32> palette;
        u8* table = t->GetTableData();
        for (size_t i = 0; i < argb.size(); ++i) {
            size_t k = 0;
            while (k < palette.size() && palette[k] != argb[i]) ++k;
            if (k == palette.size() && k < 256) {
                palette.push_back(argb[i]);
                const u32 c = argb[i];
                const u32 a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                // Opaque entries keep 5 bits a channel; see-through ones 4 bits and 3 of alpha.
                const u16 word = a == 0xFF ? (u16)(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
                                           : (u16)((a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
                table[k * 2] = (u8)(word >> 8);
                table[k * 2 + 1] = (u8)word;
            }
            level[i] = (u8)k;
        }
    }
    t->Dirty();
    return t;
}

// A w x h picture with a different colour in each quadrant, a one-texel frame and a diagonal,
// so that flips, shifts and swapped channels all show.
inline std::vector<u32> testPicture(u32 w, u32 h, u8 alpha = 0xFF) {
    std::vector<u32> p(w * h);
    const u32 a = (u32)alpha << 24;
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            u32 c = (x < w / 2) ? (y < h / 2 ? 0xE02020 : 0x20C040) : (y < h / 2 ? 0x2040E0 : 0xF0D020);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = 0xFFFFFF;
            if (x == y) c = 0x101010;
            p[y * w + x] = a | c;
        }
    }
    return p;
}

// The animated background's vertex: position, normal, colour (bytes R, G, B, A) and texture
// coordinate, 36 bytes.
struct GradientVertex {
    float x, y, z;
    float nx, ny, nz;
    u8 rgba[4];
    float u, v;
};
static_assert(sizeof(GradientVertex) == 36);

// The background's gradient: seven vertices in the plane z = 11 seen by a default camera, the
// two anchors moved by the offsets o1 and o2 along the edges, colours blended by distance; as
// the game draws it, without depth.
inline void drawGradient(float o1, float o2, u32 colour1, u32 colour2) {
    static lrVertexDesc desc;
    if (desc.desc.Size() == 0) {
        desc.Reg(0, 0, LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION, 0);
        desc.Reg(0, 12, LR_VTYPE_FLOAT3, LR_VUSAGE_NORMAL, 0);
        desc.Reg(0, 24, LR_VTYPE_COLOUR, LR_VUSAGE_COLOUR, 0);
        desc.Reg(0, 28, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 0);
    }
    static lrShaderFF shader;
    shader.m_drawContext.zEnable = false;
    shader.m_drawContext.zWriteEnable = false;
    static GradientVertex v[7];
    static const u16 indices[18] = {0, 4, 1, 4, 3, 1, 3, 2, 1, 0, 1, 5, 5, 1, 6, 1, 2, 6};

    lrCamera camera;
    camera.localToWorld.LookAt(lmVector3(0, 0, 0), lmVector3(0, 1, 0), lmVector3(0, 0, 1));
    camera.Select();
    lRender::SetShader(&shader);
    lRender::SetVertexDesc(&desc);
    for (int stage = 0; stage < 4; ++stage) lRender::SetTextureResource(stage, RcPtr<lrTextureResourceWII>());

    const float left = -11.5f, right = 14.5f, top = 10.0f, bottom = -10.0f;
    const float a1x = o1 > 0 ? left + o1 * 16.9f : left, a1y = top;
    const float a2x = left, a2y = o1 <= 0 ? top - 13.0f * -o1 : top;
    const float b1x = o2 > 0 ? right - o2 * 16.9f : right, b1y = bottom;
    const float b2x = right, b2y = o2 <= 0 ? bottom + 13.0f * -o2 : bottom;
    const float ax = o1 > 0 ? a1x : a2x, ay = o1 > 0 ? a1y : a2y;
    const float bx = o2 > 0 ? b1x : b2x, by = o2 > 0 ? b1y : b2y;

    auto set = [&](int i, float x, float y, u32 argb) {
        v[i] = GradientVertex{x, y, 11.0f, 0, 0, -1, {(u8)(argb >> 16), (u8)(argb >> 8), (u8)argb, (u8)(argb >> 24)},
                              0, 0};
    };
    auto blended = [&](int i, float x, float y) {
        const float dA = lmVector3(x, y, 0).Distance(lmVector3(ax, ay, 0));
        const float dB = lmVector3(x, y, 0).Distance(lmVector3(bx, by, 0));
        const float t = dA + dB;
        u32 c = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const float c1 = (float)((colour1 >> shift) & 0xFF), c2 = (float)((colour2 >> shift) & 0xFF);
            c |= (u32)(int)(c1 * dB / t + c2 * dA / t) << shift;
        }
        set(i, x, y, c);
    };
    blended(0, left, bottom);
    blended(1, 1.5f, 0.0f);
    blended(2, right, top);
    set(3, a1x, a1y, colour1);
    set(4, a2x, a2y, colour1);
    set(5, b1x, b1y, colour2);
    set(6, b2x, b2y, colour2);

    lRender::SetVertexStream(0, v, sizeof(GradientVertex), sizeof v, nullptr);
    lRender::SetIndexStream(indices, 2, sizeof indices, nullptr);
    lRender::PostGeometryAdv(LR_PRIM_TRILIST, 0, 18, __FILE__, "drawGradient", __LINE__);
    lRender::SetDefaultShader();
}

} // namespace renderscene
