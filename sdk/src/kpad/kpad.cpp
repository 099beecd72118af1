// Remote controllers, high level: one record per read, the pointer in centred screen
// coordinates (see kpad.h for the mapping).
#include "sdk/kpad.h"

#include <string.h>

#include "input_internal.h"
#include "remote_internal.h"
#include "sdk/host.h"
#include "sdk/vi.h"

namespace {

struct Channel {
    bool pointerOn;
    u32 lastHold;
    u32 heldBack;  // held when kpadHoldBackHeld ran and not let go since
    bool overridden;
    KPADStatus override;
};
Channel s_channels[WPAD_MAX_CONTROLLERS];

// What the game does to the pointer's y on an NTSC display, after every read.
constexpr double kNtscPointerScale = 0.903226;

// Where a pointer lies as a fraction of the screen, in centred coordinates: y's origin
// depends on where the sensor bar stands.
double pointerYOrigin() { return WPADGetSensorBarPosition() == WPAD_SENSOR_BAR_BOTTOM ? 0.6 : 1.0; }

// The centre of a pixel of the 640x480 screen in centred coordinates: the inverse of the
// game's mapping x = (px + 1.35) / 2.7 and y = (py + 0.6) / 1.6 (bar below) or
// (py + 1.0) / 1.6 (bar above), in fractions of the screen.
KPADVec2 centred(s32 x, s32 y) {
    double fx = (x + 0.5) / 640.0, fy = (y + 0.5) / 480.0;
    double px = fx * 2.7 - 1.35;
    double py = fy * 1.6 - pointerYOrigin();
    if (VIGetTvFormat() == VI_NTSC) py /= kNtscPointerScale;
    return KPADVec2{(f32)px, (f32)py};
}

bool validChannel(s32 chan) { return chan >= 0 && chan < WPAD_MAX_CONTROLLERS; }

} // namespace

namespace sdkhost {

namespace internal {

void pointerPixel(KPADVec2 pos, f32* x, f32* y) {
    double py = pos.y;
    if (VIGetTvFormat() == VI_NTSC) py *= kNtscPointerScale;
    *x = (f32)((pos.x + 1.35) / 2.7 * 640.0);
    *y = (f32)((py + pointerYOrigin()) / 1.6 * 480.0);
}

void kpadHoldBackHeld() {
    for (Channel& c : s_channels) {
        c.heldBack |= c.lastHold;
        c.lastHold = 0;
    }
}

} // namespace internal

void setKPADRecord(s32 chan, const KPADStatus* record) {
    if (!validChannel(chan)) return;
    s_channels[chan].overridden = record != nullptr;
    if (record) s_channels[chan].override = *record;
}

} // namespace sdkhost

extern "C" {

void KPADInit(void) {}

s32 KPADRead(s32 chan, KPADStatus* buffer, u32 length) {
    sdkhost::internal::wpadDeliverPending();
    if (!validChannel(chan) || !buffer || length == 0) return 0;
    Channel& c = s_channels[chan];
    if (c.overridden) {
        *buffer = c.override;
        return 1;
    }
    sdkhost::RemoteState state;
    if (chan != 0 || !sdkhost::internal::remoteState(&state)) return 0;

    KPADStatus& s = *buffer;
    memset(&s, 0, sizeof s);
    c.heldBack &= state.hold;
    s.hold = state.hold & ~c.heldBack;
    s.trigger = s.hold & ~c.lastHold;
    s.release = c.lastHold & ~s.hold;
    c.lastHold = s.hold;
    s.acc = KPADVec3{0.0f, -1.0f, 0.0f};
    // The pointer is there while its camera is on and the remote points at the screen.
    const bool pointing = c.pointerOn && !state.nowhere;
    if (pointing) s.pos = centred(state.x, state.y);
    s.pointerValid = pointing ? 1 : 0;
    s.horizon = KPADVec2{1.0f, 0.0f};
    s.dist = 2.0f;
    s.vertical = KPADVec2{0.0f, 1.0f};
    s.devType = WPAD_DEV_CORE;
    s.error = WPAD_ERR_NONE;
    return 1;
}

void KPADEnableDPD(s32 chan) {
    if (validChannel(chan)) s_channels[chan].pointerOn = true;
}

void KPADDisableDPD(s32 chan) {
    if (validChannel(chan)) s_channels[chan].pointerOn = false;
}

void KPADEnableAimingMode(s32) {}

void KPADSetPosParam(s32, f32, f32) {}

} // extern "C"
