// What the game costs on the sample disc, headless and unpaced (not part of the test command):
//   cmake --build --preset release --target quorlin_bench && build/release/tests/quorlin_bench
// The program is started in-process on a storage folder of its own, made fresh under the
// temporary directory (so that every run is dealt the same puzzles), and plays
// tests/scripts/boot.txt, as the boot test does:
// - StartToTitle: wall time from the first start-up step until the title shows, with the strap
//   screen left as soon as it may and every movie skipped as it starts (target: at most 0.3 s);
// - Sudoku/6 and Sudoku/9: the passes of the main loop on Simply Puzzle's Sudoku screen in play
//   over its animated backdrop: the 6x6 the boot ends on, then a 9x9 (the puzzle is given up
//   and one of the next difficulty dealt until one is): the median pass, the tenth slowest and frames a second
//   (target: a median of at most 0.3 ms on one core);
// - Movie: the passes while the splash plays its first logo movie (640x480) through, queued
//   again once the game is running (target: a median of at most 1.5 ms);
// - the peak use of the two memory arenas over the whole run, sampled at every retrace
//   (target: within the console's 24 and 64 MiB).
// Each timed pass goes through TimedPass, so that a profiler can count those alone, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedPass*' ...
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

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
#include "qlsudoku.h"
#include "qlsudokuui.h"
#include "qlsudokuwidget.h"
#include "qltitle.h"
#include "script_frames.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "temp_nand.h"
#include "ui/lui.h"

using namespace Tarko_lib;
using Clock = std::chrono::steady_clock;

namespace {

// The boot script's part from the title on starts at this line.
constexpr const char* kTitleLine = "# The title, until A.";
// From Simply Puzzle's Sudoku screen in play: the puzzle given up, which goes back to Simply
// Puzzle's menu, where the Sudoku stays chosen; the difficulty spinner's right arrow, Play, and
// the new puzzle's intro panel's Continue (the buttons as tests/scripts/play.txt and boot.txt
// press them).
std::string GiveUpAndDealHarder() {
    return "wait 20\npoint 108 438\nwait 2\nclick 108 438\nwait 30\n"  // the pause menu
           "point 320 210\nwait 2\nclick 320 210\nwait 40\n"          // give up
           "wait 2\nclick 320 210\nwait 60\n"                           // yes: Simply Puzzle's menu
           "point 430 151\nwait 2\nclick 430 151\nwait 10\n"          // the next difficulty
           "point 320 391\nwait 2\nclick 320 391\nwait 40\n"          // Play
           "point 320 266\nwait 2\nclick 320 266\nwait 40\n";         // the intro's Continue
}
constexpr int kMaxDeals = 20;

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

// One pass of the main loop, in milliseconds of wall time.
__attribute__((noinline)) double TimedPass() {
    const auto start = Clock::now();
    MainLoopPass(g_state);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Plays the script from now to its end; false with the reason when it does not parse.
bool PlayScript(const std::string& text, std::string& why) {
    const long frames = scriptFrames(text, &why);
    if (frames < 0) return false;
    char error[256];
    if (!sdkhost::setInputScript(text.c_str(), error, sizeof error)) {
        why = error;
        return false;
    }
    const long end = sdkhost::presentedFrames() + frames;
    while (lPlatform_Process() && sdkhost::presentedFrames() < end) MainLoopPass(g_state);
    return true;
}

// The grid size of the Sudoku on top of the screens, or 0 when the top screen is not one.
int SudokuOnScreen() {
    lUIManager* ui = g_state.game->GetGameWorld()->GetUIManager();
    lUILayer* top = ui && ui->GetNumLayers() ? ui->GetLayer(ui->GetNumLayers() - 1) : nullptr;
    const QLSudokuUI* sudoku = top ? dynamic_cast<const QLSudokuUI*>(top->GetTopUI()) : nullptr;
    if (!sudoku || !sudoku->GetWidget() || !sudoku->GetWidget()->GetSudoku() || sudoku->IsContinueScreenOpen()) return 0;
    return sudoku->GetWidget()->GetSudoku()->GetGridSize();
}

// The median, the tenth slowest and frames a second of the passes, and the arenas' peaks.
void Report(benchmark::State& st, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    st.counters["median_ms"] = median;
    st.counters["p90_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 9 / 10];
    st.counters["frames_per_s"] = median > 0.0 ? 1000.0 / median : 0.0;
    const double mib = 1024.0 * 1024.0;
    st.counters["mem1_peak_MiB"] = (sdkhost::config().mem1Bytes - g_minFree1) / mib;
    st.counters["mem2_peak_MiB"] = (sdkhost::config().mem2Bytes - g_minFree2) / mib;
    st.counters["tracked_peak_MiB"] = memStats.actualPeak / mib;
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
        std::string why;
        if (title == std::string::npos || !PlayScript(boot.substr(title), why)) {
            st.SkipWithError(("tests/scripts/boot.txt from its title part: " + why).c_str());
            return;
        }
    }
}

// The Sudoku screen of the argument's size, in play.
void Sudoku(benchmark::State& st) {
    const int size = (int)st.range(0);
    std::string why;
    for (int deal = 0; g_started && SudokuOnScreen() != size && deal < kMaxDeals; ++deal)
        if (!PlayScript(GiveUpAndDealHarder(), why)) break;
    if (!g_started || SudokuOnScreen() != size) {
        st.SkipWithError(("no Sudoku of this size was dealt" + (why.empty() ? "" : ": " + why)).c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : st) {
        const double t = TimedPass();
        ms.push_back(t);
        st.SetIterationTime(t / 1000.0);
    }
    Report(st, ms);
}

void Movie(benchmark::State& st) {
    if (!g_started) {
        st.SkipWithError("start-up did not run");
        return;
    }
    const SplashEntry& first = kSplashSequence[1];
    lSplashScreen::AddMovie(first.name, first.time, false);
    lSplashScreen::Start();
    std::vector<double> ms;
    double total = 0.0;
    for (auto _ : st) {
        while (lPlatform_Process() && !lSplashScreen::IsFinished()) {
            const bool playing = lSplashScreen::GetState() == lSplashScreen::STATE_MOVIE;
            const double t = TimedPass();
            if (playing) ms.push_back(t);
            total += t;
        }
        st.SetIterationTime(total / 1000.0);
    }
    st.counters["passes"] = (double)ms.size();
    Report(st, ms);
}

BENCHMARK(StartToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Sudoku)->Arg(6)->Arg(9)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Movie)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    sdkhost::config().headless = true;
    // Kept until the program has ended.
    TempNand nand;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_started) MainExit(g_state);
    return 0;
}
