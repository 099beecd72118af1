// Texture pixels in the graphics processor's tiled layout, as sprite-bank pages store them.
//
// The page type is ARGB 8888 (image type 30): tiles of 4 x 4 pixels run left to right, then
// down; each tile is 64 bytes: first the (A, R) pairs of its 16 pixels, row by row, then their
// (G, B) pairs. Sides must be multiples of 4.
#pragma once
#include <cstdint>

#include "qtools/image.h"

namespace qtools {

constexpr std::uint32_t kImageTypeArgb8888 = 30;

Bytes tileArgb8888(const Image& image);
// The inverse, for checking and previewing pages: size must be width x height x 4 bytes.
Image untileArgb8888(const Bytes& tiled, unsigned width, unsigned height);

} // namespace qtools
