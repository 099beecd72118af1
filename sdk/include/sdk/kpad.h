// Remote controllers, high level: one record per read with the buttons, the pointer and the
// motion sensors.
//
// The pointer is in centred screen coordinates: x runs from -1.35 at the left edge of the
// 640x480 screen to 1.35 at its right edge; y from -0.6 at the top to 1.0 at the bottom when
// the sensor bar stands below the screen (WPADGetSensorBarPosition answers 0), from -1.0 to 0.6
// when it stands above. The game maps these back to the screen, so the host places the pointer
// at the centre of the pixel under the mouse (or named by the script), and the game finds that
// very pixel. On an NTSC display the game scales y by 0.903226 after every read; the host
// divides by that factor first, so the pointer lands on the same pixel there too.
//
// The host's remote is held still and level, 2 m from the screen: the motion sensors always
// read acceleration {0, -1, 0} (gravity alone), horizon {1, 0}, vertical {0, 1} and distance 2.
#pragma once
#include "sdk/types.h"
#include "sdk/wpad.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KPADVec2 {
    f32 x, y;
} KPADVec2;

typedef struct KPADVec3 {
    f32 x, y, z;
} KPADVec3;

// The buttons of a classic controller attached to the remote (device type WPAD_DEV_CLASSIC).
// Those it shares with the remote (A, B, HOME, PLUS, MINUS and the pad) report at the remote's
// bits, WPAD_BUTTON_*.
typedef struct KPADClassicStatus {
    u32 hold;
    u32 trigger;
    u32 release;
} KPADClassicStatus;

// One reading of a remote.
typedef struct KPADStatus {
    u32 hold;           // WPAD_BUTTON_* held
    u32 trigger;        // pressed since the channel's previous record
    u32 release;        // released since the channel's previous record
    KPADVec3 acc;       // acceleration in g
    KPADVec2 pos;       // the pointer, centred screen coordinates (see above)
    KPADVec2 horizon;   // the screen's horizontal as the remote sees it
    f32 dist;           // distance from the sensor bar in metres
    KPADVec2 vertical;  // gravity in the remote's plane
    u8 devType;         // WPAD_DEV_*
    s8 error;           // WPAD_ERR_*
    s8 pointerValid;    // 1 when pos is meaningful: the pointer camera is on (KPADEnableDPD) and
                        //   the remote points at the screen (see RemoteState::nowhere)
    union {
        u8 raw[32];
        KPADClassicStatus classic;
    } extension;        // the attachment's state; all zero on the host, which has none
} KPADStatus;

void KPADInit(void);

// Reads the channel's state into buffer (room for length records). Answers the count written:
// one record, the state of the current frame, for a channel with a remote; 0 for an empty
// channel, a channel outside 0-3, a null buffer or a length of 0. Every read within one frame
// (between two retraces) gives the same state.
s32 KPADRead(s32 chan, KPADStatus* buffer, u32 length);

// The pointer camera. Off at start: a record's pointer is then {0, 0} and not valid.
void KPADEnableDPD(s32 chan);
void KPADDisableDPD(s32 chan);

// Aiming mode corrects the pointer for the remote's distance from the screen. The host's
// pointer is always aimed at the screen; the call is accepted and changes nothing.
void KPADEnableAimingMode(s32 chan);

// The pointer's dead zone (play radius, in centred coordinates) and how fast it follows the
// remote. A mouse does not tremble: the values are accepted and not applied, so the pointer
// follows the mouse pixel for pixel.
void KPADSetPosParam(s32 chan, f32 playRadius, f32 sensitivity);

#ifdef __cplusplus
}

namespace sdkhost {

// Tests: from now on KPADRead of chan answers a copy of record instead of the channel's own
// state (even for an empty channel); null gives the channel its own state back.
void setKPADRecord(s32 chan, const KPADStatus* record);

} // namespace sdkhost
#endif
