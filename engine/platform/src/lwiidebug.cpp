// Assertions and debug output of the platform layer.
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "sdk/os.h"
#include "tarko/platform/lplatform.h"

namespace {

char s_assertBuffer[4097];

const char* orNull(const char* s) { return s ? s : "NULL"; }

// Appends the stack back chain: each frame's address, the frame it links to and its return
// address, for at most 16 frames. The walk follows frame pointers and stops at the first link
// that does not lead further up this thread's stack, so a frame built without one ends it.
void appendBackChain(char* buffer, size_t size) {
    uintptr_t stackLo = 0, stackHi = 0;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* addr = nullptr;
        size_t length = 0;
        if (pthread_attr_getstack(&attr, &addr, &length) == 0) {
            stackLo = (uintptr_t)addr;
            stackHi = stackLo + length;
        }
        pthread_attr_destroy(&attr);
    }

    const uintptr_t* frame = (const uintptr_t*)__builtin_frame_address(0);
    for (int i = 0; i < 16; ++i) {
        uintptr_t fp = (uintptr_t)frame;
        if (fp == 0 || fp == ~(uintptr_t)0) break;
        if (fp < stackLo || fp + 2 * sizeof(uintptr_t) > stackHi || (fp & (sizeof(uintptr_t) - 1))) break;
        uintptr_t backChain = frame[0];
        uintptr_t lrSave = frame[1];
        size_t used = strlen(buffer);
        if (used + 1 >= size) break;
        snprintf(buffer + used, size - used, "0x%08lx: 0x%08lx 0x%08lx\n", (unsigned long)fp,
                 (unsigned long)backChain, (unsigned long)lrSave);
        if (backChain <= fp) break;
        frame = (const uintptr_t*)backChain;
    }
}

} // namespace

extern "C" {

int lPlatform_vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    return vsnprintf(buffer, size, format, args);
}

int lPlatform_snprintf(char* buffer, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buffer, size, format, ap);
    va_end(ap);
    return n;
}

void lPlatform_DebugStreamPrint(const char* text) { OSReport("%s", text); }

void lPlatform_FailAssert(const char* function, const char* file, int line, const char* expression) {
    OSReport("Assert\n");
    snprintf(s_assertBuffer, sizeof s_assertBuffer,
             "Assertion : %s\nFile      : %s\nLine      : %d\nFunction  : %s\n", orNull(expression), orNull(file),
             line, orNull(function));
    OSReport("%s", s_assertBuffer);
    size_t used = strlen(s_assertBuffer);
    snprintf(s_assertBuffer + used, sizeof s_assertBuffer - used, "\nAddress:    Back Chain LR Save\n");
    appendBackChain(s_assertBuffer, sizeof s_assertBuffer);
    OSPanic("lwiidebug", 60, "%s", s_assertBuffer);
}

} // extern "C"
