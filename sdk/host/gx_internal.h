#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// The picture last copied to a display buffer (RGBA bytes, rows of width pixels), or null
// when nothing was copied there.
const u8* displayBuffer(const void* address, int* width, int* height);

// Draws and copies GX refused since start (drawing before GXInit, undrawable textures, ...).
long gxRefusedCount();

// Pixels drawn through the general per-pixel combiner since start: the set-ups the game uses
// all have paths of their own, so tests can tell when a caller's set-up misses its path.
long gxGeneralPixelCount();

// The scalar reference: every pixel through the general per-pixel combiner, with no fast
// path. Tests draw scenes both ways and compare the bytes.
void gxSetReferenceOnly(bool on);

// The widest vector path the row kernels use: 0 plain loops, 1 SSE2, 2 AVX2 (each only where
// the processor has it); -1 the widest available. Every level gives the same bytes.
void gxSetVectorLevel(int level);

// The EFB's colour plane (RGBA bytes, GX_MAX_EFB_WIDTH pixels a row), for tests.
const u8* gxEfbColor();
// The EFB's depth plane (24-bit values in 32-bit words), for tests.
const u32* gxEfbDepth();

// Writes a picture of RGBA bytes (rows of width pixels) into dest as a GX_TF_RGBA8 texture of
// the same size, as GXCopyTex would.
void gxEncodeRgba8(const u8* rgba, int width, int height, void* dest);

} // namespace sdkhost::internal
