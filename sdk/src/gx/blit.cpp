// The blit: rows of a 1:1 textured rectangle, the path most sprite and glyph pixels take.
#include "pixel_math.h"

namespace sdkgx {

void blitRow(u32* dst, const u32* src, int n, const u32* color, bool blend, u32 orMask) {
    for (int i = 0; i < n; ++i) {
        u32 s = color ? modulate(src[i], *color) : src[i];
        if (blend) s = blendAlpha(s, dst[i]);
        dst[i] = s | orMask;
    }
}

} // namespace sdkgx
