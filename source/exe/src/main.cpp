// quorlin: reads the command line, checks what the host needs (the settings, the disc, the
// storage folder, the input script, the places of the files and folders the run writes), then
// makes what the run writes (the storage folder's folders, the frame dump folder, the recording,
// the sound dump file, the layout dump, the log) and runs the game (QuorlinMain) until the window
// is closed or the frame budget is spent. Nothing is made or emptied on the way (no window, no
// folder, no file) until every check has passed, and a refusal is its one line on standard error.
//
// Every file the program opens is closed on exec, so that a RESET, which runs the program again
// in this process, hands none of them on; only the storage folder's hold crosses it.
//
// The storage folder is this program's alone while it runs: a second program started on it is
// refused before it writes or empties anything there, so that neither writes its own old picture
// of the saves over the other's (see sdkhost::claimNandRoot).
//
// The game's log (OSReport) goes to standard error, where a test, a script's writer or a
// headless run reads it. A player in a window does not: there it goes to quorlin.log in the
// storage folder, emptied at each start (a RESET adds to it), and to standard error as well only
// with --verbose; a fatal error still shows there.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "disccheck.h"
#include "options.h"
#include "qllanguage.h"
#include "qlmain.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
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
    s_log = fopen(s_logPath, sdkhost::config().restarted ? "ae" : "we");
    if (!s_log) {
        fprintf(stderr, "quorlin: cannot write the log %s: %s; it goes here\n", s_logPath, strerror(errno));
        return;
    }
    setvbuf(s_log, nullptr, _IOLBF, 0);
    s_echo = verbose;
    sdkhost::setReportSink(toLogFile);
    sdkhost::setPanicHandler(fatalToTerminal);
}

// The files every disc has: those the game reads as it starts, the text tables of the eight
// languages, every sound effect, the logo image's bank and the default font.
constexpr int kStartUpFiles = (int)Tarko_lib::QL_NUM_LANGUAGES + (int)Tarko_lib::QL_NUM_SFX + 2;
char s_startUpPaths[kStartUpFiles][96];
const char* s_startUpFiles[kStartUpFiles];

void listStartUpFiles() {
    int n = 0;
    for (const Tarko_lib::QLLanguageText& text : Tarko_lib::g_languageTexts)
        snprintf(s_startUpPaths[n++], sizeof s_startUpPaths[0], "wii/%s", text.file);
    for (const char* effect : Tarko_lib::QLSound::kEffectNames)
        snprintf(s_startUpPaths[n++], sizeof s_startUpPaths[0], "wii/audio/%s.dsp", effect);
    snprintf(s_startUpPaths[n++], sizeof s_startUpPaths[0], "wii/splash.LSB");
    snprintf(s_startUpPaths[n++], sizeof s_startUpPaths[0], "wii/%s.LSB", Tarko_lib::QLResourceManager::kDefaultFontBank);
    for (int i = 0; i < n; ++i) s_startUpFiles[i] = s_startUpPaths[i];
}

// The game's disc: the folder named (--disc, QUORLIN_DISC), or else the one the build makes beside
// the program (build/<preset>/disc next to build/<preset>/quorlin), found from the program's
// own path, so that it is found from any working folder and through a link. A folder that is not
// a whole disc would show a black screen through the whole splash and then an empty backdrop, or
// play with parts missing, so it stops the program before it starts, named with where it came
// from and what is wrong with it. Messages name folders by their real paths, wherever the
// program was started from.
bool chooseDisc(bool fromCommandLine, char* error, size_t size) {
    sdkhost::Config& c = sdkhost::config();
    struct stat st;
    char beside[1100] = "";
    char exe[1024];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        if (char* slash = strrchr(exe, '/')) {
            *slash = '\0';
            snprintf(beside, sizeof beside, "%s/disc", exe);
        }
    }
    char hint[1300];
    snprintf(hint, sizeof hint, "; a disc is a folder that mkdisc makes (the build makes one beside this program, %s): name it with --disc DIR",
             beside[0] ? beside : "build/<preset>/disc");
    if (c.discDir[0]) {
        const char* via = fromCommandLine ? "--disc" : "QUORLIN_DISC";
        char real[PATH_MAX];
        const char* named = realpath(c.discDir, real) ? real : c.discDir;
        const int err = stat(c.discDir, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        char why[1024];
        if (err) snprintf(why, sizeof why, "%s%s", err == EACCES ? "it cannot be read: " : "", strerror(err));
        if (!err && checkDiscFolder(c.discDir, s_startUpFiles, kStartUpFiles, why, sizeof why)) return true;
        snprintf(error, size, "cannot use %s as the game disc (%s): %s%s", named, via, why, hint);
        return false;
    }
    if (beside[0] && stat(beside, &st) == 0 && S_ISDIR(st.st_mode) && strlen(beside) < sizeof c.discDir) {
        char why[1024];
        if (!checkDiscFolder(beside, s_startUpFiles, kStartUpFiles, why, sizeof why)) {
            snprintf(error, size, "cannot use the disc beside the program (%s): %s%s", beside, why, hint);
            return false;
        }
        strcpy(c.discDir, beside);
        return true;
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

// Whether makeFolder could make the folder at path (or it is one already), making nothing: the
// nearest part of the path that is there must be a folder the program may add to. Answers 0 or
// the errno that stops it.
int folderError(const char* path) {
    char partial[1024];
    if (snprintf(partial, sizeof partial, "%s", path) >= (int)sizeof partial) return ENAMETOOLONG;
    for (bool whole = true;; whole = false) {
        struct stat st;
        if (stat(partial, &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            return whole || access(partial, W_OK | X_OK) == 0 ? 0 : errno;
        }
        if (errno != ENOENT) return errno;
        char* slash = strrchr(partial, '/');
        if (!slash) return access(".", W_OK | X_OK) == 0 ? 0 : errno;
        slash[slash == partial ? 1 : 0] = '\0';
    }
}

int refuseToMake(const char* folder, int err) {
    fprintf(stderr, "quorlin: cannot make %s: %s\n", folder, strerror(err));
    return 1;
}

int refuseToWrite(const char* file, int err) {
    fprintf(stderr, "quorlin: cannot write %s: %s\n", file, strerror(err));
    return 1;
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
    // The disc first: a folder that is not one leaves nothing behind, not even the storage's.
    listStartUpFiles();
    char discError[7000];
    if (!chooseDisc(options.discGiven, discError, sizeof discError)) {
        fprintf(stderr, "quorlin: %s\n", discError);
        return 2;
    }
    // The storage folder, taken for this program alone before anything is written or emptied: a
    // second program on it is refused here, before its recording, its log or its saves.
    char nandError[1200];
    if (!sdkhost::claimNandRoot(nandError, sizeof nandError)) {
        fprintf(stderr, "quorlin: %s\n", nandError);
        return 2;
    }
    // A bad input script or an unwritable recording stops the program before it starts.
    char inputError[512];
    if (!sdkhost::checkInput(inputError, sizeof inputError)) {
        fprintf(stderr, "quorlin: %s\n", inputError);
        return 2;
    }
    // The files the run writes are checked as well, making and emptying nothing, so that a
    // refusal leaves what an earlier run wrote (the recording, the log) as it was.
    const bool restarted = sdkhost::config().restarted;
    const char* dumpDir = sdkhost::config().dumpFramesDir;
    const char* audioDump = sdkhost::config().audioDumpFile;
    if (dumpDir[0]) {
        if (const int err = folderError(dumpDir)) return refuseToMake(dumpDir, err);
    }
    const char* const written[] = {audioDump, options.dumpLayout};
    for (const char* file : written) {
        if (!file[0]) continue;
        if (const int err = sdkhost::writeError(file)) return refuseToWrite(file, err);
    }
    // A storage folder that cannot be used would fail every save with a dialog about room. Its
    // folders are made here: the last check, the first thing made.
    if (!sdkhost::checkNandRoot(nandError, sizeof nandError)) {
        fprintf(stderr, "quorlin: %s\n", nandError);
        return 2;
    }

    // Only now, when nothing that comes before can stop the program, is anything else made or
    // emptied.
    if (dumpDir[0] && !makeFolder(dumpDir)) return refuseToMake(dumpDir, errno);
    if (!sdkhost::startInput(inputError, sizeof inputError)) {
        fprintf(stderr, "quorlin: %s\n", inputError);
        return 2;
    }
    // A program restarted by RESET goes on with the run's files: they are added to, not emptied.
    if (audioDump[0]) {
        FILE* f = fopen(audioDump, restarted ? "abe" : "wbe");
        if (!f) return refuseToWrite(audioDump, errno);
        fclose(f);
    }
    FILE* layout = nullptr;
    if (options.dumpLayout[0] && !(layout = fopen(options.dumpLayout, restarted ? "ae" : "we")))
        return refuseToWrite(options.dumpLayout, errno);
    chooseLogDestination(options.verbose);

    const int status = Tarko_lib::QuorlinMain(layout);
    if (layout) fclose(layout);
    sdkhost::shutdown();
    return status;
}
