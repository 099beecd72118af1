// The platform starts at the program's first allocation, even one made before main by a
// static initialiser, and main's own start-up call then changes nothing.
#include <stdio.h>

#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace {
bool s_startedBefore = true;
bool s_startedAfter = false;

__attribute__((constructor(101))) void allocateBeforeMain() {
    s_startedBefore = s_bDEMOInit;
    // Called as functions, not through new-expressions, so that the pair cannot be elided.
    ::operator delete(::operator new(16));
    s_startedAfter = s_bDEMOInit;
}
} // namespace

int main() {
    void* buffer = MyDemoFrameBuffer1;
    MEMHeapHandle heap = MyDemoHeap1;
    lPlatform_Init();
    bool unchanged = buffer == MyDemoFrameBuffer1 && heap == MyDemoHeap1 && buffer != nullptr;
    printf("started before: %d, after: %d, unchanged by main: %d\n", s_startedBefore, s_startedAfter, unchanged);
    bool ok = !s_startedBefore && s_startedAfter && unchanged;
    printf("%s\n", ok ? "1 passed, 0 failed" : "0 passed, 1 failed");
    return ok ? 0 : 1;
}
