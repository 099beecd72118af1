// quorlin: starts the platform and the input system, and shows frames (reading the remotes
// once a frame) until the window is closed or the frame budget is spent.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "options.h"
#include "sdk/host.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace {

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

    lPlatform_Init();
    Tarko_lib::lInputSystemWII* input = new Tarko_lib::lInputSystemWII;
    Tarko_lib::lInputSystemBase::Select(input);
    input->Init(nullptr);
    MyDemoBeforeRender();
    while (lPlatform_Process()) {
        Tarko_lib::lInput->Update();
        MyDemoDoneRender();
        MyDemoBeforeRender();
    }
    input->Deinit();
    Tarko_lib::lInputSystemBase::Select(nullptr);
    delete input;
    sdkhost::shutdown();
    return 0;
}
