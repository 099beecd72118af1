// Links between the host services that are not part of any console interface.
#pragma once
#include "sdk/os.h"

namespace sdkhost::internal {

// Moves the virtual time base on (called once per retrace).
void advanceVirtualClock(OSTime ticks);

// Presents one frame of width x height RGBA pixels (bytes R, G, B, A), row after row.
void present(const u8* rgba, int width, int height);

} // namespace sdkhost::internal
