// Remote controllers, low level: connection, probe, information, sensor bar.
//
// On the host there is one remote, on channel 0: the mouse and keyboard of the window, or the
// input script when one is configured (see sdk/input_script.h); without a window and without
// a script it is connected and idle, pointing at the centre of the screen. Channels 1 to 3 are
// always empty. No extension is ever attached.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define WPAD_MAX_CONTROLLERS 4

// Buttons: the bits of a record's hold, trigger and release masks.
#define WPAD_BUTTON_LEFT 0x0001
#define WPAD_BUTTON_RIGHT 0x0002
#define WPAD_BUTTON_DOWN 0x0004
#define WPAD_BUTTON_UP 0x0008
#define WPAD_BUTTON_PLUS 0x0010
#define WPAD_BUTTON_2 0x0100
#define WPAD_BUTTON_1 0x0200
#define WPAD_BUTTON_B 0x0400
#define WPAD_BUTTON_A 0x0800
#define WPAD_BUTTON_MINUS 0x1000
#define WPAD_BUTTON_Z 0x2000  // on an attachment
#define WPAD_BUTTON_C 0x4000  // on an attachment
#define WPAD_BUTTON_HOME 0x8000

// Results.
#define WPAD_ERR_NONE 0
#define WPAD_ERR_NO_CONTROLLER -1
#define WPAD_ERR_BUSY -2

// Device types: what is on a channel (the record's device type byte, WPADProbe's answer).
#define WPAD_DEV_CORE 0            // a remote alone
#define WPAD_DEV_NUNCHUK 1         // with the nunchuk attachment
#define WPAD_DEV_CLASSIC 2         // with the classic controller attachment
#define WPAD_DEV_FUTURE 251        // with an attachment newer than this library
#define WPAD_DEV_NOT_SUPPORTED 252 // with an attachment this library does not support
#define WPAD_DEV_NOT_FOUND 253     // no remote on the channel
#define WPAD_DEV_UNKNOWN 255       // with an attachment still being identified

// Where the sensor bar stands (a console setting).
#define WPAD_SENSOR_BAR_BOTTOM 0
#define WPAD_SENSOR_BAR_TOP 1

// The remote's state as WPADGetInfoAsync reports it.
typedef struct WPADInfo {
    BOOL dpd;        // the pointer camera is on
    BOOL speaker;    // the speaker is on
    BOOL attached;   // an attachment is plugged in
    BOOL lowBattery;
    u8 battery;      // 0 (empty) to 4 (full)
    u8 led;          // the player lights, bit 0 for player 1 to bit 3 for player 4
} WPADInfo;

typedef void* (*WPADAlloc)(u32 size);
typedef u8 (*WPADFree)(void* block);  // answers 1 when the block was freed
typedef void (*WPADSyncDeviceCallback)(s32 result, s32 count);
typedef void (*WPADCallback)(s32 chan, s32 result);

// Where the library takes its memory from. The host library keeps static state only and
// allocates nothing.
void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free);
// The console's sync button: result 0 when it is pressed, 1 with the count of remotes when the
// sync is complete. The host has no sync button and never calls it. Answers the previous one.
WPADSyncDeviceCallback WPADSetSyncDeviceCallback(WPADSyncDeviceCallback callback);
BOOL WPADStartSyncDevice(void);
// Minutes of idleness after which a remote switches itself off (0: never). Kept; the host's
// remote never sleeps.
void WPADSetAutoSleepTime(u8 minutes);

// Answers WPAD_ERR_NONE, with the device type in *type when type is not null, for a channel
// with a remote; WPAD_ERR_NO_CONTROLLER for an empty channel or one outside 0-3.
s32 WPADProbe(s32 chan, u32* type);

// Asks for the remote's state. Answers WPAD_ERR_NONE when the request is accepted; its
// completion fills *info and runs callback(chan, WPAD_ERR_NONE) after this call has returned,
// at the next WPADProbe or KPADRead (on the main thread). Answers WPAD_ERR_NO_CONTROLLER (no
// completion) for an empty channel and WPAD_ERR_BUSY while a request of the same channel is
// pending. The remote on channel 0 shows the player-1 light only.
s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback callback);

// Switches the channel's remote off: it reads as absent until its next button press (a
// click or a key in a window, the next press of the script), as a real remote reconnects when
// a button wakes it. A pending information request of the channel is dropped.
void WPADDisconnect(s32 chan);

// WPAD_SENSOR_BAR_BOTTOM or WPAD_SENSOR_BAR_TOP, from the host configuration.
u8 WPADGetSensorBarPosition(void);

#ifdef __cplusplus
}
#endif
