// Presentation: each shown frame goes to the window (when there is one) and, when asked, to a
// numbered PNG file. Also the host's reasons to end the program, and its power requests.
#include <pthread.h>
#include <signal.h>
#include <stdio.h>

#include "audio_internal.h"
#include "host_internal.h"
#include "input_internal.h"
#include "png_writer.h"
#include "sdk/host.h"
#include "window.h"

namespace {

long s_presented = 0;                  // in this run
volatile sig_atomic_t s_signals = 0;  // SIGTERM and SIGINT received
sig_atomic_t s_signalsTaken = 0;       // of those, the ones turned into power requests
bool s_quitRequested = false;
bool s_signalsInstalled = false;

// The first signal asks for an orderly end; a second one, while the program is still on its
// way out, ends it at once.
void onTerminate(int sig) {
    if (s_signals > 0) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    s_signals = 1;
}

void installSignals() {
    if (s_signalsInstalled) return;
    s_signalsInstalled = true;
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void terminationSignals(sigset_t* set) {
    sigemptyset(set);
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGINT);
}

} // namespace

namespace sdkhost {

long presentedFrames() { return config().restartFrames + s_presented; }

// The close button and the signals are the console's POWER button: the power callback answers
// them when the game has installed one, and otherwise the program ends.
bool pumpEvents() {
    installSignals();
    if (internal::windowPoll()) internal::requestPower();
    internal::playScriptResets();
    if (s_signals != s_signalsTaken) {
        s_signalsTaken = s_signals;
        internal::requestPower();
    }
    if (internal::deliverButtonRequests()) s_quitRequested = true;
    long budget = config().frameBudget;
    if (budget > 0 && presentedFrames() >= budget) s_quitRequested = true;
    return s_quitRequested;
}

void shutdown() {
    internal::inputShutdown();
    internal::audioClose();
    internal::windowClose();
}

namespace internal {

void holdSignalsForRestart() {
    sigset_t set;
    terminationSignals(&set);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (s_signals != s_signalsTaken) raise(SIGTERM);
}

void takeSignalsBack() {
    installSignals();
    sigset_t set;
    terminationSignals(&set);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void present(const u8* rgba, int width, int height) {
    ++s_presented;
    const Config& c = config();
    // Frames are numbered over the whole run, across a restart, and the list names them so.
    const long frame = presentedFrames();
    bool dump = c.dumpFramesDir[0] && c.dumpFramesAtCount == 0;
    for (int i = 0; i < c.dumpFramesAtCount && !dump; ++i) dump = c.dumpFramesAt[i] == frame;
    if (dump && c.dumpFramesDir[0]) {
        char path[1200];
        snprintf(path, sizeof path, "%s/frame_%06ld.png", c.dumpFramesDir, frame);
        writePng(path, rgba, width, height);
    }
    if (!headless()) windowShow(rgba, width, height);
}

} // namespace internal
} // namespace sdkhost
