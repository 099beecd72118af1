// Alignment of an extent within another.
#include "ui/luitypes.h"

namespace Tarko_lib {

namespace {

// One axis: 0 the near edge, 1 the far edge, 2 the centre; `other` for any other code.
float Offset(unsigned int code, float outer, float inner, float other) {
    switch (code) {
        case 0: return 0.0f;
        case 1: return outer - inner;
        case 2: return 0.5f * (outer - inner);
        default: return other;
    }
}

} // namespace

lUIPoint lUICalcAlign(lUIAlign align, const lUIPoint& outer, const lUIPoint& inner) {
    return lUIPoint(Offset((align >> 4) & 0xF, outer.x, inner.x, 0.0f), Offset(align & 0xF, outer.y, inner.y, 0.0f));
}

float lUICalcAlignAxis(lUIAlignAxis axis, float outer, float inner) { return Offset(axis, outer, inner, outer); }

} // namespace Tarko_lib
