// The transform slots and the derived matrices.
#include "tarko/render/lrender.h"

namespace Tarko_lib {

using P = lRenderWII_Private;

// Setting a transform only stores it and raises dirty flags; UpdateTransforms later rebuilds the
// products once, however many changes came before, and passes the state to the current shader.
void lRender::TransformSet(lrTransformType type, const lmMatrix4& m) {
    lrRenderState& s = P::m_renderState;
    switch (type) {
    case LR_TRANSFORM_WORLD: s.worldMatrix = m; break;
    case LR_TRANSFORM_VIEW:
        s.viewMatrix = m;
        s.dirtyVPMatrix = true;
        break;
    case LR_TRANSFORM_PROJECTION:
        s.projectionMatrix = m;
        s.dirtyVPMatrix = true;
        break;
    default: return;
    }
    s.dirtyMatrix = true;
}

bool lRenderWII_Private::UpdateTransforms() {
    lrRenderState& s = m_renderState;
    if (!s.dirtyMatrix) return false;
    s.dirtyMatrix = false;
    // ps uses only the projection and screen matrices, so a change of world matrix alone skips
    // this product.
    if (s.dirtyVPMatrix) {
        s.dirtyVPMatrix = false;
        s.ps = s.projectionMatrix * s.screenMatrix;
    }
    s.wv = s.worldMatrix * s.viewMatrix;
    s.WVPMatrix = s.wv * s.projectionMatrix;
    if (m_shader) m_shader->UpdateTransform(s);
    return true;
}

} // namespace Tarko_lib
