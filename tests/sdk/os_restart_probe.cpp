// A program for os_leave_test: prints its arguments, then restarts itself through OSRestart,
// either for real (PROBE_MODE=exec; the second run, which finds PROBE_AGAIN set, says whether it
// goes on from the restart's note and whether the note is still in its environment, and ends) or
// with a restart handler that prints what it was given (PROBE_MODE=handler). The first run's
// leave handler prints "leave". PROBE_MODE=signal restarts for real with a SIGTERM arriving
// while the first run leaves; the second run says whether the host asks it to end.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include "sdk/host.h"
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

void onLeaveSignalled() {
    onLeave();
    raise(SIGTERM);
}

// The second run of PROBE_MODE=signal: the signal of the first is a power request here.
int answerTheSignal() {
    for (int frame = 0; frame < 100; ++frame) {
        if (sdkhost::pumpEvents()) {
            printf("asked to end\n");
            return 0;
        }
    }
    printf("not asked to end\n");
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    printArguments("run", argc, argv);
    fflush(stdout);
    const char* mode = getenv("PROBE_MODE");
    const bool signalled = mode && mode[0] == 's';
    if (!getenv("PROBE_AGAIN")) sdkhost::setLeaveHandler(signalled ? onLeaveSignalled : onLeave);
    if (mode && mode[0] == 'h') {
        sdkhost::setRestartHandler(onRestart);
        OSRestart(7);
    }
    if (getenv("PROBE_AGAIN")) {
        if (signalled) return answerTheSignal();
        // The run goes on from the note, which nothing this run starts inherits.
        const bool continued = sdkhost::config().restarted;
        const bool cleared = !getenv("QUORLIN_RESTART_FRAMES") && !getenv("QUORLIN_RESTART_RETRACES");
        printf("%s, the note %s\n", continued ? "continued" : "afresh", cleared ? "cleared" : "left");
        return 0;
    }
    // The host's signal handlers are in place from the first frame's events on.
    if (signalled && sdkhost::pumpEvents()) return 4;
    setenv("PROBE_AGAIN", "1", 1);
    OSRestart(1);
}
