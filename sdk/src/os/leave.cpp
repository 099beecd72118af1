// Leaving the program: for the console's menu, switching the console off, and restarting.
// Each lets the program release what it took, then ends the host's side in order (the window,
// the sound card, the audio dump and the input recording are closed and completed).
//
// A restart runs the program again in place, and the run goes on in it: the note it leaves in
// the environment (QUORLIN_RESTART_FRAMES and _RETRACES, see sdk/host.h) tells the next program
// the frames shown and the retraces passed so far, so that its input script goes on from there,
// its frame budget counts on, and its recording and dumps are added to.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "host_internal.h"
#include "input_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"
#include "sdk/vi.h"

namespace {

sdkhost::RestartHandler s_restartHandler = nullptr;
sdkhost::LeaveHandler s_leaveHandler = nullptr;

// The program releases what it took; the handler goes first, so that a way out taken from
// inside it does not run it again.
void leaveProgram() {
    sdkhost::LeaveHandler handler = s_leaveHandler;
    s_leaveHandler = nullptr;
    if (handler) handler();
}

[[noreturn]] void endInOrder(int status) {
    leaveProgram();
    sdkhost::shutdown();
    exit(status);
}

// The program's own command line as the kernel keeps it: NUL-separated arguments. Read
// with read(2) into memory from malloc, which lasts until the program is replaced or ends.
struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
};

CommandLine readCommandLine() {
    CommandLine cl;
    int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return cl;
    size_t size = 0, capacity = 4096;
    char* text = (char*)malloc(capacity + 1);
    while (text) {
        if (size == capacity) {
            char* bigger = (char*)realloc(text, capacity * 2 + 1);
            if (!bigger) break;
            text = bigger;
            capacity *= 2;
        }
        ssize_t n = read(fd, text + size, capacity - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += (size_t)n;
    }
    close(fd);
    if (!text || size == 0) {
        free(text);
        return cl;
    }
    if (text[size - 1] != '\0') text[size++] = '\0';
    int count = 0;
    for (size_t i = 0; i < size; ++i) count += text[i] == '\0';
    cl.argv = (char**)calloc((size_t)count + 1, sizeof(char*));
    if (!cl.argv) return cl;
    for (size_t i = 0; i < size; i += strlen(text + i) + 1) cl.argv[cl.argc++] = text + i;
    return cl;
}

} // namespace

namespace sdkhost {

RestartHandler setRestartHandler(RestartHandler handler) {
    RestartHandler old = s_restartHandler;
    s_restartHandler = handler;
    return old;
}

LeaveHandler setLeaveHandler(LeaveHandler handler) {
    LeaveHandler old = s_leaveHandler;
    s_leaveHandler = handler;
    return old;
}

} // namespace sdkhost

extern "C" {

void OSReturnToMenu(void) { endInOrder(0); }

void OSShutdownSystem(void) { endInOrder(0); }

void OSRestart(u32 resetCode) {
    CommandLine cl = readCommandLine();
    leaveProgram();
    // The next program's first retrace comes after every one this program could have read.
    const sdkhost::Config& c = sdkhost::config();
    const long retraces = c.restartRetraces + (long)VIGetRetraceCount() + 1;
    // The note names this process, which the program started again keeps (see sdk/host.h).
    char frames[48], next[48];
    snprintf(frames, sizeof frames, "%ld:%ld", (long)getpid(), sdkhost::presentedFrames());
    snprintf(next, sizeof next, "%ld:%ld", (long)getpid(), retraces);
    sdkhost::internal::inputPause((u64)retraces);
    sdkhost::shutdown();
    fflush(nullptr);
    setenv("QUORLIN_RESTART_FRAMES", frames, 1);
    setenv("QUORLIN_RESTART_RETRACES", next, 1);
    sdkhost::internal::holdSignalsForRestart();
    if (s_restartHandler) {
        s_restartHandler(cl.argc, cl.argv, resetCode);
        exit(0);
    }
    sdkhost::internal::keepStorageForRestart();
    if (cl.argc > 0) execv("/proc/self/exe", cl.argv);
    fprintf(stderr, "OSRestart: cannot start the program again: %s\n",
            cl.argc > 0 ? strerror(errno) : "its command line cannot be read");
    exit(1);
}

} // extern "C"
