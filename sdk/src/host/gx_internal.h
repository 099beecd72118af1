#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// The picture last copied to a display buffer, or null when nothing was copied there.
const u8* displayBuffer(const void* address, int* width, int* height);

// The embedded frame buffer: 640 x 528 RGBA pixels, row after row.
u8* efbPixels();

} // namespace sdkhost::internal
