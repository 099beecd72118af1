// Shaders decide how the bound geometry is transformed and coloured. The renderer keeps one
// current shader; lRender::PostGeometryAdv brings the derived matrices up to date and hands
// the draw to the shader's ProcessGeometry.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

struct lrRenderState;

enum lrCullMode : int {
    LR_CULL_ANTICLOCKWISE = 0,
    LR_CULL_CLOCKWISE = 1,
    LR_CULL_NONE = 2,
};

enum lrPrimitiveType : int {
    LR_PRIM_TRILIST = 0,
    LR_PRIM_LINELIST = 1,
    LR_PRIM_POINTLIST = 2,
    LR_PRIM_TRISTRIP = 3,
    LR_PRIM_USER = 0x100,
};

struct lrDrawContext {
    bool alphaBlendEnable = true;
    bool zEnable = true;
    bool zWriteEnable = true;
    lrCullMode cullMode = LR_CULL_NONE;
};

class lrShaderCommon {
public:
    virtual ~lrShaderCommon() = default;
};

class lrShader : public lrShaderCommon {
public:
    lrShader() = default;
    lrShader(const lrShader&) = delete;
    lrShader& operator=(const lrShader&) = delete;
    // Destroying the current shader, unless it is the default one, makes the default shader
    // current.
    ~lrShader() override;
    virtual bool Select(const lrRenderState& state) = 0;
    virtual bool UpdateTransform(const lrRenderState& state) = 0;
    virtual bool ProcessGeometry(const lrRenderState& state, lrPrimitiveType type, u32 first, u32 count) = 0;
};

// The one GPU draw: indexed geometry from the bound streams, source-alpha blending, the
// less-or-equal depth test, and one combiner stage (texture x vertex colour, or the vertex
// colour alone).
class lrShaderWII : public lrShader {
public:
    bool Select(const lrRenderState&) override { return true; }
    bool UpdateTransform(const lrRenderState&) override { return true; }
    bool ProcessGeometry(const lrRenderState& state, lrPrimitiveType type, u32 first, u32 count) override;

    lrDrawContext m_drawContext;
};

// Fixed-function 3D: world x view into the position matrix, the projection (with the
// surface's depth mapping) as a perspective projection.
class lrShaderFF : public lrShaderWII {
public:
    bool ProcessGeometry(const lrRenderState& state, lrPrimitiveType type, u32 first, u32 count) override;
};

// Positions already in clip space, drawn with an orthographic projection.
class lrShader2D : public lrShaderWII {
public:
    bool ProcessGeometry(const lrRenderState& state, lrPrimitiveType type, u32 first, u32 count) override;
};

} // namespace Tarko_lib
