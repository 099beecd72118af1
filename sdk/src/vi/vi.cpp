// Video interface: the TV format, the frame buffer to show and the retrace. A frame buffer
// set with VISetNextFrameBuffer and committed with VIFlush is shown at the next retrace, unless
// the display is blanked.
#include "sdk/vi.h"

#include <time.h>

#include "audio_internal.h"
#include "gx_internal.h"
#include "host_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace {

void* s_nextFrameBuffer = nullptr;
void* s_committedFrameBuffer = nullptr;
bool s_pendingShow = false;
bool s_black = true;
u32 s_retraceCount = 0;
VIRetraceCallback s_postRetrace = nullptr;

struct timespec s_nextRetrace;
bool s_nextRetraceSet = false;

// One retrace: 1/50 s in PAL, 1/59.94 s in every other format; kept in nanoseconds.
long retraceNanoseconds() {
    return sdkhost::config().tvFormat == VI_PAL ? 20000000L : 16683350L;
}

void waitRealRetrace() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!s_nextRetraceSet) {
        s_nextRetrace = now;
        s_nextRetraceSet = true;
    }
    s_nextRetrace.tv_nsec += retraceNanoseconds();
    while (s_nextRetrace.tv_nsec >= 1000000000L) {
        s_nextRetrace.tv_nsec -= 1000000000L;
        s_nextRetrace.tv_sec += 1;
    }
    // A program that fell far behind catches up at once instead of racing through retraces.
    double behind = (double)(now.tv_sec - s_nextRetrace.tv_sec) + (now.tv_nsec - s_nextRetrace.tv_nsec) * 1e-9;
    if (behind > 0.1) {
        s_nextRetrace = now;
        return;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &s_nextRetrace, nullptr);
}

void showCommitted() {
    static u8 black[640 * 480 * 4];
    int w = 0, h = 0;
    const u8* pixels = sdkhost::internal::displayBuffer(s_committedFrameBuffer, &w, &h);
    if (!pixels) {
        for (size_t i = 3; i < sizeof black; i += 4) black[i] = 0xFF;
        pixels = black;
        w = 640;
        h = 480;
    }
    sdkhost::internal::present(pixels, w, h);
}

} // namespace

namespace sdkhost::internal {

const u8* shownFrame(int* width, int* height) { return displayBuffer(s_committedFrameBuffer, width, height); }

} // namespace sdkhost::internal

extern "C" {

void VIInit(void) {
    s_black = true;
    s_pendingShow = false;
}

// The host shows every mode's picture the same way; there is nothing to set up.
void VIConfigure(const GXRenderModeObj*) {}

u32 VIGetTvFormat(void) { return sdkhost::config().tvFormat; }

void VISetNextFrameBuffer(void* fb) { s_nextFrameBuffer = fb; }

void VIFlush(void) {
    s_committedFrameBuffer = s_nextFrameBuffer;
    s_pendingShow = s_committedFrameBuffer != nullptr;
}

void VISetBlack(BOOL black) { s_black = black != FALSE; }

void VIWaitForRetrace(void) {
    if (s_pendingShow && !s_black) showCommitted();
    s_pendingShow = false;

    if (sdkhost::virtualClock()) {
        sdkhost::internal::settleThreads();
        sdkhost::internal::advanceVirtualClock((OSTime)((s64)OS_TIMER_CLOCK * retraceNanoseconds() / 1000000000));
        // A player watching a window (a recorded session, say) still sees the display's pace.
        if (!sdkhost::headless()) waitRealRetrace();
    } else {
        waitRealRetrace();
    }
    // The sound of one retrace, unless a sound card pulls it in real time.
    sdkhost::internal::audioRetrace(retraceNanoseconds());
    ++s_retraceCount;
    if (s_postRetrace) {
        BOOL level = OSDisableInterrupts();
        s_postRetrace(s_retraceCount);
        OSRestoreInterrupts(level);
    }
}

u32 VIGetNextField(void) { return (s_retraceCount & 1) ? VI_FIELD_BELOW : VI_FIELD_ABOVE; }
u32 VIGetRetraceCount(void) { return s_retraceCount; }

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback) {
    BOOL level = OSDisableInterrupts();
    VIRetraceCallback old = s_postRetrace;
    s_postRetrace = callback;
    OSRestoreInterrupts(level);
    return old;
}

} // extern "C"
