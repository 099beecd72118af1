// Binding what a draw reads: textures (converted to the GPU's tiled layout on first bind after
// a change), the vertex description, and the vertex and index streams.
#include "sdk/gx.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrender.h"
#include "tarko/render/lrtextureconvert.h"

namespace Tarko_lib {

// Each setter records what a draw reads in the shared P::m_renderState, and textures and the
// vertex layout also go to GX. An ordinary texture without a valid GPU object gets one built from
// level 0 before it is loaded into its stage. A vertex description becomes a stream number and
// byte offset for each attribute plus the GX_VTXFMT0 format, while vertex and index streams are
// flushed from the CPU cache and noted. Setting this flag makes the next SetVertexDesc program GX
// again even for the description already current.
bool g_resetWiiVertexDesc = false;
u32 lrVertexDesc::curdescID = 0;

using P = lRenderWII_Private;

namespace {

// Callers pass fixed line numbers, so the reported line does not follow the code when it moves.
// With a null message the expression is the only text.
[[noreturn]] void failDesc(const char* message, int line, const char* expression) {
    if (message) lLogFmt("%s", message);
    lPlatform_FailAssert("SetVertexDesc", "lrstreamwii.cpp", line, expression);
}

// Builds the GPU texture object from level 0; false when texture memory ran out.
bool buildTextureObject(lrTextureResourceWII& t) {
    const u32 w = t.GetWidth(), h = t.GetHeight();
    const u32 format = t.GetGPUFormat();
    // Whole tiles are counted, so a 2 x 2 RGB565 image takes one 4 x 4 tile of 32 bytes, not 8.
    const u32 size = format == LR_WII_TF_RGBA8 ? TiledSize32(w, h) : format == LR_WII_TF_RGB565 ? TiledSize16(w, h)
                                                                                              : TiledSize8(w, h);
    u8* level0 = t.GetMipMapData(0);
    // Pixels already in tiled order are used in place. texdata then points into the texture's own
    // block, which is why the destructor does not free it separately.
    if (t.preswizzled) {
        t.texdata = level0;
    } else {
        // A buffer left from an earlier build is reused, so a dirty texture is converted again
        // without a new allocation.
        if (!t.texdata) t.texdata = (u8*)MEMAllocFromAllocator(&MyDemoAllocator2, size);
        if (!t.texdata) {
            lLogSys("WII", "SetTextureResource: no texture memory for %u x %u\n", w, h);
            return false;
        }
        switch (format) {
        case LR_WII_TF_RGBA8: ConvertImage32(level0, w, h, t.texdata); break;
        case LR_WII_TF_RGB565: {
            const bool exchange = (t.format & lrTextureResourceWII::kExchange) != 0;
            if (exchange) lLogFmt("  Converting invert\n");
            // Without the exchange bit the top and bottom five bits of each pixel are swapped,
            // turning 0xF800 into 0x001F; with it the value is kept.
            ConvertImage16(level0, w, h, t.texdata, exchange);
            break;
        }
        default: ConvertImageCI8(level0, w, h, t.texdata); break;
        }
    }
    // The GPU reads main memory, not the CPU cache, so the pixels must be written back before a
    // draw samples them.
    DCFlushRange(t.texdata, size);
    if (format == LR_WII_TF_C8) {
        GXInitTlutObj(&t.tlutObj, t.GetTableData(), GX_TL_RGB5A3, 256);
        DCFlushRange(t.GetTableData(), lrTextureResourceWII::kColourTableSize);
        GXInitTexObjCI(&t.texObj, t.texdata, (u16)w, (u16)h, GX_TF_C8, GX_REPEAT, GX_REPEAT, GX_FALSE, GX_TLUT0);
    } else {
        GXInitTexObj(&t.texObj, t.texdata, (u16)w, (u16)h, (GXTexFmt)format, GX_REPEAT, GX_REPEAT, GX_FALSE);
    }
    GXInitTexObjLOD(&t.texObj, GX_LIN_MIP_LIN, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
    t.validObj = true;
    return true;
}

} // namespace

// Elements are only collected here and reach GX through SetVertexDesc. Each field is stored in 16
// bits, so offsets must stay below 65536.
void lrVertexDesc::Reg(u32 stream, u32 offset, u32 type, u32 usage, u32 usageIndex) {
    if (desc.Size() >= kMaxValues)
        lPlatform_FailAssert("Reg", "lrstreamwii.cpp", __LINE__,
                             "!( \"lrVertexDesc::Reg: Too many vertex elements (20 at most)\" )");
    desc.Push(Value{(u16)stream, (u16)offset, (u16)type, (u16)usage, (u16)usageIndex});
}

void lRender::SetTextureResource(int stage, const RcPtr<lrTextureResourceWII>& texture) {
    if (stage < 0 || stage >= lrRenderState::kNumTextureStages) return;
    RcPtr<lrTextureResourceWII>& slot = P::m_renderState.textureRef[stage];
    if (!texture) {
        slot = nullptr;
        return;
    }
    if (slot == texture) return;
    lrTextureResourceWII& t = *texture.pointee;
    if (t.format & lrTextureResourceWII::kRenderTarget) {
        lAssertReport(t.validObj, "SetTextureResource", "lrstreamwii.cpp", 404, "texture->validObj");
        // The GPU itself writes a render target's pixels, so nothing is converted, but texels
        // cached from its earlier contents must be dropped.
        GXInvalidateTexAll();
    } else {
        if (t.dirty) t.dirty = t.validObj = false;
        // On failure validObj stays false and the slot is emptied, so the next bind of this
        // texture tries the build again.
        if (!t.validObj && !buildTextureObject(t)) {
            slot = nullptr;
            return;
        }
    }
    // A colour-index texture object names its palette by the slot GX_TLUT0, so the palette has to
    // be loaded there as well.
    if (t.GetGPUFormat() == LR_WII_TF_C8) GXLoadTlut(&t.tlutObj, GX_TLUT0);
    GXLoadTexObj(&t.texObj, (GXTexMapID)stage);
    slot = texture;
}

// Gathers the elements first, in whatever order they were registered, then programs GX. Position
// at 0, colour 0 at 12 and texture coordinate 0 at 16 give posOffset 0, colOffset[0] 12 and
// texOffset[0] 16, with the rest left at -1. If a usage and index occur twice, the later element
// wins.
void lRender::SetVertexDesc(lrVertexDesc* desc) {
    lrRenderState& s = P::m_renderState;
    if (desc == s.curVertexDesc && !g_resetWiiVertexDesc) return;
    g_resetWiiVertexDesc = false;
    // -1 marks an absent attribute, because 0 is a valid offset.
    s.posOffset = s.nrmOffset = -1;
    s.colOffset[0] = s.colOffset[1] = -1;
    for (int& o : s.texOffset) o = -1;

    bool gotPosition = false, positionXY = false;
    GXCompCnt colourCount[2] = {GX_CLR_RGBA, GX_CLR_RGBA};
    GXCompType colourType[2] = {GX_RGBA8, GX_RGBA8};
    for (int i = 0; desc && i < desc->desc.Size(); ++i) {
        const lrVertexDesc::Value& v = desc->desc(i);
        switch (v.usage) {
        case LR_VUSAGE_POSITION:
        case LR_VUSAGE_POSITION2D:
            s.posOffset = v.offset;
            s.posStream = v.stream;
            // A 2D position must still be registered as FLOAT3; only the component count given to
            // GX drops to two.
            positionXY = v.usage == LR_VUSAGE_POSITION2D;
            gotPosition = true;
            if (v.type != LR_VTYPE_FLOAT3)
                failDesc("lRender::SetVertexDesc: Invalid type specified for position\n", 763, "0");
            break;
        case LR_VUSAGE_NORMAL:
            s.nrmOffset = v.offset;
            s.nrmStream = v.stream;
            if (v.type != LR_VTYPE_FLOAT3)
                failDesc("lRender::SetVertexDesc: Invalid type specified for normal\n", 787, "0");
            break;
        case LR_VUSAGE_COLOUR:
            if (v.usageIndex > 1)
                failDesc("lRender::SetVertexDesc: Invalid usage index for colour (0 or 1 valid)\n", 799, "0");
            s.colOffset[v.usageIndex] = v.offset;
            s.colStream[v.usageIndex] = v.stream;
            if (v.type == LR_VTYPE_COLOUR) {
                colourCount[v.usageIndex] = GX_CLR_RGBA;
                colourType[v.usageIndex] = GX_RGBA8;
            } else if (v.type == LR_VTYPE_COLOUR565) {
                colourCount[v.usageIndex] = GX_CLR_RGB;
                colourType[v.usageIndex] = GX_RGB565;
            } else {
                failDesc("lRender::SetVertexDesc: Invalid type specified for colour (should be TYPE_COLOUR)\n", 815,
                         "0");
            }
            break;
        case LR_VUSAGE_TEXCOORD:
            if (v.usageIndex > 7)
                failDesc("lRender::SetVertexDesc: Invalid usage index for texture (0-7 valid)\n", 827, "0");
            s.texOffset[v.usageIndex] = v.offset;
            s.texStream[v.usageIndex] = v.stream;
            if (v.type != LR_VTYPE_FLOAT2)
                failDesc("lRender::SetVertexDesc: Invalid type specified for tex coord\n", 844, "0");
            break;
        default: failDesc(nullptr, 880, "!\"VertexDesc item type not supported\"");
        }
    }
    // Attributes enabled by the previous description would otherwise stay on and change the vertex
    // layout GX expects.
    GXClearVtxDesc();
    if (!gotPosition) failDesc(nullptr, 892, "bGotPosition");
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, positionXY ? GX_POS_XY : GX_POS_XYZ, GX_F32, 0);
    if (s.nrmOffset != -1) {
        GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
    }
    for (int c = 0; c < 2; ++c) {
        if (s.colOffset[c] == -1) continue;
        const GXAttr attr = (GXAttr)(GX_VA_CLR0 + c);
        GXSetVtxDesc(attr, GX_INDEX16);
        GXSetVtxAttrFmt(GX_VTXFMT0, attr, colourCount[c], colourType[c], 0);
    }
    for (int t = 0; t < 8; ++t) {
        if (s.texOffset[t] == -1) continue;
        const GXAttr attr = (GXAttr)(GX_VA_TEX0 + t);
        GXSetVtxDesc(attr, GX_INDEX16);
        GXSetVtxAttrFmt(GX_VTXFMT0, attr, GX_TEX_ST, GX_F32, 0);
    }
    // Descriptions are compared by address alone, so elements added to the current one take effect
    // only after g_resetWiiVertexDesc is set.
    s.curVertexDesc = desc;
}

// Keeps the pointer without copying the data. An empty stream leaves the previous binding in
// place, and a partial last vertex is not counted: 100 bytes at stride 24 give 4 vertices.
void lRender::SetVertexStream(u32 stream, const void* data, u32 stride, u32 size, lrCacheIdWII* cacheId) {
    lAssertReport(stream < (u32)lrRenderState::kNumStreams, "SetVertexStream", "lrstreamwii.cpp", __LINE__,
                  "stream < 8");
    if (size == 0) return;
    lAssertReport(stride != 0, "SetVertexStream", "lrstreamwii.cpp", __LINE__, "stride != 0");
    DCFlushRange(const_cast<void*>(data), size);
    // The GPU's vertex cache may still hold old values for these addresses, so it is emptied after
    // the flush.
    GXInvalidateVtxCache();
    lrRenderState::VertexStream& v = P::m_renderState.stream[stream];
    v.pData = (const u8*)data;
    v.stride = stride;
    v.cacheID = cacheId;
    v.numVerts = size / stride;
}

// Indices are read as u16, hence the fixed stride of 2; 12 bytes give 6 indices.
void lRender::SetIndexStream(const void* data, u32 stride, u32 size, lrCacheIdWII* cacheId) {
    lAssertReport(stride == 2, "SetIndexStream", "lrstreamwii.cpp", 979, "stride == 2");
    if (size == 0) return;
    DCFlushRange(const_cast<void*>(data), size);
    lrRenderState& s = P::m_renderState;
    s.pIndex = (const u16*)data;
    s.indexStride = stride;
    s.indexCacheID = cacheId;
    s.numIndices = size / stride;
}

} // namespace Tarko_lib
