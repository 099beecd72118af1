// Links between the two remote services.
#pragma once
#include "sdk/kpad.h"

namespace sdkhost::internal {

// The point of the 640x480 screen, in pixels, that a reading's pointer names: the inverse of
// KPAD's mapping, with the game's NTSC correction applied to y.
void pointerPixel(KPADVec2 pos, f32* x, f32* y);

// Runs the completions of the information requests made before (WPADGetInfoAsync). Called at
// the start of every poll of the remotes (WPADProbe, KPADRead), so that a completion always
// comes after its request has returned.
void wpadDeliverPending();

// The buttons each channel held at its last read are kept out of its records (neither held nor
// pressed) until they are let go. The home-button menu calls it as it closes, so that the
// press that closed it does not reach the game under it as a new one.
void kpadHoldBackHeld();

} // namespace sdkhost::internal
