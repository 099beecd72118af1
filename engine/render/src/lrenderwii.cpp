// The renderer's state, start and stop, and the current shader.
#include "sdk/gx.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

lrRenderState lRenderWII_Private::m_renderState;
lrShader* lRenderWII_Private::m_shader = nullptr;
lrShaderFF lRenderWII_Private::m_defaultShader;
bool lRenderWII_Private::m_bPrimarySurfaceCreated = false;
lrSurfaceInternal lRenderWII_Private::m_primarySurface;
lrSurface* lRenderWII_Private::m_defaultSurface = nullptr;
lrSurface* lRenderWII_Private::m_currentSurface = nullptr;
lArray<lrSurfaceInternal*, TArrayTrait<3, 8, 16, 16>> lRenderWII_Private::m_surfaceList;
lArray<lrSurfaceTextureInternal*, TArrayTrait<3, 8, 16, 16>> lRenderWII_Private::m_surfaceTextureList;
u8* lRenderWII_Private::m_dynamicData = nullptr;
u32 lRenderWII_Private::m_dynamicPos = 0;
u32 lRenderWII_Private::m_dynamicSize = 0;
bool lRenderWII_Private::m_bInitialised = false;

using P = lRenderWII_Private;

void lRender::Init() {
    lLogSys("WII", "Render Init\n");
    // Assigned directly rather than through SetShader, so Select does not run while the state
    // below is still being reset.
    P::m_shader = &P::m_defaultShader;
    P::m_bPrimarySurfaceCreated = false;
    lrRenderState& s = P::m_renderState;
    s.worldMatrix = s.viewMatrix = s.projectionMatrix = s.screenMatrix = s.WVPMatrix = lmMatrix4::Identity();
    s.indexCacheID = nullptr;
    s.curVertexDesc = nullptr;
    s.dirtyMatrix = s.dirtyVPMatrix = true;
    GXSetMisc(GX_MT_XF_FLUSH, 8);
    // With no current surface, PostGeometryAdv refuses every draw until one is set.
    P::m_defaultSurface = P::m_currentSurface = nullptr;
    P::m_dynamicSize = 4096;
    // A second Init without Deinit keeps the buffer it has.
    if (!P::m_dynamicData) P::m_dynamicData = (u8*)lPlatform_ReleaseAlloc(L_MEM_RENDER, P::m_dynamicSize);
    P::m_dynamicPos = 0;
    P::m_bInitialised = true;
}

void lRender::Deinit() {
    lLogSys("WII", "Render Deinit\n");
    // Leaves no current shader, so a shader destroyed later does not match it and the default is
    // not selected again.
    SetShader(nullptr);
    for (RcPtr<lrTextureResourceWII>& t : P::m_renderState.textureRef) t = nullptr;
    // Going down from the last index keeps the indices still to be visited valid even if
    // destroying an entry shortens the list.
    for (int i = P::m_surfaceTextureList.Size() - 1; i >= 0; --i) SurfaceTextureDestroy(P::m_surfaceTextureList(i));
    P::m_surfaceTextureList.Empty(0);
    for (int i = P::m_surfaceList.Size() - 1; i >= 0; --i) SurfaceDestroy(P::m_surfaceList(i));
    P::m_surfaceList.Empty(0);
    // The check matters for the statistics: lPlatform_ReleaseFree counts a null pointer in
    // totalFrees too. Clearing the pointer afterwards makes the next Init allocate a new buffer.
    if (P::m_dynamicData) lPlatform_ReleaseFree(P::m_dynamicData);
    P::m_dynamicData = nullptr;
    P::m_bInitialised = false;
}

// Keeps the bare pointer without taking ownership. Null is accepted, skips Select and leaves draws
// refused.
void lRender::SetShader(lrShader* shader) {
    P::m_shader = shader;
    if (shader) shader->Select(P::m_renderState);
}

lrShader* lRender::GetShader() { return P::m_shader; }
lrShader* lRender::GetDefaultShader() { return &P::m_defaultShader; }
void lRender::SetDefaultShader() { SetShader(&P::m_defaultShader); }

// Keeps m_shader from dangling when a short-lived shader, such as the one on the stack in
// DrawBatch::Flush, dies while current. The default is excluded because it would otherwise select
// itself during its own destruction.
lrShader::~lrShader() {
    if (lRender::GetShader() == this && this != lRender::GetDefaultShader()) lRender::SetDefaultShader();
}

} // namespace Tarko_lib
