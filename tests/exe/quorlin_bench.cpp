// What the game costs on the sample disc, headless and unpaced (not part of the test command):
//   cmake --build --preset release --target quorlin_bench && build/release/tests/quorlin_bench
// The program is started in-process and plays tests/scripts/boot.txt, as the boot test does:
// - StartToTitle: wall time from the first start-up step until the title shows, with the strap
//   screen left as soon as it may and every movie skipped as it starts (target: at most 0.3 s);
// - Frames: the passes of the main loop on the screen the boot ends on, the Sudoku screen in
//   play: the median pass, and frames a second (target: a median of at most 1 ms on one core);
// - the peak use of the two memory arenas over the whole run, sampled at every retrace
//   (target: within the console's 24 and 64 MiB).
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/lsplashscreen.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qlmain.h"
#include "qltitle.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "ui/lui.h"

using namespace Tarko_lib;
using Clock = std::chrono::steady_clock;

namespace {

// The boot script's part from the title on starts at this line; it lasts this many frames.
constexpr const char* kTitleLine = "# The title, until A.";
constexpr long kFrontEndFrames = 360;
long g_titleFrame = 0;
QLMainState g_state;
bool g_started = false;

// The lowest free space each arena's heap has had, and the arena sizes.
u32 g_minFree1 = ~0u, g_minFree2 = ~0u;

void SampleArenas(u32) {
    if (!MyDemoHeap1 || !MyDemoHeap2) return;
    g_minFree1 = std::min(g_minFree1, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap1));
    g_minFree2 = std::min(g_minFree2, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));
}

std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void StartToTitle(benchmark::State& st) {
    for (auto _ : st) {
        // The sample disc, unless QUORLIN_DISC names another.
        if (!sdkhost::config().discDir[0])
            snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", QUORLIN_SAMPLE_DISC);
        char error[256];
        // A held through the strap screen, which then leaves as soon as it may.
        if (!sdkhost::setInputScript("press A\nwait 100\nrelease A\n", error, sizeof error)) {
            st.SkipWithError(error);
            return;
        }
        VISetPostRetraceCallback(SampleArenas);
        const auto start = Clock::now();
        MainStartUp(g_state);
        g_started = true;
        // Every screen of the splash sequence that may be skipped is skipped at once.
        while (lPlatform_Process() && !(lSplashScreen::IsFinished() && QLTitle::IsOpen())) {
            if (!lSplashScreen::IsFinished() && lSplashScreen::IsAllowKeySkip()) lSplashScreen::AdvanceState(true);
            MainLoopPass(g_state);
        }
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // The rest of the boot from the title on.
        const std::string boot = ReadText(QUORLIN_BOOT_SCRIPT);
        const size_t title = boot.find(kTitleLine);
        if (title == std::string::npos ||
            !sdkhost::setInputScript(boot.substr(title).c_str(), error, sizeof error)) {
            st.SkipWithError("tests/scripts/boot.txt has no title part");
            return;
        }
        g_titleFrame = sdkhost::presentedFrames();
    }
}

void Frames(benchmark::State& st) {
    if (!g_started) {
        st.SkipWithError("start-up did not run");
        return;
    }
    // The rest of the boot, then the screen it ends on.
    while (lPlatform_Process() && sdkhost::presentedFrames() < g_titleFrame + kFrontEndFrames) MainLoopPass(g_state);
    lUIManager* ui = g_state.game->GetGameWorld()->GetUIManager();
    lUILayer* top = ui && ui->GetNumLayers() ? ui->GetLayer(ui->GetNumLayers() - 1) : nullptr;
    st.SetLabel(top && top->GetTopUI() ? top->GetTopUI()->GetId() : "no screen");
    std::vector<double> ms;
    for (auto _ : st) {
        const auto start = Clock::now();
        MainLoopPass(g_state);
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(t);
        st.SetIterationTime(t / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    st.counters["median_ms"] = median;
    st.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    st.counters["frames_per_s"] = 1000.0 / median;
    const double mib = 1024.0 * 1024.0;
    st.counters["mem1_peak_MiB"] = (sdkhost::config().mem1Bytes - g_minFree1) / mib;
    st.counters["mem2_peak_MiB"] = (sdkhost::config().mem2Bytes - g_minFree2) / mib;
    st.counters["tracked_peak_MiB"] = memStats.actualPeak / mib;
}

BENCHMARK(StartToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Frames)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    sdkhost::config().headless = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_started) MainExit(g_state);
    return 0;
}
