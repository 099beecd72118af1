// The 2D batch: when it flushes, and what it writes for the GPU.
#include <gtest/gtest.h>
#include <string.h>

#include "report_capture.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

using namespace Tarko_lib;
using P = lRenderWII_Private;

namespace {

struct BatchVertex {
    float x, y, z;
    u8 rgba[4];
    float u, v;
};

class DrawBatch : public testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        lRender::Init();
        lRender::SurfaceCreate(lrSurfaceDesc());
        texA = lrTextureResourceWII::CreateTexture(4, 4, 1, L_IMAGE_ARGB_8888);
        texB = lrTextureResourceWII::CreateTexture(4, 4, 1, L_IMAGE_ARGB_8888);
        flushes = lrDrawHelp::FlushCount();
    }
    void TearDown() override { lRender::Deinit(); }

    void sub(u32 flags, const RcPtr<lrTextureResourceWII>& t, float x = 10, float y = 10) {
        lrDrawHelp::DrawSubBitmap(flags, t, x, y, x + 4, y, x, y + 4, x + 4, y + 4, 0, 0, 1, 0, 0, 1, 1, 1, 0xFFFFFFFF,
                                  0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    }
    u32 newFlushes() const { return lrDrawHelp::FlushCount() - flushes; }
    const BatchVertex* vertices() const { return (const BatchVertex*)P::m_renderState.stream[0].pData; }

    RcPtr<lrTextureResourceWII> texA, texB;
    u32 flushes = 0;
};

TEST_F(DrawBatch, EmptyRectanglesAddNothingAndNeverFlush) {
    lrDrawHelp::DrawRect(LR_DRAW_FLUSH, 0.1f, 0.1f, 0.0f, 0.5f, 0xFFFFFFFF);
    lrDrawHelp::DrawRect(LR_DRAW_FLUSH | LR_DRAW_PIXELS, 10, 10, 20, 0, 0xFFFFFFFF);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    lrDrawHelp::Flush();
    lRender::BufferSwap();
    EXPECT_EQ(newFlushes(), 0u);
    // A free quad whose corners coincide is still a quad.
    lrDrawHelp::DrawSubBitmap(0, texA, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 1);
    lrDrawHelp::DrawRect(LR_DRAW_FLUSH, 0.1f, 0.1f, 0.2f, 0.2f, 0xFFFFFFFF);
    EXPECT_EQ(newFlushes(), 2u);  // the texture changed, then the flag
}

TEST_F(DrawBatch, TheThousandthQuadFlushesAtOnce) {
    for (int i = 0; i < 999; ++i) sub(LR_DRAW_PIXELS, texA, (float)(i % 600), (float)(i / 600 * 5));
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 999);
    EXPECT_EQ(newFlushes(), 0u);
    sub(LR_DRAW_PIXELS, texA);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    EXPECT_EQ(newFlushes(), 1u);
    EXPECT_EQ(P::m_renderState.numIndices, 6000u);
    EXPECT_EQ(P::m_renderState.stream[0].numVerts, 4000u);
    sub(LR_DRAW_PIXELS, texA);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 1);
    // The swap draws what is pending, and after the flush no texture stays bound.
    lRender::BufferSwap();
    EXPECT_EQ(newFlushes(), 2u);
    EXPECT_FALSE(P::m_renderState.textureRef[0]);
    EXPECT_EQ(texA->m_refCount, 1u);
}

// Each of the texture and the three state bits breaks a run of quads.
TEST_F(DrawBatch, AChangeOfTextureOrStateFlushesThePendingQuads) {
    struct Step {
        u32 flags;
        bool textureB;
        u32 flushesAfter;
        int pendingAfter;
    } steps[] = {
        {0, false, 0, 1},
        {LR_DRAW_PIXELS | LR_DRAW_NO_OFFSET | LR_DRAW_CENTRED, false, 0, 2},  // not state
        {0, true, 1, 1},                                                      // texture
        {LR_DRAW_POINT_SAMPLE, true, 2, 1},
        {LR_DRAW_POINT_SAMPLE, true, 2, 2},
        {LR_DRAW_NO_ALPHA_BLEND, true, 3, 1},
        {LR_DRAW_WRAP, true, 4, 1},
        {0, true, 5, 1},
        {LR_DRAW_IMMEDIATE, true, 7, 0},  // flushes before and after itself
    };
    for (const Step& s : steps) {
        sub(s.flags | LR_DRAW_PIXELS, s.textureB ? texB : texA);
        EXPECT_EQ(newFlushes(), s.flushesAfter) << "flags " << s.flags;
        EXPECT_EQ(lrDrawHelp::PendingQuads(), s.pendingAfter) << "flags " << s.flags;
    }
    // Untextured rectangles batch with each other but not with textured quads.
    sub(LR_DRAW_PIXELS, texA);
    lrDrawHelp::DrawRect(0, 0, 0, 0.5f, 0.5f, 0xFF00FF00);
    lrDrawHelp::DrawRect(0, 0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00);
    EXPECT_EQ(newFlushes(), 8u);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 2);
}

TEST_F(DrawBatch, ImmediateQuadsAreDrawnByTheCurrentShader) {
    sub(LR_DRAW_PIXELS, texA);
    lrShader2D mine;
    lRender::SetShader(&mine);
    sub(LR_DRAW_PIXELS | LR_DRAW_IMMEDIATE, texA);
    // The first flush selected the batch's shader and fell back to the default; the
    // immediate quad left the current shader alone.
    EXPECT_EQ(lRender::GetShader(), lRender::GetDefaultShader());
    EXPECT_EQ(newFlushes(), 2u);
    lRender::SetShader(&mine);
    sub(LR_DRAW_PIXELS | LR_DRAW_IMMEDIATE, texA);
    EXPECT_EQ(lRender::GetShader(), &mine);
    lRender::SetDefaultShader();
}

TEST_F(DrawBatch, CoordinatesBecomeClipSpaceAndColoursRgbaBytes) {
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS | LR_DRAW_FLUSH, 320, 240, 160, 120, 0x80FF0000);
    const BatchVertex* v = vertices();
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[3].x, 0.5f);
    EXPECT_FLOAT_EQ(v[3].y, -0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 0.5f);  // (x1, y0)
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, 0.0f);  // (x0, y1)
    EXPECT_FLOAT_EQ(v[2].y, -0.5f);
    const u8 halfRed[4] = {0xFF, 0x00, 0x00, 0x80};
    EXPECT_EQ(memcmp(v[0].rgba, halfRed, 4), 0);
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    EXPECT_EQ(v[0].z, 0.0f);

    // Fractions: (0.5, 0.5) is the centre; a centred rectangle spans its half sizes.
    lrDrawHelp::DrawRect(LR_DRAW_CENTRED | LR_DRAW_FLUSH, 0.5f, 0.5f, 1.0f, 0.5f, 0xFF123456);
    EXPECT_FLOAT_EQ(v[0].x, -1.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.5f);
    EXPECT_FLOAT_EQ(v[3].x, 1.0f);
    EXPECT_FLOAT_EQ(v[3].y, -0.5f);
    const u8 opaque[4] = {0x12, 0x34, 0x56, 0xFF};
    EXPECT_EQ(memcmp(v[2].rgba, opaque, 4), 0);

    // Free corners keep their own colours and texture coordinates.
    lrDrawHelp::DrawSubBitmap(LR_DRAW_FLUSH, texA, 0, 0, 1, 0, 0, 1, 1, 1, 0.25f, 0.5f, 0.75f, 0.5f, 0.25f, 1, 0.75f, 1,
                              0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00FFFFFF);
    EXPECT_EQ(v[1].rgba[1], 0xFF);
    EXPECT_EQ(v[2].rgba[0], 0xFF);
    EXPECT_EQ(v[3].rgba[3], 0x00);
    EXPECT_FLOAT_EQ(v[1].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
}

TEST_F(DrawBatch, PixelQuadsWithoutASurfaceAreDropped) {
    ReportCapture log;
    lRender::SurfaceDestroy(lRender::SurfaceGetCurrent());
    sub(LR_DRAW_PIXELS, texA);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    EXPECT_NE(log.text().find("no surface to draw on"), std::string::npos);
    // A fraction quad is kept until the flush, which is refused.
    lrDrawHelp::DrawRect(0, 0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 1);
    lrDrawHelp::Flush();
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    EXPECT_NE(log.text().find("no surface; draw from Flush"), std::string::npos);
}

} // namespace
