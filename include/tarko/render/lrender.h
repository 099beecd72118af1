// The renderer: a static facade over the one render state, the primary surface, the frame's
// clear colour and swap, and PostGeometryAdv, the one entry through which geometry reaches the
// GPU. The main loop calls Init once, SurfaceCreate once for the 640x480 screen, then per
// frame IsReady, BufferClear, the frame's drawing and BufferSwap, and Deinit at exit.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/math/lmmatrix.h"
#include "tarko/platform/ltypes.h"
#include "tarko/render/lrmemcache.h"
#include "tarko/render/lrshader.h"
#include "tarko/render/lrtexture.h"
#include "tarko/render/lrvertexdesc.h"

namespace Tarko_lib {

enum lrTransformType : int {
    LR_TRANSFORM_WORLD = 0,
    LR_TRANSFORM_VIEW = 1,
    LR_TRANSFORM_PROJECTION = 2,
};

struct lrRenderStateCommon {};

struct lrRenderState : lrRenderStateCommon {
    struct VertexStream {
        const u8* pData = nullptr;
        u32 stride = 0;
        lrCacheIdWII* cacheID = nullptr;
        u32 numVerts = 0;
    };
    static constexpr int kNumStreams = 8;
    static constexpr int kNumTextureStages = 8;

    lmMatrix4 worldMatrix = lmMatrix4::Identity();
    lmMatrix4 viewMatrix = lmMatrix4::Identity();
    lmMatrix4 projectionMatrix = lmMatrix4::Identity();
    lmMatrix4 screenMatrix = lmMatrix4::Identity();  // the surface's depth mapping
    lmMatrix4 WVPMatrix = lmMatrix4::Identity();     // derived: world x view x projection
    lmMatrix4 wv = lmMatrix4::Identity();            // derived: world x view
    lmMatrix4 ps = lmMatrix4::Identity();            // derived: projection x screen
    VertexStream stream[kNumStreams];
    const u16* pIndex = nullptr;
    u32 indexStride = 0;
    lrCacheIdWII* indexCacheID = nullptr;
    u32 numIndices = 0;  // indices bound; a draw never reads past them
    lrVertexDesc* curVertexDesc = nullptr;
    bool dirtyMatrix = true;
    bool dirtyVPMatrix = true;
    // Byte offset of each attribute in its stream; -1: absent.
    int posOffset = -1, nrmOffset = -1, colOffset[2] = {-1, -1}, texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int posStream = 0, nrmStream = 0, colStream[2] = {}, texStream[8] = {};
    RcPtr<lrTextureResourceWII> textureRef[kNumTextureStages];
};

struct lrSurfaceDescCommon {
    u32 xRes = 0;
    u32 yRes = 0;
    u32 colourBits = 0;
    u32 alphaBits = 0;
    u32 depthBits = 0;
    u32 stencilBits = 0;
    u32 caps = 0;
};
struct lrSurfaceDesc : lrSurfaceDescCommon {};

class lrSurfaceCommon {
public:
    const lrSurfaceDesc& GetDesc() const { return m_desc; }
    lrSurfaceDesc m_desc;
};
class lrSurface : public lrSurfaceCommon {};

class lrSurfaceTextureInternal;

class lrSurfaceInternal : public lrSurface {
public:
    u32 m_screenWidth = 0;  // the viewport in pixels
    u32 m_screenHeight = 0;
    lrSurfaceTextureInternal* m_surfaceTexture = nullptr;  // null for the screen
};

class lrSurfaceTexture {};

// A surface drawn into a texture. Nothing in this program makes one; the renderer keeps their
// list so that it can forget them.
class lrSurfaceTextureInternal : public lrSurfaceTexture {
public:
    RcPtr<lrTextureResourceWII> m_textureBackBuffer;
    lrSurfaceInternal* m_surface = nullptr;
    bool m_bAlpha = false;
    int m_size = 0;
    u8* m_data = nullptr;
};

class lRender {
public:
    static void Init();
    static void Deinit();
    // Always true here; the main loop skips a frame when false.
    static bool IsReady() { return true; }

    // Creates and selects the primary surface and shows two black frames. Null when it
    // already exists. The description is not consulted: the screen is the display's.
    static lrSurface* SurfaceCreate(const lrSurfaceDesc& desc);
    static void SurfaceDestroy(lrSurface* surface);
    static bool SurfaceSelect(lrSurface* surface);
    static lrSurface* SurfaceGetCurrent();
    static void SurfaceTextureDestroy(lrSurfaceTexture* texture);

    // The colour (0xRRGGBB; the top byte is ignored) the frame is cleared to when it is copied
    // out by the next swap.
    static void BufferClear(u32 colour);
    // Ends the frame (the 2D batch is flushed first) and opens the next.
    static void BufferSwap();

    // Draws count indices of the bound streams with the current shader. Refused (logged,
    // nothing drawn) when no shader is current (before Init, after Deinit) or no surface
    // exists. file, function and line name the calling site.
    static bool PostGeometryAdv(lrPrimitiveType type, int first, int count, const char* file, const char* function,
                                int line);

    // Textures (stage 0 to 7; null clears the stage).
    static void SetTextureResource(int stage, const RcPtr<lrTextureResourceWII>& texture);

    // Vertex descriptions and streams.
    static void SetVertexDesc(lrVertexDesc* desc);
    static void SetVertexStream(u32 stream, const void* data, u32 stride, u32 size, lrCacheIdWII* cacheId);
    static void SetIndexStream(const void* data, u32 stride, u32 size, lrCacheIdWII* cacheId);

    // Shaders and transforms.
    static void SetShader(lrShader* shader);
    static lrShader* GetShader();
    static lrShader* GetDefaultShader();
    static void SetDefaultShader();
    static void TransformSet(lrTransformType type, const lmMatrix4& m);
};

// The renderer's state. Read by the shaders and the draw; tests look at it too.
class lRenderWII_Private {
public:
    // Recomputes the derived matrices when a transform or the surface changed; true when it
    // did.
    static bool UpdateTransforms();

    static lrRenderState m_renderState;
    static lrShader* m_shader;
    static lrShaderFF m_defaultShader;
    static bool m_bPrimarySurfaceCreated;
    static lrSurfaceInternal m_primarySurface;
    static lrSurface* m_defaultSurface;
    static lrSurface* m_currentSurface;
    static lArray<lrSurfaceInternal*, TArrayTrait<3, 8, 16, 16>> m_surfaceList;
    static lArray<lrSurfaceTextureInternal*, TArrayTrait<3, 8, 16, 16>> m_surfaceTextureList;
    static u8* m_dynamicData;
    static u32 m_dynamicPos;
    static u32 m_dynamicSize;
    // Between Init and Deinit: the only time drawing is allowed.
    static bool m_bInitialised;
};

} // namespace Tarko_lib
