// OS services on the host: debug output, panic, the time base, the interrupt lock and the
// console's reset and power buttons.
#include "sdk/os.h"

#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "host_internal.h"
#include "input_internal.h"
#include "sdk/host.h"

namespace {

sdkhost::ReportSink s_reportSink = nullptr;
sdkhost::PanicHandler s_panicHandler = nullptr;

// Recursive and statically initialised: usable from the first allocation before main.
pthread_mutex_t s_interruptLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
thread_local int s_interruptDepth = 0;

// The virtual clock only moves in VIWaitForRetrace; the real one starts at the first reading.
OSTime s_virtualTime = 0;
struct timespec s_realBase;
bool s_realBaseSet = false;

OSResetCallback s_resetCallback = nullptr;
OSPowerCallback s_powerCallback = nullptr;
bool s_resetRequested = false;
bool s_powerRequested = false;

} // namespace

namespace sdkhost {
void setReportSink(ReportSink sink) { s_reportSink = sink; }
void setPanicHandler(PanicHandler handler) { s_panicHandler = handler; }
} // namespace sdkhost

namespace sdkhost::internal {
void advanceVirtualClock(OSTime ticks) { s_virtualTime += ticks; }

void requestReset() { s_resetRequested = true; }
void requestPower() { s_powerRequested = true; }

bool deliverButtonRequests() {
    bool unanswered = false;
    if (s_resetRequested) {
        s_resetRequested = false;
        if (s_resetCallback) s_resetCallback();
    }
    if (s_powerRequested) {
        s_powerRequested = false;
        if (s_powerCallback) {
            s_powerCallback();
        } else {
            unanswered = true;
        }
    }
    return unanswered;
}
} // namespace sdkhost::internal

extern "C" {

void OSReport(const char* fmt, ...) {
    char buf[4096];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (s_reportSink) {
        s_reportSink(buf);
    } else {
        fputs(buf, stderr);
    }
}

void OSPanic(const char* file, int line, const char* fmt, ...) {
    char buf[8192];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    OSReport("%s", buf);
    OSReport(" in \"%s\" on line %d.\n", file ? file : "NULL", line);
    if (s_panicHandler) s_panicHandler(file, line, buf);
    fflush(stderr);
    abort();
}

OSTime OSGetTime(void) {
    if (sdkhost::virtualClock()) return s_virtualTime;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!s_realBaseSet) {
        // Start a little above zero so that a time of 0 never stands for "now".
        s_realBase = now;
        s_realBase.tv_sec -= 1;
        s_realBaseSet = true;
    }
    s64 ns = (s64)(now.tv_sec - s_realBase.tv_sec) * 1000000000 + (now.tv_nsec - s_realBase.tv_nsec);
    return (OSTime)((__int128)ns * OS_TIMER_CLOCK / 1000000000);
}

BOOL OSDisableInterrupts(void) {
    pthread_mutex_lock(&s_interruptLock);
    return s_interruptDepth++ == 0 ? TRUE : FALSE;
}

// Every disable is paired with a restore, so a restore gives back one level of the lock.
BOOL OSRestoreInterrupts(BOOL level) {
    (void)level;
    BOOL wasEnabled = s_interruptDepth == 0;
    if (s_interruptDepth > 0) {
        --s_interruptDepth;
        pthread_mutex_unlock(&s_interruptLock);
    }
    return wasEnabled;
}

OSResetCallback OSSetResetCallback(OSResetCallback callback) {
    OSResetCallback previous = s_resetCallback;
    s_resetCallback = callback;
    // The key is only listened to while someone answers it.
    sdkhost::internal::setResetKeyHandler(callback ? sdkhost::internal::requestReset : nullptr);
    return previous;
}

OSPowerCallback OSSetPowerCallback(OSPowerCallback callback) {
    OSPowerCallback previous = s_powerCallback;
    s_powerCallback = callback;
    return previous;
}

void DCFlushRange(void*, u32) {}
void DCInvalidateRange(void*, u32) {}

} // extern "C"
