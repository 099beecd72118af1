// The 2D draw batch.
#include "tarko/render/lrdrawhelp.h"

#include <string.h>

#include "tarko/platform/llog.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

namespace {

constexpr int kMaxQuads = 1000;

// The layout the GPU reads: 24 bytes, colour bytes R, G, B, A in memory order.
struct Vertex {
    float x, y, z;
    u8 colour[4];
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the batch's vertex layout is fixed");

// The batch's shader: the 2D shader without depth test or write. It carries the batch's state
// flags; the draw applies none of them (linear filtering, repeat addressing and blending are
// fixed for every quad).
class BatchShader : public lrShader2D {
public:
    BatchShader(bool pointSample, bool alphaBlend, bool wrap)
        : m_bPointSample(pointSample), m_bAlphaBlend(alphaBlend), m_bWrap(wrap) {
        m_drawContext.zEnable = false;
        m_drawContext.zWriteEnable = false;
    }
    bool m_bPointSample;
    bool m_bAlphaBlend;
    bool m_bWrap;
};

class DrawBatch {
public:
    DrawBatch() {
        for (int q = 0; q < kMaxQuads; ++q) {
            u16* i = m_index + q * 6;
            const u16 base = (u16)(q * 4);
            i[0] = base;
            i[1] = (u16)(base + 1);
            i[2] = (u16)(base + 3);
            i[3] = base;
            i[4] = (u16)(base + 3);
            i[5] = (u16)(base + 2);
        }
        memset(m_verts, 0, sizeof m_verts);
    }

    // The rectangle form: corners (x0, y0) and (x1, y1), texture coordinates of those two
    // corners, one colour.
    void AddToBatch(u32 flags, const RcPtr<lrTextureResourceWII>& texture, const float r[8], u32 colour, float z) {
        if (r[0] == r[2] || r[1] == r[3]) return;
        const float quad[16] = {r[0], r[1], r[2], r[1], r[0], r[3], r[2], r[3],
                                r[4], r[5], r[6], r[5], r[4], r[7], r[6], r[7]};
        const u32 colours[4] = {colour, colour, colour, colour};
        AddToBatch(flags, texture, quad, colours, z);
    }

    // The free form: four corners, their texture coordinates and colours.
    void AddToBatch(u32 flags, const RcPtr<lrTextureResourceWII>& texture, const float q[16], const u32 colours[4],
                    float z) {
        const bool immediate = (flags & LR_DRAW_IMMEDIATE) != 0;
        const bool pointSample = (flags & LR_DRAW_POINT_SAMPLE) != 0;
        const bool alphaBlend = (flags & LR_DRAW_NO_ALPHA_BLEND) == 0;
        const bool wrap = (flags & LR_DRAW_WRAP) != 0;
        // Pixels are divided by the surface size; the offset and scale of fractions are 0 and
        // 1, so they stay as they are.
        float xRes = 1.0f, yRes = 1.0f;
        if (flags & LR_DRAW_PIXELS) {
            const lrSurface* surface = lRender::SurfaceGetCurrent();
            if (!surface || surface->GetDesc().xRes == 0 || surface->GetDesc().yRes == 0) {
                lLogSys("WII", "lrDrawHelp: no surface to draw on; quad dropped\n");
                return;
            }
            xRes = (float)surface->GetDesc().xRes;
            yRes = (float)surface->GetDesc().yRes;
        }
        const bool same = !immediate && texture.pointee == m_currentTexture.pointee &&
                          pointSample == m_bPointSample && alphaBlend == m_bAlphaBlend && wrap == m_bWrap;
        if (!same && m_currentBitmap > 0) Flush(true);
        m_bAlphaBlend = alphaBlend;
        m_bPointSample = pointSample;
        m_currentTexture = texture;
        m_bWrap = wrap;

        Vertex* v = m_verts + m_currentBitmap * 4;
        for (int i = 0; i < 4; ++i) {
            const float x = q[i * 2] / xRes;
            const float y = q[i * 2 + 1] / yRes;
            v[i].x = 2.0f * x - 1.0f;
            v[i].y = -(2.0f * y - 1.0f);
            v[i].z = z;
            v[i].u = q[8 + i * 2];
            v[i].v = q[8 + i * 2 + 1];
            // 0xAARRGGBB rotated left by 8: the bytes R, G, B, A.
            const u32 c = colours[i];
            v[i].colour[0] = (u8)(c >> 16);
            v[i].colour[1] = (u8)(c >> 8);
            v[i].colour[2] = (u8)c;
            v[i].colour[3] = (u8)(c >> 24);
        }
        ++m_currentBitmap;
        if (immediate) {
            Flush(false);
        } else if ((flags & LR_DRAW_FLUSH) || m_currentBitmap == kMaxQuads) {
            Flush(true);
        }
    }

    // Draws the pending quads; with selectShader false they are drawn by whatever shader is
    // current.
    void Flush(bool selectShader) {
        if (m_currentBitmap == 0) return;
        if (!m_descBuilt) {
            m_desc.Rebuild();
            m_desc.Reg(0, 0, LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION, 0);
            m_desc.Reg(0, 12, LR_VTYPE_COLOUR, LR_VUSAGE_COLOUR, 0);
            m_desc.Reg(0, 16, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 0);
            m_descBuilt = true;
        }
        const u32 quads = (u32)m_currentBitmap;
        {
            BatchShader shader(m_bPointSample, m_bAlphaBlend, m_bWrap);
            if (selectShader) lRender::SetShader(&shader);
            lRender::SetVertexDesc(&m_desc);
            lRender::SetVertexStream(0, m_verts, sizeof(Vertex), quads * 4 * sizeof(Vertex), nullptr);
            lRender::SetIndexStream(m_index, 2, quads * 6 * 2, nullptr);
            lRender::SetTextureResource(0, m_currentTexture);
            lRender::PostGeometryAdv(LR_PRIM_TRILIST, 0, (int)quads * 6, "lrdrawhelp.cpp", "Flush", 885);
            lRender::SetTextureResource(0, RcPtr<lrTextureResourceWII>());
            m_currentBitmap = 0;
            m_currentTexture = nullptr;
            ++m_flushCount;
            // The shader goes here; when it was current the default shader takes over.
        }
    }

    u16 m_index[kMaxQuads * 6];
    Vertex m_verts[kMaxQuads * 4];
    RcPtr<lrTextureResourceWII> m_currentTexture;
    int m_currentBitmap = 0;
    bool m_bPointSample = false;
    bool m_bAlphaBlend = true;
    bool m_bWrap = false;
    lrVertexDesc m_desc;
    bool m_descBuilt = false;
    u32 m_flushCount = 0;
};

DrawBatch s_drawBatch;

} // namespace

void lrDrawHelp::DrawRect(u32 flags, float x, float y, float w, float h, u32 colour) {
    float r[8] = {x, y, x + w, y + h, 0.0f, 0.0f, 1.0f, 1.0f};
    if (flags & LR_DRAW_CENTRED) {
        r[0] = x - w * 0.5f;
        r[1] = y - h * 0.5f;
        r[2] = x + w * 0.5f;
        r[3] = y + h * 0.5f;
    }
    s_drawBatch.AddToBatch(flags, RcPtr<lrTextureResourceWII>(), r, colour, 0.0f);
}

void lrDrawHelp::DrawSubBitmap(u32 flags, RcPtr<lrTextureResourceWII> texture, float x0, float y0, float x1, float y1,
                               float x2, float y2, float x3, float y3, float u0, float v0, float u1, float v1,
                               float u2, float v2, float u3, float v3, u32 c0, u32 c1, u32 c2, u32 c3) {
    const float q[16] = {x0, y0, x1, y1, x2, y2, x3, y3, u0, v0, u1, v1, u2, v2, u3, v3};
    const u32 colours[4] = {c0, c1, c2, c3};
    s_drawBatch.AddToBatch(flags, texture, q, colours, 0.0f);
}

void lrDrawHelp::Flush() { s_drawBatch.Flush(true); }

int lrDrawHelp::PendingQuads() { return s_drawBatch.m_currentBitmap; }

u32 lrDrawHelp::FlushCount() { return s_drawBatch.m_flushCount; }

} // namespace Tarko_lib
