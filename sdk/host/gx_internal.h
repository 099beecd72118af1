#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// The picture last copied to a display buffer, or null when nothing was copied there.
const u8* displayBuffer(const void* address, int* width, int* height);

} // namespace sdkhost::internal
