// The frame clock in seconds and the millisecond tick count, over the console's time base.
#include "sdk/os.h"
#include "tarko/platform/lplatform.h"

namespace {

// The time base at the first lPlatform_GetSeconds. The host's virtual clock starts at 0, so a
// flag rather than a zero base says whether it has been taken.
s64 s_baseTime = 0;
bool s_baseTaken = false;

} // namespace

extern "C" {

float lPlatform_GetSeconds(void) {
    OSTime now = OSGetTime();
    if (!s_baseTaken) {
        s_baseTime = now;
        s_baseTaken = true;
    }
    return (float)((double)(now - s_baseTime) / (double)(OS_BUS_CLOCK / 4));
}

u32 lPlatform_TickCount(void) { return (u32)((u64)OSGetTime() / (u64)(OS_BUS_CLOCK / 4000)); }

} // extern "C"
