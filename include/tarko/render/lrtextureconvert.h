// Conversion of linear pixels (rows of `width` pixels, top row first) into the tiled layouts
// the GPU reads. Tiles run left to right, then down; inside a tile pixels run row by row.
// Pixels of a partial tile beyond the image are not written. Every multi-byte value the GPU
// reads is big-endian.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Bytes of the tiled layout of a width x height image: 4x4 tiles of 64 bytes (32-bit), 4x4
// tiles of 32 bytes (16-bit), 8x4 tiles of 32 bytes (8-bit).
u32 TiledSize32(u32 width, u32 height);
u32 TiledSize16(u32 width, u32 height);
u32 TiledSize8(u32 width, u32 height);

// 32-bit pixels of bytes b0 b1 b2 b3 (A R G B): each 64-byte tile holds the (b0, b1) pairs of
// its 16 pixels, then their (b2, b3) pairs. The bytes are not reordered.
void ConvertImage32(const u8* src, u32 width, u32 height, u8* dst);

// Big-endian 16-bit pixels. Without exchange the 5-bit fields at bits 0-4 and 11-15 trade
// places (blue-green-red 565 becomes the GPU's red-green-blue 565); with it the word is
// copied as it is.
void ConvertImage16(const u8* src, u32 width, u32 height, u8* dst, bool exchange);

// One byte per pixel, in 8x4 tiles: palette indices, and equally intensities.
void ConvertImageCI8(const u8* src, u32 width, u32 height, u8* dst);

} // namespace Tarko_lib
