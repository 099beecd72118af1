// A program for os_leave_test: prints its arguments, then restarts itself through OSRestart,
// either for real (PROBE_MODE=exec; the second run, which finds PROBE_AGAIN set, ends) or
// with a restart handler that prints what it was given (PROBE_MODE=handler). The first run's
// leave handler prints "leave".
#include <stdio.h>
#include <stdlib.h>

#include "sdk/os.h"

namespace {

void printArguments(const char* what, int argc, char** argv) {
    printf("%s %d", what, argc);
    for (int i = 1; i < argc; ++i) printf(" [%s]", argv[i]);
    printf("\n");
}

void onRestart(int argc, char** argv, u32 resetCode) {
    char what[32];
    snprintf(what, sizeof what, "handler code %u", (unsigned)resetCode);
    printArguments(what, argc, argv);
    if (argv[argc] != nullptr) printf("argv not terminated\n");
}

void onLeave() {
    printf("leave\n");
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    printArguments("run", argc, argv);
    fflush(stdout);
    if (!getenv("PROBE_AGAIN")) sdkhost::setLeaveHandler(onLeave);
    const char* mode = getenv("PROBE_MODE");
    if (mode && mode[0] == 'h') {
        sdkhost::setRestartHandler(onRestart);
        OSRestart(7);
    }
    if (getenv("PROBE_AGAIN")) return 0;
    setenv("PROBE_AGAIN", "1", 1);
    OSRestart(1);
}
