// quorlin: starts the platform, the renderer with its 640x480 screen, the sound and the input
// system, and shows frames (reading the remotes, updating the sound, clearing and swapping
// through the renderer once a frame) until the window is closed or the frame budget is spent.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "options.h"
#include "sdk/host.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"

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

    using namespace Tarko_lib;
    lPlatform_Init();
    lRender::Init();
    // With no sound card the sound goes to the dump file or nowhere; nothing here needs one.
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);
    // The screen; creating it shows two black frames.
    lrSurfaceDesc screen;
    screen.xRes = 640;
    screen.yRes = 480;
    lRender::SurfaceCreate(screen);
    lInputSystemWII* input = new lInputSystemWII;
    lInputSystemBase::Select(input);
    input->Init(nullptr);
    while (lPlatform_Process()) {
        if (!lRender::IsReady()) continue;
        lInput->Update();
        lAudio::Update();
        lRender::BufferClear(0x000000);
        lRender::BufferSwap();
    }
    input->Deinit();
    lInputSystemBase::Select(nullptr);
    delete input;
    lRender::Deinit();
    lAudio::Deinit();
    sdkhost::shutdown();
    return 0;
}
