// Audio interface: the output of the console's sound, one DMA block at a time.
//
// The output runs at 32000 stereo sample pairs a second in blocks of 96 pairs (3 ms). A block
// is 384 bytes of interleaved signed 16-bit samples, left then right, in the processor's order.
// At the start of every block the interface calls the registered DMA callback; the callback
// programs the block to play with AIInitDMA (a physical address, see OSCachedToPhysical, and a
// length of 384 bytes), and the interface then plays the block programmed when the callback
// returns. Before AIStartDMA, or with no block programmed, it plays silence.
//
// Chaining. There is one DMA callback slot. AIRegisterDMACallback answers the callback it
// replaces, so a second user chains after the first: it keeps the old callback and calls it
// from its own. The audio library (AX) registers its callback at AXInit, and that callback
// mixes the voices and programs the block it has just mixed. A later user, for example a
// movie player mixing its own sound on top, registers after AX and, in its callback:
//   1. calls the old callback (AX programs its newest block);
//   2. reads AX's block with AIGetDMAStartAddr (OSPhysicalToCached turns it into a pointer;
//      AX keeps each block intact for one further block, so the block of the previous call is
//      still readable too);
//   3. mixes its own sound over a copy in a buffer of its own and programs that buffer with
//      AIInitDMA, which then is what plays.
// Putting the old callback back with AIRegisterDMACallback undoes the chain. Callbacks run in
// the host's "interrupt" context: under the lock of OSDisableInterrupts, on the thread that
// pumps the audio (the main thread at each retrace when the clock is virtual, the sound card's
// thread when one pulls the sound).
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AI_SAMPLE_RATE 32000
#define AI_BLOCK_PAIRS 96
#define AI_BLOCK_BYTES (AI_BLOCK_PAIRS * 4)

typedef void (*AIDCallback)(void);

// Starts the interface and its host sink (sound card, WAV file or nothing; see sdk/host.h).
// The stack argument is accepted and ignored. A second call only reopens sinks that a host
// shutdown closed.
void AIInit(u8* stack);
BOOL AICheckInit(void);

AIDCallback AIRegisterDMACallback(AIDCallback callback);

// Programs the next block: startAddr is a physical address (32-byte aligned), length in bytes.
// A length other than 384 plays the first 384 bytes of it or pads the block with silence.
void AIInitDMA(u32 startAddr, u32 length);
void AIStartDMA(void);
void AIStopDMA(void);
u32 AIGetDMAStartAddr(void);
u32 AIGetDMALength(void);

#ifdef __cplusplus
}
#endif
