// quorlin: reads the command line, checks what the host needs (the settings, the frame dump
// folder, the input script, the sound dump file), then runs the game (QuorlinMain) until the
// window is closed or the frame budget is spent.
//
// The game's log (OSReport) goes to standard error, where a test, a script's writer or a
// headless run reads it. A player in a window does not: there it goes to quorlin.log in the
// storage folder, emptied at each start (a RESET adds to it), and to standard error as well only
// with --verbose; a fatal error still shows there.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "options.h"
#include "qlmain.h"
#include "sdk/host.h"
#include "sdk/nand.h"

namespace {

FILE* s_log = nullptr;
bool s_echo = false;
char s_logPath[1200];

void toLogFile(const char* text) {
    fputs(text, s_log);
    if (s_echo) fputs(text, stderr);
}

// A fatal error ends the program: the player is told why, and where the rest is.
void fatalToTerminal(const char*, int, const char* message) {
    if (s_echo) return;
    const size_t n = strlen(message);
    fprintf(stderr, "quorlin: stopped: %s%s", message, n && message[n - 1] == '\n' ? "" : "\n");
    fprintf(stderr, "quorlin: the log is in %s\n", s_logPath);
}

// In a window played with the mouse and keyboard, the log goes to its file (see above). When
// the file cannot be written it stays on standard error.
void chooseLogDestination(bool verbose) {
    if (sdkhost::headless() || sdkhost::config().inputScript[0]) return;
    snprintf(s_logPath, sizeof s_logPath, "%s/%s", sdkhost::nandRoot(), sdkhost::kNandLogName);
    s_log = fopen(s_logPath, sdkhost::config().restarted ? "a" : "w");
    if (!s_log) {
        fprintf(stderr, "quorlin: cannot write the log %s: %s; it goes here\n", s_logPath, strerror(errno));
        return;
    }
    setvbuf(s_log, nullptr, _IOLBF, 0);
    s_echo = verbose;
    sdkhost::setReportSink(toLogFile);
    sdkhost::setPanicHandler(fatalToTerminal);
}

bool makeFolder(const char* path) {
    char partial[1024];
    snprintf(partial, sizeof partial, "%s", path);
    for (char* p = partial + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        if (mkdir(partial, 0755) != 0 && errno != EEXIST) return false;
        *p = '/';
    }
    return mkdir(partial, 0755) == 0 || errno == EEXIST;
}

} // namespace

int main(int argc, char** argv) {
    QuorlinOptions options;
    char error[256];
    if (!parseQuorlinOptions(argc, argv, &options, error, sizeof error)) {
        fprintf(stderr, "quorlin: %s\n", error);
        printQuorlinUsage(argv[0]);
        return 2;
    }
    if (options.help) {
        printQuorlinUsage(argv[0]);
        return 0;
    }
    // A setting of the environment the program does not take stops it as a bad option does.
    if (const char* refused = sdkhost::configError()) {
        fprintf(stderr, "quorlin: %s\n", refused);
        return 2;
    }
    // A storage folder that cannot be used would fail every save with a dialog about room.
    char nandError[1200];
    if (!sdkhost::checkNandRoot(nandError, sizeof nandError)) {
        fprintf(stderr, "quorlin: %s\n", nandError);
        return 2;
    }
    const char* dumpDir = sdkhost::config().dumpFramesDir;
    if (dumpDir[0] && !makeFolder(dumpDir)) {
        fprintf(stderr, "quorlin: cannot make %s: %s\n", dumpDir, strerror(errno));
        return 1;
    }

    // A bad input script or an unwritable recording stops the program before it starts.
    char inputError[512];
    if (!sdkhost::startInput(inputError, sizeof inputError)) {
        fprintf(stderr, "quorlin: %s\n", inputError);
        return 2;
    }

    // A program restarted by RESET goes on with the run's files: they are added to, not emptied.
    const bool restarted = sdkhost::config().restarted;
    const char* audioDump = sdkhost::config().audioDumpFile;
    if (audioDump[0]) {
        FILE* f = fopen(audioDump, restarted ? "ab" : "wb");
        if (!f) {
            fprintf(stderr, "quorlin: cannot write %s: %s\n", audioDump, strerror(errno));
            return 1;
        }
        fclose(f);
    }

    chooseLogDestination(options.verbose);

    FILE* layout = nullptr;
    if (options.dumpLayout[0] && !(layout = fopen(options.dumpLayout, restarted ? "a" : "w"))) {
        fprintf(stderr, "quorlin: cannot write %s: %s\n", options.dumpLayout, strerror(errno));
        return 1;
    }

    const int status = Tarko_lib::QuorlinMain(layout);
    if (layout) fclose(layout);
    sdkhost::shutdown();
    return status;
}
