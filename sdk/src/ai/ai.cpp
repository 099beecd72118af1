// Audio interface: one DMA callback slot and the block it programs. The host's sound output
// (audio_out.cpp) pumps the blocks; see ai.h for the order of events within one.
#include "sdk/ai.h"

#include <string.h>

#include "audio_internal.h"
#include "sdk/os.h"

namespace {

bool s_init = false;
bool s_started = false;
AIDCallback s_callback = nullptr;
u32 s_dmaStart = 0;
u32 s_dmaLength = 0;

} // namespace

namespace sdkhost::internal {

void aiRunBlock(s16* out) {
    OSInterruptGuard lock;
    if (s_callback) s_callback();
    const u8* block = nullptr;
    u32 bytes = s_dmaLength < AI_BLOCK_BYTES ? s_dmaLength : AI_BLOCK_BYTES;
    if (s_started && bytes > 0) block = arenaBytes(s_dmaStart, bytes);
    if (block) {
        memcpy(out, block, bytes);
        memset((u8*)out + bytes, 0, AI_BLOCK_BYTES - bytes);
    } else {
        memset(out, 0, AI_BLOCK_BYTES);
    }
}

} // namespace sdkhost::internal

extern "C" {

// The sinks open here; after a shutdown closed them, a new AIInit opens them again.
void AIInit(u8*) {
    s_init = true;
    sdkhost::internal::audioOpen();
}

BOOL AICheckInit(void) { return s_init ? TRUE : FALSE; }

AIDCallback AIRegisterDMACallback(AIDCallback callback) {
    OSInterruptGuard lock;
    AIDCallback old = s_callback;
    s_callback = callback;
    return old;
}

void AIInitDMA(u32 startAddr, u32 length) {
    OSInterruptGuard lock;
    s_dmaStart = startAddr;
    s_dmaLength = length;
}

void AIStartDMA(void) { s_started = true; }
void AIStopDMA(void) { s_started = false; }
u32 AIGetDMAStartAddr(void) { return s_dmaStart; }
u32 AIGetDMALength(void) { return s_dmaLength; }

} // extern "C"
