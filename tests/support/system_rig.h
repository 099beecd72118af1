// The console services a test of the system dialogs or the strap screen needs, started as the
// program starts them: the renderer with its 640x480 screen, the sound, the remotes' input, the
// event hub, the dialog manager and the system dialogs; and stopped again, so that the next test
// in the process starts afresh.
#pragma once
#include <stdlib.h>

#include <string>

#include "framework/ldialog.h"
#include "framework/levent.h"
#include "qldialog.h"
#include "render_scenes.h"
#include "sdk/dvd.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linputwii.h"

class SystemRig {
public:
    void start() {
        using namespace Tarko_lib;
        renderscene::start(0x000000);
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
        lInputSystemBase::Select(&input);
        input.Init(nullptr);
        lEvent::Init();
        lDialogManager::Init(nullptr, nullptr, nullptr);
        QLDialog::Init();
    }
    void stop() {
        using namespace Tarko_lib;
        sdkhost::setDiscFaults(nullptr);
        char error[64];
        sdkhost::setInputScript(nullptr, error, sizeof error);
        QLDialog::Deinit();
        lDialogManager::Deinit();
        lEvent::Deinit();
        g_bResetFlag = false;
        g_bLoadingMode = false;
        input.Deinit();
        lInputSystemBase::Select(nullptr);
        lAudio::Deinit();
        lRender::Deinit();
    }

    // Tests that end the program from inside (death tests) hold the test framework's objects
    // then: the leak checker of the sanitizer builds would count those in the ending child.
    static void noLeakCheckInChildren() {
        for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS"}) {
            const char* old = getenv(variable);
            std::string value = old && *old ? std::string(old) + ":detect_leaks=0" : "detect_leaks=0";
            setenv(variable, value.c_str(), 1);
        }
    }

    Tarko_lib::lInputSystemWII input;
};
