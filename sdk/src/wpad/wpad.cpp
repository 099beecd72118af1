// Remote controllers, low level. Channel 0 is the host's remote (see wpad.h); 1 to 3 are empty.
#include "sdk/wpad.h"

#include "input_internal.h"
#include "remote_internal.h"
#include "sdk/host.h"

namespace {

WPADAlloc s_alloc = nullptr;
WPADFree s_free = nullptr;
WPADSyncDeviceCallback s_syncCallback = nullptr;
u8 s_sleepMinutes = 0;

// A request waits here from WPADGetInfoAsync until wpadDeliverPending fills info, so the caller's
// WPADInfo must live until then.
struct InfoRequest {
    bool pending;
    WPADInfo* info;
    WPADCallback callback;
};
InfoRequest s_requests[WPAD_MAX_CONTROLLERS];

// The channel is tested first, so numbers out of range answer false too; the state read is thrown
// away.
bool connected(s32 chan) {
    sdkhost::RemoteState state;
    return chan == 0 && sdkhost::internal::remoteState(&state);
}

} // namespace

namespace sdkhost::internal {

void wpadDeliverPending() {
    for (s32 chan = 0; chan < WPAD_MAX_CONTROLLERS; ++chan) {
        InfoRequest& r = s_requests[chan];
        if (!r.pending) continue;
        // Cleared first: the completion may ask again.
        r.pending = false;
        // The remote is looked at again on delivery: if it has gone since the request, the
        // callback gets this error and info is left unwritten.
        s32 result = WPAD_ERR_NO_CONTROLLER;
        if (connected(chan)) {
            *r.info = WPADInfo{TRUE, FALSE, FALSE, FALSE, 4, (u8)(1u << chan)};
            result = WPAD_ERR_NONE;
        }
        if (r.callback) r.callback(chan, result);
    }
}

} // namespace sdkhost::internal

extern "C" {

void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free) {
    s_alloc = alloc;
    s_free = free;
}

WPADSyncDeviceCallback WPADSetSyncDeviceCallback(WPADSyncDeviceCallback callback) {
    WPADSyncDeviceCallback old = s_syncCallback;
    s_syncCallback = callback;
    return old;
}

BOOL WPADStartSyncDevice(void) { return TRUE; }

void WPADSetAutoSleepTime(u8 minutes) { s_sleepMinutes = minutes; }

// Waiting requests are completed first, whichever channel is probed, so their callbacks can run
// inside this call.
s32 WPADProbe(s32 chan, u32* type) {
    sdkhost::internal::wpadDeliverPending();
    if (!connected(chan)) return WPAD_ERR_NO_CONTROLLER;
    if (type) *type = WPAD_DEV_CORE;
    return WPAD_ERR_NONE;
}

s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback callback) {
    // Only channel 0 can pass connected(), which also keeps chan within s_requests below.
    if (!info || !connected(chan)) return WPAD_ERR_NO_CONTROLLER;
    InfoRequest& r = s_requests[chan];
    // One request per channel: a second is refused until the first is delivered or dropped by
    // WPADDisconnect.
    if (r.pending) return WPAD_ERR_BUSY;
    r = InfoRequest{true, info, callback};
    return WPAD_ERR_NONE;
}

void WPADDisconnect(s32 chan) {
    if (chan < 0 || chan >= WPAD_MAX_CONTROLLERS) return;
    // The waiting request is dropped without its callback being called.
    s_requests[chan].pending = false;
    if (chan == 0) sdkhost::internal::remoteDisconnect();
}

u8 WPADGetSensorBarPosition(void) {
    // Any setting other than top counts as bottom.
    return sdkhost::config().sensorBarPosition == WPAD_SENSOR_BAR_TOP ? WPAD_SENSOR_BAR_TOP : WPAD_SENSOR_BAR_BOTTOM;
}

} // extern "C"
