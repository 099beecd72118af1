// The shaders: the fixed-function 3D shader, the 2D shader, and the one GPU draw they share.
#include "sdk/gx.h"
#include "tarko/platform/llog.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

namespace {

// True when every index of the draw lies inside the bound index list and inside the vertex
// streams of every attribute the description uses: a draw never reads past the memory it was
// given.
bool indicesInRange(const lrRenderState& s, u32 count) {
    if (!s.pIndex || count > s.numIndices) return false;
    u32 verts = 0xFFFFFFFFu;
    auto limit = [&](int offset, int stream) {
        if (offset == -1) return;
        const lrRenderState::VertexStream& v = s.stream[stream];
        const u32 n = v.pData ? v.numVerts : 0;
        if (n < verts) verts = n;
    };
    limit(s.posOffset, s.posStream);
    limit(s.nrmOffset, s.nrmStream);
    for (int c = 0; c < 2; ++c) limit(s.colOffset[c], s.colStream[c]);
    for (int t = 0; t < 8; ++t) limit(s.texOffset[t], s.texStream[t]);
    u32 highest = 0;
    for (u32 i = 0; i < count; ++i)
        if (s.pIndex[i] > highest) highest = s.pIndex[i];
    return highest < verts;
}

// The row-vector matrices of the renderer become the GPU's column-vector ones by
// transposition, and the depth offset changes sign for the GPU's clip depth, which runs from
// -w at the near plane to 0 at the far one.
void setProjection(const lmMatrix4& m, GXProjectionType type) {
    Mtx44 projection;
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) projection[r][c] = m(c, r);
    projection[2][3] = -projection[2][3];
    GXSetProjection(projection, type);
}

void setArray(GXAttr attr, const lrRenderState& s, int offset, int stream) {
    const lrRenderState::VertexStream& v = s.stream[stream];
    GXSetArray(attr, v.pData + offset, (u8)v.stride);
}

} // namespace

bool lrShaderWII::ProcessGeometry(const lrRenderState& s, lrPrimitiveType type, u32, u32 count) {
    GXPrimitive primitive;
    switch (type) {
    case LR_PRIM_TRILIST: primitive = GX_TRIANGLES; break;
    case LR_PRIM_LINELIST: primitive = GX_LINES; break;
    case LR_PRIM_TRISTRIP: primitive = GX_TRIANGLESTRIP; break;
    default: return false;
    }
    if (!s.curVertexDesc || s.posOffset == -1 || count > 0xFFFF || !indicesInRange(s, count)) {
        lLogSys("WII", "ProcessGeometry: %u indices do not fit the bound streams; draw refused\n", count);
        return false;
    }

    GXSetZMode(m_drawContext.zEnable, GX_LEQUAL, m_drawContext.zWriteEnable);
    // Blending is on for every draw.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
    switch (m_drawContext.cullMode) {
    case LR_CULL_ANTICLOCKWISE: GXSetCullMode(GX_CULL_BACK); break;
    case LR_CULL_CLOCKWISE: GXSetCullMode(GX_CULL_FRONT); break;
    default: GXSetCullMode(GX_CULL_NONE); break;
    }

    const GXChannelID channel = s.colOffset[0] != -1 ? GX_COLOR0A0 : GX_COLOR_NULL;
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_DISABLE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTevStages(1);
    if (s.textureRef[0]) {
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTexGens(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, channel);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        // The vertex alpha modulates the texture's, so that sprite fades and see-through
        // colours reach textured quads.
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    } else {
        GXSetNumTexGens(0);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, channel);
        GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    }
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);

    setArray(GX_VA_POS, s, s.posOffset, s.posStream);
    if (s.nrmOffset != -1) setArray(GX_VA_NRM, s, s.nrmOffset, s.nrmStream);
    for (int c = 0; c < 2; ++c)
        if (s.colOffset[c] != -1) setArray((GXAttr)(GX_VA_CLR0 + c), s, s.colOffset[c], s.colStream[c]);
    for (int t = 0; t < 8; ++t)
        if (s.texOffset[t] != -1) setArray((GXAttr)(GX_VA_TEX0 + t), s, s.texOffset[t], s.texStream[t]);

    // Every draw starts at the first bound index.
    const bool normal = s.nrmOffset != -1;
    const bool colour[2] = {s.colOffset[0] != -1, s.colOffset[1] != -1};
    GXBegin(primitive, GX_VTXFMT0, (u16)count);
    for (u32 i = 0; i < count; ++i) {
        const u16 index = s.pIndex[i];
        GXPosition1x16(index);
        if (normal) GXNormal1x16(index);
        if (colour[0]) GXColor1x16(index);
        if (colour[1]) GXColor1x16(index);
        for (int t = 0; t < 8; ++t)
            if (s.texOffset[t] != -1) GXTexCoord1x16(index);
    }
    GXEnd();
    if (!s.stream[0].cacheID) GXDrawDone();
    return true;
}

bool lrShaderFF::ProcessGeometry(const lrRenderState& s, lrPrimitiveType type, u32 first, u32 count) {
    setProjection(s.ps, GX_PERSPECTIVE);
    // World x view, transposed, with z negated: the GPU's eye looks down -z, ours down +z.
    Mtx position;
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 4; ++c) position[r][c] = r == 2 ? -s.wv(c, r) : s.wv(c, r);
    GXLoadPosMtxImm(position, GX_PNMTX0);
    return lrShaderWII::ProcessGeometry(s, type, first, count);
}

bool lrShader2D::ProcessGeometry(const lrRenderState& s, lrPrimitiveType type, u32 first, u32 count) {
    setProjection(s.screenMatrix, GX_ORTHOGRAPHIC);
    Mtx position;
    MTXIdentity(position);
    GXLoadPosMtxImm(position, GX_PNMTX0);
    return lrShaderWII::ProcessGeometry(s, type, first, count);
}

} // namespace Tarko_lib
