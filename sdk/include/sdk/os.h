// Operating-system services: debug output, panic, time, arenas, interrupt lock.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

void OSReport(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void OSPanic(const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

typedef s64 OSTime;

// The bus clock is fixed on the host; the time base runs at a quarter of it.
#define OS_BUS_CLOCK 240000000u
#define OS_TIMER_CLOCK (OS_BUS_CLOCK / 4)

OSTime OSGetTime(void);

// Arenas. Addresses are host pointers into the one reserved block; OSCachedToPhysical and
// OSPhysicalToCached convert to and from the u32 offsets that stand for physical addresses.
void* OSGetMEM1ArenaLo(void);
void* OSGetMEM1ArenaHi(void);
void* OSGetMEM2ArenaLo(void);
void* OSGetMEM2ArenaHi(void);
void OSSetMEM1ArenaLo(void* addr);
void OSSetMEM1ArenaHi(void* addr);
void OSSetMEM2ArenaLo(void* addr);
void OSSetMEM2ArenaHi(void* addr);
u32 OSCachedToPhysical(const void* addr);
void* OSPhysicalToCached(u32 paddr);

// Interrupt lock: one recursive lock shared by the main thread and every host "interrupt"
// context (audio, retrace and storage callbacks).
BOOL OSDisableInterrupts(void);
BOOL OSRestoreInterrupts(BOOL level);

void OSYieldThread(void);

// The console's RESET and POWER buttons. Each setter installs its callback (null removes it)
// and answers the one it replaces. On the host the callbacks run on the main thread, from the
// frame's event poll (lPlatform_Process), never in the middle of the game's own code: the
// window's reset key (R) raises the reset callback; the window's close button, SIGTERM and
// SIGINT raise the power callback. Without a power callback those end the program in order
// instead, and a second SIGTERM or SIGINT ends it at once.
typedef void (*OSResetCallback)(void);
typedef void (*OSPowerCallback)(void);
OSResetCallback OSSetResetCallback(OSResetCallback callback);
OSPowerCallback OSSetPowerCallback(OSPowerCallback callback);

// Leaves the game for the console's menu. On the host the program ends in order (the window,
// the sound and the recordings are closed) with status 0.
[[noreturn]] void OSReturnToMenu(void);

// The data cache: memory is shared as it stands on the host, so these do nothing.
void DCFlushRange(void* addr, u32 nBytes);
void DCInvalidateRange(void* addr, u32 nBytes);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// Holds the interrupt lock (OSDisableInterrupts) for the scope it lives in.
class OSInterruptGuard {
public:
    OSInterruptGuard() : m_level(OSDisableInterrupts()) {}
    ~OSInterruptGuard() { OSRestoreInterrupts(m_level); }
    OSInterruptGuard(const OSInterruptGuard&) = delete;
    OSInterruptGuard& operator=(const OSInterruptGuard&) = delete;

private:
    BOOL m_level;
};
#endif
