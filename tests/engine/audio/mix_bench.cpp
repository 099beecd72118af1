// What the software DSP costs: one output block (3 ms of sound) with the game's busiest load,
// 24 effects and the music, and with all 96 voices. Not part of the test command:
//   cmake --build --preset release --target audio_mix_bench && build/release/tests/audio_mix_bench
#include <benchmark/benchmark.h>

#include <string.h>

#include <string>
#include <vector>

#include "audio_capture.h"
#include "audio_fixtures.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/lsoundstream.h"

namespace {

using namespace Tarko_lib;

class Silence : public lSoundStream {
public:
    lSAMPLE_FORMAT Format() const override { return L_SAMPLE_PCM_I16_2CH; }
    u32 Frequency() const override { return 32000; }
    u32 GetFlags() const override { return 0; }
    u32 Read(void* data, u32 size) override {
        memset(data, 1, size);
        return size;
    }
    int Rewind(bool) override { return 0; }
    bool IsEOF() override { return false; }
};

void mixBlocks(benchmark::State& state) {
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);
    lSound* tone = loadToneDsp(32000 * 4, "tone.dsp", 22050);
    const int effects = (int)state.range(0);
    for (int i = 0; i < effects; ++i) lAudio::Play(tone, lAudioChannel(), L_AUDIO_PLAY_LOOP);
    Silence music;
    if (state.range(1)) lAudio::PlayStream(&music, lAudioChannel(), L_AUDIO_PLAY_PREBUFFER);
    runBlocks(3);
    for (auto _ : state) {
        runBlocks(1);
        lAudio::Update();
    }
    state.SetLabel(std::to_string(effects) + " effects" + (state.range(1) ? " + music" : ""));
    lAudio::Deinit();
    delete tone;
}

BENCHMARK(mixBlocks)->Args({24, 1})->Args({94, 1})->Args({0, 0})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
