// The renderer core: start and stop, the primary surface, transforms, shaders, vertex
// descriptions and streams, and the refusals that keep a draw from reading what is not there.
#include <gtest/gtest.h>

#include "report_capture.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrcamera.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

using namespace Tarko_lib;
using P = lRenderWII_Private;

namespace {

// Drives the static renderer through its public calls, then checks the results in the render state
// reached through P and in the captured report text. The draw tests share one triangle of 16-byte
// vertices, bound and posted by a single helper, so each test varies just the part that should be
// refused. The render state is static and outlives a test, so a test that calls Init ends with
// Deinit. Cases that halt the program run as death tests, in a child process.
struct Vertex {
    float x, y, z;
    u8 rgba[4];
};
const Vertex kTriangle[3] = {{0, 0, 0, {255, 0, 0, 255}}, {1, 0, 0, {255, 0, 0, 255}}, {0, 1, 0, {255, 0, 0, 255}}};
const u16 kIndices[3] = {0, 1, 2};

// Hands out one shared object, so repeated calls select the same description. The size check
// registers its two records on the first call only; without it the records would pile up with each
// draw.
lrVertexDesc& triangleDesc() {
    static lrVertexDesc desc;
    if (desc.desc.Size() == 0) {
        desc.Reg(0, 0, LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION, 0);
        // The colour starts at byte 12, just after the three 4-byte floats of the position.
        desc.Reg(0, 12, LR_VTYPE_COLOUR, LR_VUSAGE_COLOUR, 0);
    }
    return desc;
}

// Binds everything before posting, so the description and streams stay bound even when the draw is
// refused. Sizes are in bytes: 48 / 16 gives 3 vertices and 6 / 2 gives 3 indices, so a count
// above 3 asks for more than is there.
bool drawTriangle(int count = 3) {
    lRender::SetVertexDesc(&triangleDesc());
    lRender::SetVertexStream(0, kTriangle, sizeof(Vertex), sizeof kTriangle, nullptr);
    lRender::SetIndexStream(kIndices, 2, sizeof kIndices, nullptr);
    return lRender::PostGeometryAdv(LR_PRIM_TRILIST, 0, count, __FILE__, "drawTriangle", __LINE__);
}

class Renderer : public testing::Test {
protected:
    void SetUp() override { lPlatform_Init(); }
    // GoogleTest builds a new fixture for each test, so each has its own capture. Within a test it
    // is cleared before a later search, so that an earlier message cannot satisfy it.
    ReportCapture log;
};

TEST_F(Renderer, ThePrimarySurfaceIsCreatedOnce) {
    lRender::Init();
    EXPECT_TRUE(lRender::IsReady());
    EXPECT_EQ(lRender::SurfaceGetCurrent(), nullptr);
    lrSurface* screen = lRender::SurfaceCreate(lrSurfaceDesc());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(lRender::SurfaceGetCurrent(), screen);
    EXPECT_EQ(screen->GetDesc().xRes, 640u);
    EXPECT_EQ(screen->GetDesc().yRes, 480u);
    EXPECT_EQ(screen->GetDesc().colourBits, 24u);
    EXPECT_EQ(screen->GetDesc().alphaBits, 8u);
    EXPECT_EQ(screen->GetDesc().depthBits, 24u);
    EXPECT_NE(log.text().find("Render Init\n"), std::string::npos);
    EXPECT_NE(log.text().find("PrimarySurface: 640 x 480 - 24 bpp - 24 depth\n"), std::string::npos);

    log.clear();
    // A second request answers null and must leave the first surface current.
    EXPECT_EQ(lRender::SurfaceCreate(lrSurfaceDesc()), nullptr);
    EXPECT_NE(log.text().find("SurfaceCreate: Primary surface already created\n"), std::string::npos);
    EXPECT_EQ(lRender::SurfaceGetCurrent(), screen);

    // Gone, the surface can be made again.
    lRender::SurfaceDestroy(screen);
    EXPECT_EQ(lRender::SurfaceGetCurrent(), nullptr);
    // The same address comes back, so a pointer kept from before the destroy compares equal to the
    // new surface.
    EXPECT_EQ(lRender::SurfaceCreate(lrSurfaceDesc()), screen);
    lRender::Deinit();
    EXPECT_NE(log.text().find("Render Deinit\n"), std::string::npos);
}

TEST_F(Renderer, SelectingTheCurrentSurfaceOnlyFlushesTheBatch) {
    lRender::Init();
    lrSurface* screen = lRender::SurfaceCreate(lrSurfaceDesc());
    const lmMatrix4 expected = P::m_renderState.screenMatrix;
    // With row vectors, these three entries alone give z' = w - z and w' = -w. After the divide,
    // depth 0 lands on -1 and depth 1 on 0.
    EXPECT_EQ(expected(2, 2), -1.0f);
    EXPECT_EQ(expected(3, 2), 1.0f);
    EXPECT_EQ(expected(3, 3), -1.0f);
    // A marker value: selecting the surface anew would overwrite the 5 or raise the flag cleared
    // below, so both surviving shows that the setup was skipped.
    P::m_renderState.screenMatrix(0, 0) = 5.0f;
    P::m_renderState.dirtyVPMatrix = false;
    // Without LR_DRAW_FLUSH the quad stays pending, which gives the selection something to flush.
    lrDrawHelp::DrawRect(0, 0.1f, 0.1f, 0.2f, 0.2f, 0xFFFFFFFF);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 1);
    EXPECT_TRUE(lRender::SurfaceSelect(screen));
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
    EXPECT_EQ(P::m_renderState.screenMatrix(0, 0), 5.0f);
    EXPECT_FALSE(P::m_renderState.dirtyVPMatrix);
    EXPECT_FALSE(lRender::SurfaceSelect(nullptr));
    lRender::Deinit();
}

TEST_F(Renderer, DerivedMatricesAreRecomputedOncePerChange) {
    lRender::Init();
    lRender::SurfaceCreate(lrSurfaceDesc());
    lrRenderState& s = P::m_renderState;
    // The first call has work left from starting up and answers true; the second finds nothing
    // dirty and answers false.
    EXPECT_TRUE(P::UpdateTransforms());
    EXPECT_FALSE(P::UpdateTransforms());

    lmMatrix4 unknown = lmMatrix4::Identity();
    unknown(12) = 7.0f;
    // 3 is not a known transform, so the matrix must be ignored without raising either flag.
    lRender::TransformSet((lrTransformType)3, unknown);
    EXPECT_FALSE(s.dirtyMatrix);
    EXPECT_FALSE(s.dirtyVPMatrix);

    lmMatrix4 world = lmMatrix4::Identity();
    world(12) = 2.0f;
    lmMatrix4 view = lmMatrix4::Identity();
    view(13) = 3.0f;
    lRender::TransformSet(LR_TRANSFORM_WORLD, world);
    EXPECT_TRUE(s.dirtyMatrix);
    // A world change leaves the view-projection flag down; only the view change below raises it.
    EXPECT_FALSE(s.dirtyVPMatrix);
    lRender::TransformSet(LR_TRANSFORM_VIEW, view);
    EXPECT_TRUE(s.dirtyVPMatrix);
    EXPECT_TRUE(P::UpdateTransforms());
    // Both matrices are pure translations, so their product carries the 2 along x from the world
    // and the 3 along y from the view.
    EXPECT_EQ(s.wv(12), 2.0f);
    EXPECT_EQ(s.wv(13), 3.0f);
    EXPECT_EQ(s.ps(2, 2), -1.0f);  // identity projection x the screen's depth mapping
    EXPECT_FALSE(P::UpdateTransforms());
    lRender::Deinit();
}

TEST_F(Renderer, DestroyingTheCurrentShaderFallsBackToTheDefault) {
    lRender::Init();
    EXPECT_EQ(lRender::GetShader(), lRender::GetDefaultShader());
    lrShader2D current;
    {
        // Destroyed while another shader is selected, so its destructor must leave the selection
        // alone.
        lrShader2D other;
        lRender::SetShader(&current);
    }
    EXPECT_EQ(lRender::GetShader(), &current);
    {
        // This one is still selected when its scope ends. Its destructor has to put the default
        // back, or the renderer would keep a pointer to a dead object.
        lrShaderFF temporary;
        lRender::SetShader(&temporary);
    }
    EXPECT_EQ(lRender::GetShader(), lRender::GetDefaultShader());
    lRender::Deinit();
    EXPECT_EQ(lRender::GetShader(), nullptr);
}

// Drawing needs a running renderer and a surface: before, it is refused, not a crash.
TEST_F(Renderer, DrawingWithoutARendererOrASurfaceIsRefused) {
    // The helper's binding calls also run here before Init, so they must work without a running
    // renderer.
    EXPECT_FALSE(drawTriangle());
    EXPECT_NE(log.text().find("the renderer is not running"), std::string::npos);
    lRender::Init();
    log.clear();
    EXPECT_FALSE(drawTriangle());
    EXPECT_NE(log.text().find("no surface"), std::string::npos);
    lRender::SurfaceCreate(lrSurfaceDesc());
    EXPECT_TRUE(drawTriangle());
    lRender::Deinit();
    // Cleared so that the name searched for below can come only from this last refusal, which
    // reports the label passed with the draw.
    log.clear();
    EXPECT_FALSE(drawTriangle());
    EXPECT_NE(log.text().find("drawTriangle"), std::string::npos);
    // The 2D batch after Deinit: its quads are dropped at the flush.
    lrDrawHelp::DrawRect(LR_DRAW_FLUSH, 0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(lrDrawHelp::PendingQuads(), 0);
}

TEST_F(Renderer, DrawsThatDoNotFitTheBoundStreamsAreRefused) {
    lRender::Init();
    lRender::SurfaceCreate(lrSurfaceDesc());
    EXPECT_FALSE(drawTriangle(4));  // more indices than bound
    // Three indices fit the bound size, but index 3 is past the last vertex, 2. The refusal
    // therefore depends on the index values and not on their count.
    static const u16 wild[3] = {0, 1, 3};
    lRender::SetIndexStream(wild, 2, sizeof wild, nullptr);
    EXPECT_FALSE(lRender::PostGeometryAdv(LR_PRIM_TRILIST, 0, 3, __FILE__, "wild", __LINE__));
    EXPECT_NE(log.text().find("draw refused"), std::string::npos);
    lRender::SetIndexStream(kIndices, 2, sizeof kIndices, nullptr);
    // The good indices are bound again, so this refusal and the next come from the primitive type
    // alone.
    EXPECT_FALSE(lRender::PostGeometryAdv(LR_PRIM_POINTLIST, 0, 3, __FILE__, "points", __LINE__));
    EXPECT_FALSE(lRender::PostGeometryAdv(LR_PRIM_USER, 0, 3, __FILE__, "user", __LINE__));
    // The first index is not used: every draw starts at the first bound index.
    EXPECT_TRUE(lRender::PostGeometryAdv(LR_PRIM_TRILIST, 5, 3, __FILE__, "first", __LINE__));
    lRender::Deinit();
}

TEST_F(Renderer, TheCurrentDescriptionIsProgrammedAgainOnlyAfterAReset) {
    lRender::Init();
    lrRenderState& s = P::m_renderState;
    lRender::SetVertexDesc(&triangleDesc());
    EXPECT_EQ(s.posOffset, 0);
    EXPECT_EQ(s.colOffset[0], 12);
    // -1 marks an attribute that the description does not supply.
    EXPECT_EQ(s.texOffset[0], -1);
    // A marker that survives as long as selecting the same description again is skipped. The reset
    // flag forces the programming, which puts back 0 and lowers the flag.
    s.posOffset = 99;
    lRender::SetVertexDesc(&triangleDesc());
    EXPECT_EQ(s.posOffset, 99);
    g_resetWiiVertexDesc = true;
    lRender::SetVertexDesc(&triangleDesc());
    EXPECT_EQ(s.posOffset, 0);
    EXPECT_FALSE(g_resetWiiVertexDesc);

    // Later records of the same usage and index overwrite earlier ones.
    lrVertexDesc twice;
    twice.Reg(0, 0, LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION2D, 0);
    twice.Reg(1, 8, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 3);
    twice.Reg(1, 16, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 3);
    lRender::SetVertexDesc(&twice);
    EXPECT_EQ(s.texOffset[3], 16);
    EXPECT_EQ(s.texStream[3], 1);
    // The triangle's colour offset is gone: a new description replaces the earlier attributes
    // instead of adding to them.
    EXPECT_EQ(s.colOffset[0], -1);
    EXPECT_NE(twice.descID, triangleDesc().descID);
    lRender::Deinit();
}

TEST_F(Renderer, AStreamOfSizeZeroKeepsTheEarlierBinding) {
    lRender::Init();
    lRender::SetVertexStream(2, kTriangle, sizeof(Vertex), sizeof kTriangle, nullptr);
    // Were this call not ignored, the stream would point at the indices. The pointer and the count
    // of 3 (48 / 16) must both stay.
    lRender::SetVertexStream(2, kIndices, 2, 0, nullptr);
    EXPECT_EQ(P::m_renderState.stream[2].pData, (const u8*)kTriangle);
    EXPECT_EQ(P::m_renderState.stream[2].numVerts, 3u);
    lRender::SetIndexStream(kIndices, 2, sizeof kIndices, nullptr);
    lRender::SetIndexStream(kTriangle, 2, 0, nullptr);
    EXPECT_EQ(P::m_renderState.pIndex, kIndices);
    lRender::Deinit();
}

TEST(RendererDeathTest, MalformedDescriptionsHalt) {
    lPlatform_Init();
    EXPECT_DEATH(
        {
            lrVertexDesc d;
            for (int i = 0; i < 21; ++i) d.Reg(0, 0, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 0);
        },
        "Too many vertex elements");
    struct Record {
        u32 type, usage, usageIndex;
    };
    // A valid position goes first in the two-record cases, so that the missing-position check does
    // not halt before the record under test is reached.
    const Record position = {LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION, 0};
    struct Case {
        Record records[2];
        // Cases with one record leave the second zero-filled; the count keeps that filler from
        // being registered.
        int count;
        const char* message;
    } cases[] = {
        {{{LR_VTYPE_FLOAT3, LR_VUSAGE_NORMAL, 0}}, 1, "bGotPosition"},
        {{{LR_VTYPE_FLOAT2, LR_VUSAGE_POSITION, 0}}, 1, "Invalid type specified for position"},
        {{position, {LR_VTYPE_FLOAT3, LR_VUSAGE_COLOUR, 0}}, 2,
         "Invalid type specified for colour \\(should be TYPE_COLOUR\\)"},
        {{position, {LR_VTYPE_COLOUR, LR_VUSAGE_COLOUR, 2}}, 2, "Invalid usage index for colour"},
        {{position, {LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 8}}, 2, "Invalid usage index for texture"},
        {{position, {LR_VTYPE_FLOAT3, LR_VUSAGE_TEXCOORD, 0}}, 2, "Invalid type specified for tex coord"},
        {{position, {LR_VTYPE_FLOAT3, 7, 0}}, 2, "VertexDesc item type not supported"},
    };
    for (const Case& c : cases) {
        // The message is matched as a regular expression against the child's error output, which
        // is why the parentheses in the table are escaped.
        EXPECT_DEATH(
            {
                lrVertexDesc d;
                for (int i = 0; i < c.count; ++i) {
                    const Record& r = c.records[i];
                    d.Reg(0, 0, r.type, r.usage, r.usageIndex);
                }
                lRender::SetVertexDesc(&d);
            },
            c.message);
    }
    // Indices are 16-bit only, so a stride of 4 halts instead of being refused with a report.
    EXPECT_DEATH(lRender::SetIndexStream(kIndices, 4, sizeof kIndices, nullptr), "stride == 2");
}

TEST(Camera, DefaultProjectionAndView) {
    lPlatform_Init();
    lrCamera camera;
    const lmMatrix4& p = camera.projectionMatrix;
    // Multiplies a row vector by the projection and leaves the result undivided; the checks divide
    // by the fourth component themselves.
    auto project = [&](float x, float y, float z) {
        lmMatrix<1, 4, float, lSIMD_WII> v;
        v(0) = x;
        v(1) = y;
        v(2) = z;
        v(3) = 1.0f;
        return v * p;
    };
    const auto nearCentre = project(0, 0, 1);
    EXPECT_NEAR(nearCentre(2) / nearCentre(3), 0.0f, 1e-6f);
    // At distance 1 the right edge lies at x = 1, a half angle of 45 degrees, so the horizontal
    // view spans 90 degrees.
    const auto rightEdge = project(1, 0, 1);
    EXPECT_NEAR(rightEdge(0) / rightEdge(3), 1.0f, 1e-6f);
    const auto far = project(0, 0, 3001);
    EXPECT_NEAR(far(2) / far(3), 1.0f, 1e-3f);
    // The vertical scale is 1.3, so at distance 1 the top edge lies at about y = 1 / 1.3 = 0.77.
    EXPECT_NEAR(p(5), 1.3f, 1e-6f);

    // Placed at (1, 2, 3) looking along -z: the view brings that point to the origin.
    camera.localToWorld.LookAt(lmVector3(1, 2, 3), lmVector3(0, 1, 0), lmVector3(1, 2, 0));
    lRender::Init();
    camera.Select();
    // The product is the identity only if the selected view is the inverse of the camera's
    // placement, in rotation as well as position.
    const lmMatrix4 placementTimesView = camera.localToWorld * P::m_renderState.viewMatrix;
    const lmMatrix4 id = lmMatrix4::Identity();
    for (u32 i = 0; i < 16; ++i) EXPECT_NEAR(placementTimesView(i), id(i), 1e-6f) << i;
    EXPECT_EQ(P::m_renderState.projectionMatrix(5), p(5));
    lRender::Deinit();
}

} // namespace
