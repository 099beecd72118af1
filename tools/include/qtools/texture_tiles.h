// Texture pixels in the graphics processor's tiled layout: tiles of 4 x 4 pixels run left to
// right, then down. Sides must be multiples of 4.
//
// ARGB 8888 (image type 30, the sprite-bank pages): each tile is 64 bytes: first the (A, R)
// pairs of its 16 pixels, row by row, then their (G, B) pairs.
//
// RGB5A3 (the save banner's pictures): each tile is 32 bytes, its 16 texels row by row, 16 bits
// big-endian each: an opaque texel is 1 RRRRR GGGGG BBBBB, any other 0 AAA RRRR GGGG BBBB.
#pragma once
#include <cstdint>

#include "qtools/image.h"

namespace qtools {

constexpr std::uint32_t kImageTypeArgb8888 = 30;

Bytes tileArgb8888(const Image& image);
// The inverse, for checking and previewing pages: size must be width x height x 4 bytes.
Image untileArgb8888(const Bytes& tiled, unsigned width, unsigned height);

// Each channel is rounded to its nearest step; alpha that rounds to 7 of 7 is opaque.
Bytes tileRgb5a3(const Image& image);
// The inverse (channels widened by repeating their bits): size must be width x height x 2.
Image untileRgb5a3(const Bytes& tiled, unsigned width, unsigned height);

} // namespace qtools
