// Console settings: language, aspect ratio, sound mode.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// The codes run from 0 to 9 without gaps, so they fit the u8 that SCGetLanguage answers.
#define SC_LANG_JAPANESE 0
#define SC_LANG_ENGLISH 1
#define SC_LANG_GERMAN 2
#define SC_LANG_FRENCH 3
#define SC_LANG_SPANISH 4
#define SC_LANG_ITALIAN 5
#define SC_LANG_DUTCH 6
#define SC_LANG_SIMP_CHINESE 7
#define SC_LANG_TRAD_CHINESE 8
#define SC_LANG_KOREAN 9

#define SC_ASPECT_RATIO_4x3 0
#define SC_ASPECT_RATIO_16x9 1

#define SC_SOUND_MODE_MONO 0
#define SC_SOUND_MODE_STEREO 1
#define SC_SOUND_MODE_SURROUND 2

// Ready is zero, so SCCheckStatus used as a plain truth value reads true while busy; compare it
// with these constants instead.
#define SC_STATUS_READY 0
#define SC_STATUS_BUSY 1

void SCInit(void);
u32 SCCheckStatus(void);
u8 SCGetLanguage(void);
u8 SCGetAspectRatio(void);
u8 SCGetSoundMode(void);

#ifdef __cplusplus
}
#endif
