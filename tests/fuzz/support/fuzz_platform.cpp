// Linked into every fuzz target. The fuzzer keeps its inputs and corpus in C++ containers, so
// its allocations go through the tracked allocator, and the first of them starts the console
// platform. The first comes very early: the coverage counters' own initialiser, which runs
// ahead of every ordinary static initialiser, registers them with the fuzzer, which allocates.
// So the platform's settings are made from the program's pre-initialisation array, which runs
// before any initialiser: headless whatever the environment says, and a first arena large
// enough for the fuzzer's corpus as well as the code under test.
#include <stdio.h>
#include <stdlib.h>

#include "sdk/host.h"

extern "C" {
// Set once the platform has started; only present when the target links the engine.
__attribute__((weak)) extern bool s_bDEMOInit;
// The address sanitizer's start; it must run before any instrumented code, and this runs
// before the sanitizer's own initialiser would. A second call does nothing.
void __asan_init();
}

namespace {

constexpr unsigned kFuzzMem1MiB = 256;

void settleFuzzPlatform(int, char**, char**) {
    __asan_init();
    if (&s_bDEMOInit && s_bDEMOInit) {
        fprintf(stderr, "fuzz: the platform started before its settings were made\n");
        abort();
    }
    sdkhost::Config& c = sdkhost::config();
    c.headless = true;
    if (c.mem1Bytes < (kFuzzMem1MiB << 20)) c.mem1Bytes = kFuzzMem1MiB << 20;
}

__attribute__((section(".preinit_array"), used)) void (*const s_settleFuzzPlatform)(int, char**, char**) =
    settleFuzzPlatform;

} // namespace
