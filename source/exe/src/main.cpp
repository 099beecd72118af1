// quorlin: reads the command line, checks what the host needs (the settings, the storage and
// disc folders, the frame dump folder, the input script, the sound dump file), then runs the
// game (QuorlinMain) until the window is closed or the frame budget is spent.
//
// The game's log (OSReport) goes to standard error, where a test, a script's writer or a
// headless run reads it. A player in a window does not: there it goes to quorlin.log in the
// storage folder, emptied at each start (a RESET adds to it), and to standard error as well only
// with --verbose; a fatal error still shows there.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The game's disc: the folder named (--disc, QUORLIN_DISC), or else the one the build makes beside
// the program (build/<preset>/disc next to build/<preset>/quorlin), found from the program's
// own path so that it is found from any working folder and through a link. Without a disc the
// game would show a black screen through its whole splash and then an empty backdrop, so none
// stops it before it starts.
bool chooseDisc(char* error, size_t size) {
    sdkhost::Config& c = sdkhost::config();
    struct stat st;
    if (c.discDir[0]) {
        const int err = stat(c.discDir, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        if (!err) return true;
        snprintf(error, size, "cannot use %s as the game disc (--disc): %s", c.discDir, strerror(err));
        return false;
    }
    char beside[1100] = "";
    char exe[1024];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        if (char* slash = strrchr(exe, '/')) {
            *slash = '\0';
            snprintf(beside, sizeof beside, "%s/disc", exe);
            if (stat(beside, &st) == 0 && S_ISDIR(st.st_mode) && strlen(beside) < sizeof c.discDir) {
                strcpy(c.discDir, beside);
                return true;
            }
        }
    }
    snprintf(error, size, "no game disc: there is none beside the program (%s); name its folder with --disc DIR",
             beside[0] ? beside : "the program's own folder cannot be read");
    return false;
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
    // An arena smaller than the game needs would end it in an assertion: one from the
    // environment is refused here as the command line's are when read, as any bad setting is.
    for (int arena = 1; arena <= 2; ++arena) {
        const bool first = arena == 1;
        const char* name = first ? "QUORLIN_MEM1_MIB" : "QUORLIN_MEM2_MIB";
        const char* value = getenv(name);
        if (!value || !*value || quorlinArenaTaken(first, value)) continue;
        fprintf(stderr, "quorlin: %s wants %s: %s\n", name, quorlinArenaWants(first), value);
        return 2;
    }
    // Any other setting of the environment the program does not take stops it as a bad option does.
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
    char discError[1400];
    if (!chooseDisc(discError, sizeof discError)) {
        fprintf(stderr, "quorlin: %s\n", discError);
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
