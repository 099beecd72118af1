// The mixer's per-voice levels: input gain, fader, pan, mute, and the output's sound mode.
//
// Levels are in dB x 10 (0 is unity, -60 is -6 dB); a voice's level is input + fader, and
// -960 or below is silence. Pan runs from 0 (hard left) over 64 (centre) to 127 (hard right)
// with constant power: left = cos(t), right = sin(t), t = 0 .. pi/2, with t = pi/4 at 64, so
// the centre is -3 dB on each side and the ends are unity on one side and silent on the other.
// In mono sound mode the pan is ignored and every voice goes at its level to both sides.
// The aux sends and the span are accepted and ignored: there are no effect busses.
//
// Changes take effect at MIXUpdateSettings (AX's frame callback calls it), and a change of
// level glides over the next block instead of jumping, so that it does not click.
#pragma once
#include "sdk/ax.h"
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MIX_SOUND_MODE_MONO 0
#define MIX_SOUND_MODE_STEREO 1

#define MIX_MODE_NORMAL 0

#define MIX_SILENCE (-960)

#define MIX_MEM_SIZE 256
void MIXInit(void);
void MIXInitSpecifyMem(void* mem);
void MIXQuit(void);
void MIXSetSoundMode(u32 mode);
u32 MIXGetSoundMode(void);

void MIXInitChannel(AXVPB* voice, u32 mode, int input, int auxA, int auxB, int auxC, int pan, int span,
                    int fader);
void MIXReleaseChannel(AXVPB* voice);

void MIXSetInput(AXVPB* voice, int dB);
int MIXGetInput(AXVPB* voice);
void MIXSetPan(AXVPB* voice, int pan);
int MIXGetPan(AXVPB* voice);
void MIXSetFader(AXVPB* voice, int dB);
int MIXGetFader(AXVPB* voice);
void MIXMute(AXVPB* voice);
void MIXUnMute(AXVPB* voice);
BOOL MIXIsMute(AXVPB* voice);

// Applies the changes made since the last call.
void MIXUpdateSettings(void);

#ifdef __cplusplus
}
#endif
