// Surfaces: the one primary surface (the screen), and the selection of the surface drawn to.
#include "sdk/gx.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

using P = lRenderWII_Private;

// One primary surface stands for the screen, and P::m_currentSurface names the surface being drawn
// to. Creation describes the primary surface from the video setup, selects it and shows two
// cleared frames; a second creation returns null until SurfaceDestroy. SurfaceSelect saves the
// picture of a texture surface being left, then sets up GX and the screen matrix for the next one.
// Both destroy methods clear the current pointer before selecting the default, so the surface
// going away is not copied out.
lrSurface* lRender::SurfaceCreate(const lrSurfaceDesc&) {
    if (P::m_bPrimarySurfaceCreated) {
        lLogSys("WII", "SurfaceCreate: Primary surface already created\n");
        return nullptr;
    }
    lrSurfaceInternal& s = P::m_primarySurface;
    // A null texture marks the screen, which SurfaceSelect does not copy to texture memory when
    // leaving it.
    s.m_surfaceTexture = nullptr;
    const u32 width = MyDemoGetWidth();
    const u32 height = MyDemoGetHeight();
    // These values stand when the format is unknown, giving a surface described as having no
    // depth.
    u32 colourBits = 24, alphaBits = 0, depthBits = 0;
    switch (MyDemoGetFormat()) {
    case 0:
        alphaBits = 8;
        depthBits = 24;
        break;
    case 2:
        colourBits = 16;
        depthBits = 16;
        break;
    case 1:
        colourBits = 18;
        alphaBits = 6;
        depthBits = 24;
        break;
    default:
        lLogSys("WII", "Unknown frame buffer pixel format!\n");
        break;
    }
    lLogSys("WII", "PrimarySurface: %d x %d - %d bpp - %d depth\n", (int)width, (int)height, (int)colourBits,
            (int)depthBits);
    s.m_desc.xRes = width;
    s.m_desc.yRes = height;
    s.m_desc.colourBits = colourBits;
    s.m_desc.alphaBits = alphaBits;
    s.m_desc.depthBits = depthBits;
    s.m_desc.stencilBits = 0;
    s.m_desc.caps = 0;
    s.m_screenWidth = width;
    s.m_screenHeight = height;
    P::m_bPrimarySurfaceCreated = true;
    MyDemoBeforeRender();
    SurfaceSelect(&s);
    // Two black frames.
    for (int i = 0; i < 2; ++i) {
        BufferClear(0xFF000000u);
        BufferSwap();
    }
    return &s;
}

void lRender::SurfaceDestroy(lrSurface* surface) {
    if (surface != &P::m_primarySurface) return;
    P::m_bPrimarySurfaceCreated = false;
    // A surface that is gone cannot be drawn to: drawing is refused until another is selected.
    if (P::m_currentSurface == surface) {
        // Queued drawing goes out while its surface is still the current one.
        lrDrawHelp::Flush();
        P::m_currentSurface = nullptr;
        if (P::m_defaultSurface && P::m_defaultSurface != surface) SurfaceSelect(P::m_defaultSurface);
    }
}

// The flush comes first, so queued drawing is sent even when the call then fails on null or finds
// the surface already current.
bool lRender::SurfaceSelect(lrSurface* surface) {
    lrDrawHelp::Flush();
    if (!surface) return false;
    if (surface == P::m_currentSurface) return true;
    const lrSurfaceInternal* current = static_cast<const lrSurfaceInternal*>(P::m_currentSurface);
    if (current && current->m_surfaceTexture) {
        // The picture drawn into a texture surface goes to its texture memory.
        GXDrawDone();
        GXSetTexCopySrc(0, 0, (u16)current->m_screenWidth, (u16)current->m_screenHeight);
        GXSetTexCopyDst((u16)current->m_screenWidth, (u16)current->m_screenHeight, GX_TF_RGBA8, GX_FALSE);
        // GX_TRUE also clears the frame buffer after the copy, so the next surface does not start
        // with this picture.
        GXCopyTex(current->m_surfaceTexture->m_data, GX_TRUE);
        GXPixModeSync();
    }
    const lrSurfaceInternal* next = static_cast<const lrSurfaceInternal*>(surface);
    GXDrawDone();
    const bool alpha = next->m_surfaceTexture && next->m_surfaceTexture->m_bAlpha;
    // The alpha format keeps 6 bits for each channel instead of 8 for colour, so it is chosen only
    // for texture surfaces that need alpha.
    GXSetPixelFmt(alpha ? GX_PF_RGBA6_Z24 : GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    GXSetViewport(0.0f, 0.0f, (f32)next->m_screenWidth, (f32)next->m_screenHeight, 0.0f, 1.0f);
    GXSetScissor(0, 0, next->m_screenWidth, next->m_screenHeight);
    lrRenderState& s = P::m_renderState;
    s.screenMatrix = lmMatrix4::Identity();
    s.screenMatrix(2, 2) = -1.0f;
    s.screenMatrix(3, 2) = 1.0f;
    s.screenMatrix(3, 3) = -1.0f;
    // Both flags are needed: UpdateTransforms returns early without the first and rebuilds ps,
    // which includes screenMatrix, only with the second.
    s.dirtyMatrix = s.dirtyVPMatrix = true;
    P::m_currentSurface = surface;
    return true;
}

lrSurface* lRender::SurfaceGetCurrent() { return P::m_currentSurface; }

// Takes the texture off the list without freeing it here. The default surface is selected only if
// the texture was listed and no surface is current.
void lRender::SurfaceTextureDestroy(lrSurfaceTexture* texture) {
    if (!texture) return;
    lrSurfaceTextureInternal* t = static_cast<lrSurfaceTextureInternal*>(texture);
    if (P::m_currentSurface && P::m_currentSurface == t->m_surface) P::m_currentSurface = nullptr;
    lLogSys("WII", "SurfaceTextureDestroy\n");
    for (int i = 0; i < P::m_surfaceTextureList.Size(); ++i) {
        if (P::m_surfaceTextureList(i) != t) continue;
        P::m_surfaceTextureList.Remove(i, 1);
        if (!P::m_currentSurface && P::m_defaultSurface) SurfaceSelect(P::m_defaultSurface);
        return;
    }
}

} // namespace Tarko_lib
