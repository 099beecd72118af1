#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// The SDL2 window. Opened on the first frame it is asked to show, never before; answers false
// when no window can be opened (the program then runs headless).
bool windowShow(const u8* rgba, int width, int height);
// Polls the window's events; answers true when the window was closed.
bool windowPoll();
void windowClose();

} // namespace sdkhost::internal
