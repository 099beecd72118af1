// The 2D draw batch: every sprite, glyph and filled rectangle reaches the screen through it.
// Screen-aligned quads are collected into one batch of up to 1000 and sent to the GPU as one
// indexed triangle list whenever the texture or the draw state changes, when a caller asks,
// when the batch is full, and at every buffer swap and surface change.
//
// Positions are fractions of the screen, (0, 0) top-left to (1, 1) bottom-right, or pixels of
// the current surface with LR_DRAW_PIXELS; colours are 0xAARRGGBB.
#pragma once
#include "tarko/platform/ltypes.h"
#include "tarko/render/lresource.h"
#include "tarko/render/lrtexture.h"

namespace Tarko_lib {

// Draw flags, the first argument of every entry point.
enum : u32 {
    LR_DRAW_FLUSH = 0x001,         // flush the batch right after this quad
    LR_DRAW_NO_OFFSET = 0x002,     // skip the coordinate offset and scale (0 and 1: no change)
    LR_DRAW_POINT_SAMPLE = 0x004,
    LR_DRAW_PIXELS = 0x008,        // coordinates are pixels of the current surface
    LR_DRAW_CENTRED = 0x020,       // DrawRect: (x, y) is the centre
    LR_DRAW_IMMEDIATE = 0x100,     // draw now with the current shader
    LR_DRAW_NO_ALPHA_BLEND = 0x200,
    LR_DRAW_WRAP = 0x400,
};

class lrDrawHelp {
public:
    // An untextured rectangle with corners (x, y) and (x + w, y + h), or centred on (x, y) with
    // LR_DRAW_CENTRED. A rectangle of zero width or height adds nothing.
    static void DrawRect(u32 flags, float x, float y, float w, float h, u32 colour);
    // A textured quad with free corners: the four corner positions, then the four texture
    // coordinates, in the corner order top-left, top-right, bottom-left, bottom-right (the
    // outline runs 0, 1, 3, 2); corner i takes colour i. Coinciding corners still add a quad.
    static void DrawSubBitmap(u32 flags, RcPtr<lrTextureResourceWII> texture, float x0, float y0, float x1, float y1,
                              float x2, float y2, float x3, float y3, float u0, float v0, float u1, float v1, float u2,
                              float v2, float u3, float v3, u32 c0, u32 c1, u32 c2, u32 c3);
    // Draws and empties the batch; nothing happens when it is empty.
    static void Flush();

    // Quads pending in the batch, and the flushes that sent quads to the renderer since the
    // program started.
    static int PendingQuads();
    static u32 FlushCount();
};

} // namespace Tarko_lib
