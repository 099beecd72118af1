// Operating-system services: debug output, panic, time, arenas, interrupt lock, threads and
// message queues.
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

// Lets other threads run. In a thread made with OSCreateThread it is also a point where the
// thread can be parked or cancelled (see Threads below).
void OSYieldThread(void);

// ---- Threads ----------------------------------------------------------------------------
//
// Each OSThread is one host thread. OSCreateThread creates it parked: it runs its function only
// once OSResumeThread has brought its suspend count to 0. The stack given to OSCreateThread is
// accepted and not used (the host thread has a stack of its own, large enough for the
// libraries it calls); the priority is kept and answered but the host schedules the threads
// itself, so no code may rely on one thread running before another.
//
// Suspending another thread takes effect when that thread next calls a thread or queue function
// (a thread suspends itself at once, with OSSuspendThread(OSGetCurrentThread())).
//
// Cancelling is cooperative: OSCancelThread wakes the thread out of any wait (a park, a queue,
// a join), the thread leaves its function at that point, unwinding its stack as a C++ exception
// would (destructors run), and OSCancelThread returns only once the host thread has ended. A
// thread busy with work leaves at its next thread or queue call. So a cancelled thread never
// runs on behind its canceller's back. A thread that cancels itself leaves at once.
//
// A record must start zeroed (static, or "= {}"). A detached thread is gone as soon as its
// function returns; one that is not detached stays until OSJoinThread or OSCancelThread. The
// record may then be created again.
//
// With the virtual clock (headless runs and tests) every retrace first waits until each of these
// threads is waiting with nothing to react to, so time spent in them does not count and the
// same run gives the same frames; with the real clock they run freely.
//
// The thread that runs main (and any host thread not made here) has a record of its own, which
// OSGetCurrentThread answers; it can wait on queues but is never cancelled.
typedef struct OSThreadHost OSThreadHost;

#define OS_THREAD_STATE_READY 1
#define OS_THREAD_STATE_RUNNING 2
#define OS_THREAD_STATE_WAITING 4
#define OS_THREAD_STATE_MORIBUND 8

#define OS_THREAD_ATTR_DETACH 0x0001

typedef struct OSThread {
    u16 state;          // OS_THREAD_STATE_* (0: never created, or joined)
    u16 attr;           // OS_THREAD_ATTR_*
    s32 suspend;        // suspend count; the thread runs at 0
    s32 priority;       // 0 (first) to 31, as given
    void* val;          // the function's result, once it returned
    OSThreadHost* host; // host: the host thread and its wait state
} OSThread;

typedef void* (*OSThreadFunc)(void* param);

// Creates the thread parked (suspend count 1). FALSE for a null record or function, a priority
// outside 0..31, a record whose thread is still alive, or when the host cannot make a thread.
BOOL OSCreateThread(OSThread* thread, OSThreadFunc func, void* param, void* stack, u32 stackSize,
                    s32 priority, u16 attr);
// Lowers the suspend count by one (not below 0); the thread runs when it reaches 0. Answers the
// count before the call.
s32 OSResumeThread(OSThread* thread);
// Raises the suspend count by one; answers the count before the call.
s32 OSSuspendThread(OSThread* thread);
// Wakes the thread, makes it leave its function and waits until its host thread has ended.
// Nothing happens for a record that has no live thread.
void OSCancelThread(OSThread* thread);
void OSDetachThread(OSThread* thread);
// Waits for a thread that is not detached to end and answers TRUE, with its function's result
// in val when val is not null. FALSE for a detached thread or one that was never created.
BOOL OSJoinThread(OSThread* thread, void** val);
BOOL OSIsThreadTerminated(OSThread* thread);
OSThread* OSGetCurrentThread(void);
s32 OSGetThreadPriority(OSThread* thread);

// ---- Message queues ---------------------------------------------------------------------
//
// A queue is a ring of msgCount messages (pointer-sized values) in memory its owner gives.
// Sending with OS_MESSAGE_BLOCK waits while the ring is full, receiving waits while it is
// empty; with OS_MESSAGE_NOBLOCK either answers FALSE at once instead. Code running under the
// interrupt lock (retrace and audio callbacks) may only use OS_MESSAGE_NOBLOCK. Any number of
// threads may send and receive on one queue; messages come out in the order they went in.
typedef void* OSMessage;

#define OS_MESSAGE_NOBLOCK 0
#define OS_MESSAGE_BLOCK 1

typedef struct OSMessageQueue {
    OSMessage* msgArray;
    s32 msgCount;
    s32 firstIndex;
    s32 usedCount;
} OSMessageQueue;

void OSInitMessageQueue(OSMessageQueue* mq, OSMessage* msgArray, s32 msgCount);
BOOL OSSendMessage(OSMessageQueue* mq, OSMessage msg, s32 flags);
BOOL OSReceiveMessage(OSMessageQueue* mq, OSMessage* msg, s32 flags);

// The locked cache: on the host an ordinary memory access is as fast, so these do nothing.
void LCEnable(void);
void LCDisable(void);

// The console's RESET and POWER buttons. Each setter installs its callback (null removes it)
// and answers the one it replaces. On the host the callbacks run on the main thread, from the
// frame's event poll (lPlatform_Process), never in the middle of the game's own code: the
// window's reset key (Ctrl+R) raises the reset callback; the window's close button, SIGTERM and
// SIGINT raise the power callback. Without a power callback those end the program in order
// instead, and a second SIGTERM or SIGINT ends it at once.
typedef void (*OSResetCallback)(void);
typedef void (*OSPowerCallback)(void);
OSResetCallback OSSetResetCallback(OSResetCallback callback);
OSPowerCallback OSSetPowerCallback(OSPowerCallback callback);

// Leaving the game. Each ends the program in order: the program's leave handler runs (see
// sdkhost::setLeaveHandler), then the window, the sound card, the audio dump and the input
// recording are closed and completed.
// For the console's menu: on the host the program ends with status 0.
[[noreturn]] void OSReturnToMenu(void);
// Switches the console off: on the host the program ends with status 0.
[[noreturn]] void OSShutdownSystem(void);
// Starts the game again: on the host the program is run again in place (the same executable
// with the same arguments and environment, as one process). resetCode is handed to a restart
// handler (sdkhost::setRestartHandler) when one is installed; the run that follows does not
// see it. When the program cannot be run again it ends with status 1. The run goes on in the
// program that follows (its input script from where it was, its frame budget counting on, its
// recording and dumps added to), and a SIGTERM or SIGINT that comes meanwhile ends that program
// in order (see sdkhost::Config::restarted).
[[noreturn]] void OSRestart(u32 resetCode);

// The data cache: memory is shared as it stands on the host, so these do nothing.
void DCFlushRange(void* addr, u32 nBytes);
void DCInvalidateRange(void* addr, u32 nBytes);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace sdkhost {

// Tests: called by OSRestart, after the host has been shut down, in place of running the
// program again, with the program's own arguments (argv[argc] is null) and the reset code.
// When it returns the program ends with status 0. Null restores the real restart. Answers
// the handler it replaces.
typedef void (*RestartHandler)(int argc, char** argv, u32 resetCode);
RestartHandler setRestartHandler(RestartHandler handler);

// The program's own release of what it took (its objects, the decoders the libraries hold for
// it), run once by OSReturnToMenu, OSShutdownSystem and OSRestart before the host is shut down,
// so that every way out ends as the program's own exit does. It is taken off before it runs.
// Null removes it. Answers the handler it replaces.
typedef void (*LeaveHandler)(void);
LeaveHandler setLeaveHandler(LeaveHandler handler);

} // namespace sdkhost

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
