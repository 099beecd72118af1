// Audio voices: the console's DSP, here a software mixer.
//
// Up to AX_MAX_VOICES voices each play sample data from memory: DSP-ADPCM, big-endian PCM16 or
// PCM8, once or in a loop, converted to the 32 kHz output by a 16.16 rate ratio. Once per
// output block (96 pairs, see sdk/ai.h) AX runs the registered frame callback, then mixes every
// running voice with the gains and pan that MIX (sdk/mix.h) gives it, and hands the block to
// the audio interface. A voice that MIX does not know plays at full level on both sides.
//
// Addresses (AXPBADDR) are physical addresses in the format's units: nibbles for ADPCM (two
// per byte; each 8-byte frame is one header byte then 14 four-bit samples, so nibble addresses
// 16k and 16k + 1 are frame headers), 16-bit samples for PCM16, bytes for PCM8. The end address
// is the last sample played; a looping voice then goes on at the loop address, a one-shot
// voice stops by itself and reads back AX_PB_STATE_STOP. Addresses outside the arenas are
// refused: the voice does not start.
//
// Every call here may be made from the main thread or from the frame callback. The main thread
// holds OSDisableInterrupts around a voice's set-up, so that the mixer never sees half of it.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AX_MAX_VOICES 96
#define AX_PRIORITY_MAX 31
#define AX_PRIORITY_FREE 0

#define AX_PB_STATE_STOP 0
#define AX_PB_STATE_RUN 1

// A normal voice keeps its decoder history when it loops; a streaming voice (whose data is
// rewritten while it plays) takes the history of its loop context instead.
#define AX_PB_TYPE_NORMAL 0
#define AX_PB_TYPE_STREAM 1

#define AX_PB_FORMAT_ADPCM 0
#define AX_PB_FORMAT_PCM16 10
#define AX_PB_FORMAT_PCM8 25

// Rate conversion: NONE takes the nearest earlier sample, LINEAR interpolates between two.
#define AX_SRC_TYPE_NONE 0
#define AX_SRC_TYPE_LINEAR 1

typedef struct AXPBADDR {
    u16 loopFlag;  // 1: loop from loopAddress after endAddress
    u16 format;    // AX_PB_FORMAT_*
    u32 loopAddress;
    u32 endAddress;
    u32 currentAddress;
} AXPBADDR;

// The ADPCM decoder: eight coefficient pairs (signed 4.11 fixed point), the gain (unused), the
// predictor/scale byte in force and the last two samples.
typedef struct AXPBADPCM {
    s16 a[8][2];
    u16 gain;
    u16 pred_scale;
    s16 yn1;
    s16 yn2;
} AXPBADPCM;

// The decoder context at the loop address.
typedef struct AXPBADPCMLOOP {
    u16 loop_pred_scale;
    s16 loop_yn1;
    s16 loop_yn2;
} AXPBADPCMLOOP;

// Rate conversion: ratio is input samples per output sample in 16.16 fixed point.
typedef struct AXPBSRC {
    u32 ratio;
    u16 currentAddressFrac;
} AXPBSRC;

typedef struct AXVPB AXVPB;
typedef void (*AXVoiceCallback)(void* voice);
typedef void (*AXUserCallback)(void);
typedef void (*AXExceedCallback)(u32 cycles);

// One voice. Read-only for callers: change it through the AXSetVoice* calls.
struct AXVPB {
    u32 index;     // 0 .. AX_MAX_VOICES - 1
    u32 priority;  // AX_PRIORITY_FREE when not acquired
    void* userContext;
    AXVoiceCallback callback;  // told when a voice of higher priority takes this one away
    struct {
        u16 state;  // AX_PB_STATE_*
        u16 type;   // AX_PB_TYPE_*
        u32 srcType;
        AXPBADDR addr;
        AXPBADPCM adpcm;
        AXPBADPCMLOOP adpcmLoop;
        AXPBSRC src;
    } pb;
};

// Starts AX with numVoices voices (at most AX_MAX_VOICES) and registers its DMA callback with
// the audio interface (which it starts if needed). mem is AX's working memory, at least
// AX_MEM_SIZE bytes in the arenas: the output blocks live there. A second call does nothing
// until AXQuit.
#define AX_MEM_SIZE 1024
void AXInitSpecifyMem(u32 numVoices, void* mem);
BOOL AXIsInit(void);
// Stops every voice, frees them and takes AX's DMA callback out of the chain (when it is
// still the registered one).
void AXQuit(void);
u32 AXGetMaxVoices(void);

// The frame callback runs once per output block, before the voices are mixed.
AXUserCallback AXRegisterCallback(AXUserCallback callback);
// Called after a block whose mixing took longer than the block lasts (only when the sound is
// played in real time), with the overrun in DSP cycles (AX_DSP_CLOCK a second).
#define AX_DSP_CLOCK 81000000u
AXExceedCallback AXRegisterExceedCallback(AXExceedCallback callback);

// A free voice, else the voice of the lowest priority below the one asked for, which is taken
// away from its owner (its callback is told). Null when neither exists. The voice comes
// stopped, with no data, format ADPCM, type normal, linear conversion at ratio 1.0.
AXVPB* AXAcquireVoice(u32 priority, AXVoiceCallback callback, void* userContext);
void AXFreeVoice(AXVPB* voice);

void AXSetVoiceState(AXVPB* voice, u16 state);
void AXSetVoiceType(AXVPB* voice, u16 type);
// Sets the data. Refused (the voice is stopped and reads no data) when an address lies outside
// the arenas or the format is unknown.
void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR* addr);
void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM* adpcm);
void AXSetVoiceAdpcmLoop(AXVPB* voice, const AXPBADPCMLOOP* loop);
void AXSetVoiceSrcType(AXVPB* voice, u32 type);
void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC* src);
// ratio = source rate / 32000, stored as 16.16 (truncated); at least 1/65536, at most 8.0.
void AXSetVoiceSrcRatio(AXVPB* voice, f32 ratio);

#ifdef __cplusplus
}
#endif
