// Channel 0's input: the configured script, or else the mouse and keyboard of the window (idle
// when there is none); taken once per frame, and written to the recording when one is asked
// for. Frames are display retraces, so under the virtual clock a script and its recording
// line up with the frames shown, run after run. A program restarted by OSRestart goes on from
// the retraces the runs before it passed: the script from there, the recording added to.
// The console's RESET button, pressed by Ctrl+R or a script's reset line, is recorded too.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "input_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"
#include "sdk/vi.h"

namespace sdkhost {
namespace {

bool s_started = false;
bool s_checked = false;
InputScript* s_checkedScript = nullptr;  // loaded by checkInput, played once startInput has run
InputScript* s_script = nullptr;
s64 s_scriptOrigin = 0;  // the retrace of the script's frame 0 (below 0 after a restart)
s64 s_resetsFrom = 0;    // the script's first frame whose reset lines are still to be played

FILE* s_recordFile = nullptr;
InputRecorder s_recorder;

bool s_latched = false;
u32 s_latchedRetrace = 0;
RemoteState s_frame = kRemoteAtRest;
bool s_off = false;

internal::ResetKeyHandler s_resetHandler = nullptr;

// A script installed now plays its reset lines from the frame it has reached: those before it
// belong to the programs before this one (one of them started this one).
void replaceScript(InputScript* script, s64 origin) {
    inputScriptFree(s_script);
    s_script = script;
    s_scriptOrigin = origin;
    const s64 reached = (s64)VIGetRetraceCount() - origin;
    s_resetsFrom = reached > 0 ? reached : 0;
    s_latched = false;
    s_frame = kRemoteAtRest;
    s_off = false;
}

void ensureStarted() {
    if (s_started) return;
    char error[512];
    if (!startInput(error, sizeof error)) OSPanic("input", __LINE__, "%s\n", error);
}

void latch(u32 retrace) {
    RemoteState state;
    if (s_script) {
        const s64 frame = (s64)retrace - s_scriptOrigin;
        state = frame >= 0 ? inputScriptStateAt(s_script, (u64)frame) : kRemoteAtRest;
    } else {
        state = internal::mouseKeyboardLatch();
    }
    // A switched-off remote wakes at a new press, as a real one does.
    if (s_off && (state.hold & ~s_frame.hold)) s_off = false;
    s_frame = state;
    s_latched = true;
    s_latchedRetrace = retrace;
    if (s_recordFile) inputRecordFrame(&s_recorder, (u64)config().restartRetraces + retrace, state);
}

bool recordingRefused(const char* path, int err, char* error, size_t errorSize) {
    // A message cut short at the buffer's end is still a message: the path is the long part.
    if (snprintf(error, errorSize, "cannot write the input recording %s: %s", path, strerror(err)) < 0) error[0] = '\0';
    return false;
}

} // namespace

int writeError(const char* path) {
    struct stat st;
    if (stat(path, &st) == 0) return S_ISDIR(st.st_mode) ? EISDIR : access(path, W_OK) == 0 ? 0 : errno;
    if (errno != ENOENT) return errno;
    // The folder it would be made in, in a buffer of its own: an allocation here would start the
    // platform, whose lines would come before a refusal's.
    char folder[PATH_MAX];
    const char* slash = strrchr(path, '/');
    if (!slash) snprintf(folder, sizeof folder, ".");
    else if (snprintf(folder, sizeof folder, "%.*s", slash == path ? 1 : (int)(slash - path), path) >= (int)sizeof folder)
        return ENAMETOOLONG;
    return access(folder, W_OK | X_OK) == 0 ? 0 : errno;
}

bool checkInput(char* error, size_t errorSize) {
    if (s_started || s_checked) return true;
    const Config& c = config();
    InputScript* script = nullptr;
    if (c.inputScript[0]) {
        script = inputScriptLoad(c.inputScript, error, errorSize);
        if (!script) return false;
    }
    if (c.recordInput[0]) {
        if (const int err = writeError(c.recordInput)) {
            inputScriptFree(script);
            return recordingRefused(c.recordInput, err, error, errorSize);
        }
    }
    s_checkedScript = script;
    s_checked = true;
    return true;
}

bool startInput(char* error, size_t errorSize) {
    if (s_started) return true;
    if (!checkInput(error, errorSize)) return false;
    const Config& c = config();
    if (c.recordInput[0]) {
        s_recordFile = fopen(c.recordInput, c.restarted ? "ae" : "we");
        if (!s_recordFile) return recordingRefused(c.recordInput, errno, error, errorSize);
        if (c.restarted) {
            inputRecordResume(&s_recorder, s_recordFile, (u64)c.restartRetraces);
        } else {
            inputRecordStart(&s_recorder, s_recordFile);
        }
    }
    // A script from the configuration counts its frames from the start of the first run.
    replaceScript(s_checkedScript, -(s64)c.restartRetraces);
    s_checkedScript = nullptr;
    s_started = true;
    return true;
}

bool setInputScript(const char* text, char* error, size_t errorSize) {
    ensureStarted();
    InputScript* script = nullptr;
    if (text && *text) {
        script = inputScriptParse(text, strlen(text), "input script", error, errorSize);
        if (!script) return false;
    }
    replaceScript(script, VIGetRetraceCount());
    return true;
}

namespace internal {

bool remoteState(RemoteState* state) {
    ensureStarted();
    u32 retrace = VIGetRetraceCount();
    if (!s_latched || retrace != s_latchedRetrace) latch(retrace);
    if (s_off) return false;
    *state = s_frame;
    return true;
}

void remoteDisconnect() {
    ensureStarted();
    s_off = true;
}

void inputPause(u64 frame) {
    if (!s_recordFile) return;
    inputRecordPause(&s_recorder, frame);
    fclose(s_recordFile);
    s_recordFile = nullptr;
}

void pressReset() {
    if (!s_resetHandler) return;
    if (s_recordFile) inputRecordReset(&s_recorder, (u64)config().restartRetraces + VIGetRetraceCount());
    s_resetHandler();
}

void playScriptResets() {
    if (!s_script) return;
    const s64 frame = (s64)VIGetRetraceCount() - s_scriptOrigin;
    if (frame < s_resetsFrom) return;
    const bool due = inputScriptResets(s_script, (u64)s_resetsFrom, (u64)frame);
    s_resetsFrom = frame + 1;
    if (due) pressReset();
}

void setResetKeyHandler(ResetKeyHandler handler) { s_resetHandler = handler; }

void inputShutdown() {
    if (!s_recordFile) return;
    inputRecordEnd(&s_recorder, presentedFrames());
    fclose(s_recordFile);
    s_recordFile = nullptr;
}

} // namespace internal
} // namespace sdkhost
