// What one pass of the main loop costs (input, sound, the game's tick, the frame drawn and
// swapped; headless, so nothing is presented), over the first 600 passes of a run on a fixture
// disc: the busiest pass, and the average of the logo image's passes and of the passes after
// it. Start-up itself is not counted. Not part of the test command:
//   cmake --build --preset release --target mainloop_bench && build/release/tests/mainloop_bench
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "fixture_disc.h"
#include "framework/lsplashscreen.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qlmain.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "tarko/platform/lplatform.h"
#include "temp_nand.h"

int main() {
    using namespace Tarko_lib;
    sdkhost::config().headless = true;
    FixtureDisc disc;
    disc.addStartUp();
    TempNand nand;
    QLMainState state;
    // A held through the strap screen, which then leaves as soon as it may.
    char error[256];
    if (!sdkhost::setInputScript("press A\nwait 100\nrelease A\n", error, sizeof error)) return 1;
    MainStartUp(state);

    std::vector<double> splash, play;
    double worst = 0.0;
    int worstPass = 0;
    for (int pass = 0; pass < 600 && lPlatform_Process(); ++pass) {
        const bool logo = !lSplashScreen::IsFinished();
        const auto start = std::chrono::steady_clock::now();
        MainLoopPass(state);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (logo ? splash : play).push_back(ms);
        if (ms > worst) {
            worst = ms;
            worstPass = pass;
        }
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / (double)v.size();
    };
    printf("busiest pass: %.3f ms (pass %d)\n", worst, worstPass);
    printf("logo image: %zu passes, %.3f ms on average\n", splash.size(), mean(splash));
    printf("after it: %zu passes, %.3f ms on average\n", play.size(), mean(play));
    MainExit(state);
    return 0;
}
