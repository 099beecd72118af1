#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// Writes width x height RGBA pixels as an 8-bit RGB PNG. Answers false (and says why on
// stderr) when the file cannot be written.
bool writePng(const char* path, const u8* rgba, int width, int height);

} // namespace sdkhost::internal
