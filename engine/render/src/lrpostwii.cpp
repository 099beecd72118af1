// The one entry through which geometry reaches the GPU.
#include "tarko/platform/llog.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

using P = lRenderWII_Private;

bool lRender::PostGeometryAdv(lrPrimitiveType type, int first, int count, const char* file, const char* function,
                              int line) {
    // The log names only the first failing condition, in the order tested here.
    if (!P::m_bInitialised || !P::m_shader || !P::m_currentSurface) {
        lLogSys("WII", "PostGeometryAdv: %s; draw from %s (%s:%d) refused\n",
                !P::m_bInitialised ? "the renderer is not running" : !P::m_shader ? "no shader" : "no surface",
                function ? function : "?", file ? file : "?", line);
        return false;
    }
    // An empty draw fails silently; stopping negatives here also keeps the cast below from turning
    // -1 into 4294967295.
    if (count <= 0) return false;
    // Must come before the shader runs, since ProcessGeometry loads its matrices from the render
    // state.
    lRenderWII_Private::UpdateTransforms();
    return P::m_shader->ProcessGeometry(P::m_renderState, type, (u32)first, (u32)count);
}

} // namespace Tarko_lib
