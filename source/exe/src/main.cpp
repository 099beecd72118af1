// quorlin: starts the platform, the input system and the sound, and shows frames (reading the
// remotes and updating the sound once a frame) until the window is closed or the frame budget
// is spent.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "options.h"
#include "sdk/host.h"
#include "tarko/audio/laudio.h"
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
    // A setting of the environment the program does not take stops it as a bad option does.
    if (const char* refused = sdkhost::configError()) {
        fprintf(stderr, "quorlin: %s\n", refused);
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

    const char* audioDump = sdkhost::config().audioDumpFile;
    if (audioDump[0]) {
        FILE* f = fopen(audioDump, "wb");
        if (!f) {
            fprintf(stderr, "quorlin: cannot write %s: %s\n", audioDump, strerror(errno));
            return 1;
        }
        fclose(f);
    }

    lPlatform_Init();
    // With no sound card the sound goes to the dump file or nowhere; nothing here needs one.
    Tarko_lib::lAudio::Init();
    Tarko_lib::lAudio::DeviceCreate(0, 0, nullptr);
    Tarko_lib::lInputSystemWII* input = new Tarko_lib::lInputSystemWII;
    Tarko_lib::lInputSystemBase::Select(input);
    input->Init(nullptr);
    MyDemoBeforeRender();
    while (lPlatform_Process()) {
        Tarko_lib::lInput->Update();
        Tarko_lib::lAudio::Update();
        MyDemoDoneRender();
        MyDemoBeforeRender();
    }
    input->Deinit();
    Tarko_lib::lInputSystemBase::Select(nullptr);
    delete input;
    Tarko_lib::lAudio::Deinit();
    sdkhost::shutdown();
    return 0;
}
