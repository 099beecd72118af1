// What drawing through the renderer costs, on one core: the background's 3D gradient over the
// whole screen (the one perspective draw of the game), and sprites through the 2D batch (the
// batch's own work on top of the rasteriser's). Not part of the test command:
//   cmake --build --preset release --target render_bench && build/release/tests/render_bench
#include <benchmark/benchmark.h>

#include "render_scenes.h"

namespace {

using namespace Tarko_lib;
using namespace renderscene;

void report(benchmark::State& state, double pixelsPerIteration) {
    state.counters["pixels/s"] =
        benchmark::Counter(pixelsPerIteration * (double)state.iterations(), benchmark::Counter::kIsRate);
}

// (d) The background gradient: 640x480 pixels, colours interpolated with perspective.
void backgroundGradient(benchmark::State& state) {
    start(0x000000);
    for (auto _ : state) {
        drawGradient(0.3f, -0.4f, 0xFF1E3C78, 0xFFE08030);
        benchmark::DoNotOptimize(frame());
    }
    report(state, (double)kWidth * kHeight);
    lRender::Deinit();
}

// 2000 alpha-blended 32x32 sprites of one page, 1:1 on pixel positions, through the batch;
// with the argument 1 they lie outside the screen, which leaves the cost of the batch and the
// vertex path without the pixels.
void batchedSprites(benchmark::State& state) {
    start(0x000000);
    const RcPtr<lrTextureResourceWII> page = makeTexture(L_IMAGE_ARGB_8888, 32, 32, testPicture(32, 32, 0xC0));
    const float away = state.range(0) ? 2000.0f : 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const float x = (float)((i * 37) % 608) + away, y = (float)((i * 53) % 448);
            lrDrawHelp::DrawSubBitmap(LR_DRAW_PIXELS, page, x, y, x + 32, y, x, y + 32, x + 32, y + 32, 0, 0, 1, 0, 0,
                                      1, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
        }
        lrDrawHelp::Flush();
    }
    state.SetLabel(state.range(0) ? "outside the screen" : "on the screen");
    if (!state.range(0)) report(state, 2000.0 * 32 * 32);
    lRender::Deinit();
}

BENCHMARK(backgroundGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(batchedSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
