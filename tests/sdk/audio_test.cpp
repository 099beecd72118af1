// The software DSP: the ADPCM decoder against hand-computed samples, PCM voices, loops and
// one-shots, rate conversion, the mixer's laws, the DMA chain and the sinks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "audio_dump.h"
#include "audio_internal.h"
#include "report_capture.h"
#include "sdk/ai.h"
#include "sdk/ax.h"
#include "sdk/host.h"
#include "sdk/mix.h"
#include "sdk/os.h"
#include "sdk/vi.h"

namespace {

// Memory in the arenas (the DSP reads physical addresses), taken from the second arena's
// low end; nothing else uses it in these tests.
u8* arenaAlloc(u32 size) {
    uintptr_t lo = ((uintptr_t)OSGetMEM2ArenaLo() + 31) & ~(uintptr_t)31;
    OSSetMEM2ArenaLo((void*)(lo + size));
    memset((void*)lo, 0, size);
    return (u8*)lo;
}

// The sound started as the program starts it: AX, which starts the audio interface and its host
// sinks, then MIX in the stereo the console's settings give by default.
void startAx() {
    AXInitSpecifyMem(AX_MAX_VOICES, arenaAlloc(AX_MEM_SIZE));
    MIXInit();
    MIXSetSoundMode(MIX_SOUND_MODE_STEREO);
}

// Every test starts the sound itself (startAx), once it has set what the sound starts with, and
// finds it ended as the program ends it: the host's sinks closed (the sound card, the WAV dump),
// MIX and AX quit, and the audio interface's callback slot as empty as at start; what a test
// changed of the configuration and of SDL's choice of driver is put back. So no voice, level,
// sink or setting of one test reaches the next, in whatever order they run.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = sdkhost::config();
        const char* driver = getenv("SDL_AUDIODRIVER");
        m_driverSet = driver != nullptr;
        if (driver) m_driver = driver;
    }
    void TearDown() override {
        sdkhost::shutdown();
        MIXQuit();
        AXQuit();
        AIRegisterDMACallback(nullptr);
        sdkhost::config() = m_config;
        if (m_driverSet) setenv("SDL_AUDIODRIVER", m_driver.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    sdkhost::Config m_config = {};
    bool m_driverSet = false;
    std::string m_driver;
};
using Adpcm = SoundTest;
using PcmVoice = SoundTest;
using Voices = SoundTest;
using Mix = SoundTest;
using Ai = SoundTest;
using WavSink = SoundTest;
using SoundCard = SoundTest;

struct Block {
    s16 s[AI_BLOCK_PAIRS * 2];
    s16 left(int i) const { return s[2 * i]; }
    s16 right(int i) const { return s[2 * i + 1]; }
};

Block runBlock() {
    Block b;
    sdkhost::internal::aiRunBlock(b.s);
    return b;
}

// Left channel of n blocks.
std::vector<int> runLeft(int blocks) {
    std::vector<int> out;
    for (int k = 0; k < blocks; ++k) {
        Block b = runBlock();
        for (int i = 0; i < AI_BLOCK_PAIRS; ++i) out.push_back(b.left(i));
    }
    return out;
}

// A voice at ratio 1.0, hard left at unity, over data already in the arenas.
AXVPB* startVoice(u16 format, const void* data, u32 firstAddress, u32 endAddress, bool loop, u32 loopAddress = 0) {
    AXVPB* v = AXAcquireVoice(AX_PRIORITY_MAX, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    // Addresses count nibbles, 16-bit samples or bytes.
    u32 byte = OSCachedToPhysical(data);
    u32 base = format == AX_PB_FORMAT_ADPCM ? byte * 2 : format == AX_PB_FORMAT_PCM16 ? byte / 2 : byte;
    AXPBADDR a = {(u16)(loop ? 1 : 0), format, base + loopAddress, base + endAddress, base + firstAddress};
    AXSetVoiceAddr(v, &a);
    AXSetVoiceSrcRatio(v, 1.0f);
    MIXInitChannel(v, MIX_MODE_NORMAL, 0, MIX_SILENCE, MIX_SILENCE, MIX_SILENCE, 0, 127, 0);
    AXSetVoiceState(v, AX_PB_STATE_RUN);
    return v;
}

u8* pcm16(const std::vector<int>& samples) {
    u8* p = arenaAlloc((u32)samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        p[2 * i] = (u8)((u16)samples[i] >> 8);
        p[2 * i + 1] = (u8)samples[i];
    }
    return p;
}

TEST_F(Adpcm, HandComputedFramesDecode) {
    startAx();
    // Three frames. Frame 1: predictor 1 (y = x + y1), scale 2 (x4). Frame 2: predictor 0 (no
    // prediction), scale 12; its last three nibbles set the history. Frame 3: predictor 2
    // (y = 2 y1 - y2), scale 0, which overflows and clamps.
    const u8 frames[24] = {
        0x12, 0x1F, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x81,
        0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    u8* data = arenaAlloc(sizeof frames);
    memcpy(data, frames, sizeof frames);
    AXVPB* v = startVoice(AX_PB_FORMAT_ADPCM, data, 2, 3 * 16 - 1, false);
    AXPBADPCM d = {};
    d.a[1][0] = 2048;
    d.a[2][0] = 4096;
    d.a[2][1] = -2048;
    d.pred_scale = 0x12;  // the first frame's header: the voice starts past it, at nibble 2
    AXSetVoiceAdpcm(v, &d);

    // Worked by hand: y = ((n << scale) * 2048 + 1024 + c1 y1 + c2 y2) >> 11, clamped.
    //   1: (8192 + 1024) >> 11 = 4;  -1: (-8192 + 1024 + 8192) >> 11 = 0;  7: 58368 >> 11 = 28;
    //  -8: (-65536 + 1024 + 57344) >> 11 = -4; then 0: (1024 - 8192) >> 11 = -4 to the end.
    //   frame 2: eleven zeros, then 7 -> 28672, -8 -> -32768, 1 -> 4096.
    //   frame 3: (1024 + 4096 * 4096 + 2048 * 32768) >> 11 = 40960 -> 32767, again 32767, then
    //   (1024 + 4096 * 32767 - 2048 * 32767) >> 11 = 32767 ... all clamped.
    std::vector<int> want = {4, 0, 28, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4};
    for (int i = 0; i < 11; ++i) want.push_back(0);
    for (int s : {28672, -32768, 4096}) want.push_back(s);
    for (int i = 0; i < 14; ++i) want.push_back(32767);
    std::vector<int> got = runLeft(1);
    got.resize(want.size() + 2);
    want.push_back(0);  // a one-shot voice is silent after its end sample
    want.push_back(0);
    EXPECT_EQ(want, got);
    EXPECT_EQ(AX_PB_STATE_STOP, v->pb.state) << "a one-shot voice reads back stopped at its end";
}

TEST_F(Adpcm, LoopTakesTheLoopPredictorAndAStreamVoiceItsHistory) {
    startAx();
    // One frame, predictor 1 (y = x + y1), scale 0: every nibble 1, so a normal voice keeps
    // climbing across the loop while a streaming voice restarts from its loop history.
    u8* data = arenaAlloc(8);
    data[0] = 0x10;
    memset(data + 1, 0x11, 7);
    for (u16 type : {AX_PB_TYPE_NORMAL, AX_PB_TYPE_STREAM}) {
        AXVPB* v = startVoice(AX_PB_FORMAT_ADPCM, data, 2, 15, true, 2);
        AXPBADPCM d = {};
        d.a[1][0] = 2048;
        d.pred_scale = 0x10;
        AXSetVoiceAdpcm(v, &d);
        AXPBADPCMLOOP loop = {0x10, 100, 0};
        AXSetVoiceAdpcmLoop(v, &loop);
        AXSetVoiceType(v, type);
        std::vector<int> got = runLeft(1);
        // Sample i of the first pass is i + 1 (each adds 1, rounded: (2048 + 1024 + 2048 y) >> 11).
        EXPECT_EQ(14, got[13]);
        EXPECT_EQ(type == AX_PB_TYPE_NORMAL ? 15 : 101, got[14]) << "type " << type;
        EXPECT_EQ(AX_PB_STATE_RUN, v->pb.state);
        AXFreeVoice(v);
    }
}

TEST_F(PcmVoice, FormatsRateConversionAndEnd) {
    startAx();
    struct Case {
        const char* name;
        u16 format;
        float ratio;
        u32 srcType;
        std::vector<int> want;
    };
    // Source samples 0, 1000, 2000, ... 7000 (PCM8: 0, 1, 2 ... scaled by 256).
    const Case cases[] = {
        {"pcm16 at 1.0", AX_PB_FORMAT_PCM16, 1.0f, AX_SRC_TYPE_LINEAR, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 0}},
        {"pcm16 at 2.0", AX_PB_FORMAT_PCM16, 2.0f, AX_SRC_TYPE_LINEAR, {0, 2000, 4000, 6000, 0, 0}},
        {"pcm16 at 0.5", AX_PB_FORMAT_PCM16, 0.5f, AX_SRC_TYPE_LINEAR, {0, 500, 1000, 1500, 2000}},
        {"pcm16 at 0.5, no interpolation", AX_PB_FORMAT_PCM16, 0.5f, AX_SRC_TYPE_NONE, {0, 0, 1000, 1000, 2000}},
        {"pcm8 at 1.0", AX_PB_FORMAT_PCM8, 1.0f, AX_SRC_TYPE_LINEAR, {0, 256, 512, 768, 1024, 1280, 1536, 1792, 0}},
    };
    u8* p16 = pcm16({0, 1000, 2000, 3000, 4000, 5000, 6000, 7000});
    u8* p8 = arenaAlloc(8);
    for (int i = 0; i < 8; ++i) p8[i] = (u8)i;
    for (const Case& c : cases) {
        AXVPB* v = startVoice(c.format, c.format == AX_PB_FORMAT_PCM8 ? p8 : p16, 0, 7, false);
        AXSetVoiceSrcType(v, c.srcType);
        AXSetVoiceSrcRatio(v, c.ratio);
        std::vector<int> got = runLeft(1);
        got.resize(c.want.size());
        EXPECT_EQ(c.want, got) << c.name;
        EXPECT_EQ(AX_PB_STATE_STOP, v->pb.state) << c.name;
        AXFreeVoice(v);
    }
}

// A ratio is held between 1/65536 and 8.0: a voice at ratio 0 would stay on its sample for ever
// and a one-shot would never end.
TEST_F(PcmVoice, TheRatioIsHeldAboveZeroAndAtMostEight) {
    startAx();
    u8* p16 = pcm16({0, 1000, 2000, 3000});
    AXVPB* v = startVoice(AX_PB_FORMAT_PCM16, p16, 0, 3, false);
    struct Case {
        u32 given;
        u32 kept;
    } cases[] = {{0, 1}, {1, 1}, {0x10000, 0x10000}, {0x80000, 0x80000}, {0x80001, 0x80000}, {0xFFFFFFFF, 0x80000}};
    for (const Case& c : cases) {
        AXPBSRC src = {c.given, 0};
        AXSetVoiceSrc(v, &src);
        EXPECT_EQ(c.kept, v->pb.src.ratio) << c.given;
    }
    for (float r : {0.0f, -1.0f, NAN, 1e-9f}) {
        AXSetVoiceSrcRatio(v, r);
        EXPECT_EQ(1u, v->pb.src.ratio) << r;
    }
    runLeft(1);
    EXPECT_EQ(AI_BLOCK_PAIRS, v->pb.src.currentAddressFrac) << "the slowest voice still moves";
    AXFreeVoice(v);
}

TEST_F(PcmVoice, AddressesOutsideTheArenasAreRefused) {
    startAx();
    AXVPB* v = AXAcquireVoice(AX_PRIORITY_MAX, nullptr, nullptr);
    ASSERT_NE(v, nullptr);
    AXPBADDR a = {1, AX_PB_FORMAT_PCM16, 0x10, 0xFFFFFFF0u, 0x10};
    AXSetVoiceAddr(v, &a);
    AXSetVoiceState(v, AX_PB_STATE_RUN);
    EXPECT_EQ(AX_PB_STATE_STOP, v->pb.state);
    std::vector<int> got = runLeft(2);
    EXPECT_EQ(std::vector<int>(got.size(), 0), got);
}

TEST_F(Voices, AcquisitionByPriorityTellsTheLoser) {
    startAx();
    static std::vector<AXVPB*> dropped;
    dropped.clear();
    AXVoiceCallback onDrop = [](void* v) { dropped.push_back((AXVPB*)v); };
    std::vector<AXVPB*> voices;
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) voices.push_back(AXAcquireVoice(i == 40 ? 10 : 20, onDrop, nullptr));
    for (AXVPB* v : voices) ASSERT_NE(v, nullptr);
    EXPECT_EQ(nullptr, AXAcquireVoice(10, nullptr, nullptr)) << "no voice of lower priority to take";
    AXVPB* taken = AXAcquireVoice(AX_PRIORITY_MAX, nullptr, (void*)1);
    ASSERT_EQ(voices[40], taken) << "the lowest priority goes first";
    EXPECT_EQ(std::vector<AXVPB*>{voices[40]}, dropped);
    EXPECT_EQ((void*)1, taken->userContext);
    AXFreeVoice(voices[7]);
    EXPECT_EQ(voices[7], AXAcquireVoice(1, nullptr, nullptr)) << "a freed voice is free for any priority";
}

// A DC voice's output on both sides after its level has settled.
void settledLevels(int* left, int* right) {
    MIXUpdateSettings();
    runBlock();  // the glide to the new level
    Block b = runBlock();
    *left = b.left(50);
    *right = b.right(50);
}

TEST_F(Mix, PanAndLevelLawsAtTheirEndPoints) {
    startAx();
    std::vector<int> dc(64, 16000);
    AXVPB* v = startVoice(AX_PB_FORMAT_PCM16, pcm16(dc), 0, 63, true, 0);
    struct Case {
        int input, fader, pan;
        bool mute;
        int left, right;
    };
    const Case cases[] = {
        {0, 0, 0, false, 16000, 0},         // hard left: unity and silence
        {0, 0, 127, false, 0, 16000},       // hard right
        {0, 0, 64, false, 11314, 11314},    // centre: -3 dB each side, equal power
        {-60, 0, 0, false, 8019, 0},        // -6 dB
        {0, -60, 0, false, 8019, 0},        // the fader adds to the input
        {-959, 0, 0, false, 0, 0},          // just above the floor: barely audible, rounds to 0
        {-960, 0, 0, false, 0, 0},          // the floor is silence
        {0, 0, 0, true, 0, 0},              // muted
    };
    for (const Case& c : cases) {
        MIXSetInput(v, c.input);
        MIXSetFader(v, c.fader);
        MIXSetPan(v, c.pan);
        if (c.mute) MIXMute(v); else MIXUnMute(v);
        int l = 0, r = 0;
        settledLevels(&l, &r);
        EXPECT_NEAR(c.left, l, 1) << c.input << " " << c.fader << " " << c.pan;
        EXPECT_NEAR(c.right, r, 1) << c.input << " " << c.fader << " " << c.pan;
    }
    MIXUnMute(v);
    MIXSetInput(v, 0);
    MIXSetPan(v, 0);
    MIXSetSoundMode(MIX_SOUND_MODE_MONO);
    int l = 0, r = 0;
    settledLevels(&l, &r);
    EXPECT_EQ(16000, l) << "mono ignores the pan";
    EXPECT_EQ(16000, r);
}

TEST_F(Mix, ALevelChangeGlidesOverOneBlock) {
    startAx();
    std::vector<int> dc(64, 16000);
    AXVPB* v = startVoice(AX_PB_FORMAT_PCM16, pcm16(dc), 0, 63, true, 0);
    runBlock();
    MIXSetInput(v, MIX_SILENCE);
    MIXUpdateSettings();
    Block b = runBlock();
    for (int i = 1; i < AI_BLOCK_PAIRS; ++i) EXPECT_LE(b.left(i), b.left(i - 1));
    EXPECT_GT(b.left(0), 15000);
    EXPECT_EQ(0, b.left(AI_BLOCK_PAIRS - 1));
    EXPECT_EQ(0, runBlock().left(0));
}

// Chained after AX: plays AX's block with 1 added to every sample, from a buffer of its own.
AIDCallback s_axCallback = nullptr;
s16* s_ownBlock = nullptr;
void chained() {
    s_axCallback();
    const s16* ax = (const s16*)OSPhysicalToCached(AIGetDMAStartAddr());
    for (int i = 0; i < AI_BLOCK_PAIRS * 2; ++i) s_ownBlock[i] = (s16)(ax[i] + 1);
    AIInitDMA(OSCachedToPhysical(s_ownBlock), AI_BLOCK_BYTES);
}

TEST_F(Ai, ASecondCallbackChainsAfterAxAndIsUndone) {
    startAx();
    std::vector<int> dc(64, 300);
    startVoice(AX_PB_FORMAT_PCM16, pcm16(dc), 0, 63, true, 0);
    static int frames;
    frames = 0;
    AXRegisterCallback([] { ++frames; });
    s_ownBlock = (s16*)arenaAlloc(AI_BLOCK_BYTES);
    s_axCallback = AIRegisterDMACallback(chained);
    ASSERT_NE(s_axCallback, nullptr);
    Block b = runBlock();
    EXPECT_EQ(301, b.left(10));
    EXPECT_EQ(1, b.right(10));
    EXPECT_EQ(1, frames) << "AX still ran its frame callback";
    AIRegisterDMACallback(s_axCallback);
    b = runBlock();
    EXPECT_EQ(300, b.left(10));
    EXPECT_EQ(2, frames);
}

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

TEST_F(WavSink, ALoopingVoiceIsSampleExactInTheDump) {
    AudioDump dump;
    sdkhost::config().clock = sdkhost::Clock::Virtual;  // the retraces pump the blocks
    startAx();
    // Left: 100 distinct samples looping from 20 to 99. Right: a one-shot PCM8 voice.
    std::vector<int> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(i * 300 - 15000);
    startVoice(AX_PB_FORMAT_PCM16, pcm16(ramp), 0, 99, true, 20);
    u8* p8 = arenaAlloc(50);
    for (int i = 0; i < 50; ++i) p8[i] = (u8)(i * 5 - 120);
    AXVPB* right = startVoice(AX_PB_FORMAT_PCM8, p8, 0, 49, false);
    MIXSetPan(right, 127);
    MIXUpdateSettings();
    const int retraces = 60;  // one second at 59.94 Hz
    for (int i = 0; i < retraces; ++i) VIWaitForRetrace();
    EXPECT_EQ(AX_PB_STATE_STOP, right->pb.state);

    const std::vector<u8> wav = dump.finish();
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(0, memcmp(wav.data(), "RIFF", 4));
    EXPECT_EQ(0, memcmp(wav.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(2u, wav[22]);
    EXPECT_EQ(32000u, le32(&wav.data()[24]));
    u32 dataBytes = le32(&wav.data()[40]);
    EXPECT_EQ(wav.size() - 44, dataBytes);
    EXPECT_EQ(36 + dataBytes, le32(&wav.data()[4]));
    // 60 retraces of 1/59.94 s hold 32032 pairs, which is 333 whole blocks.
    ASSERT_EQ(333u * AI_BLOCK_BYTES, dataBytes);
    const u8* d = wav.data() + 44;
    for (u32 k = 0; k < dataBytes / 4; ++k) {
        int left = (s16)(d[4 * k] | d[4 * k + 1] << 8);
        int rightSample = (s16)(d[4 * k + 2] | d[4 * k + 3] << 8);
        int want = ramp[k < 100 ? k : 20 + (k - 100) % 80];
        ASSERT_EQ(want, left) << "pair " << k;
        ASSERT_EQ(k < 50 ? (s8)(u8)(k * 5 - 120) * 256 : 0, rightSample) << "pair " << k;
    }
}

TEST_F(SoundCard, PullsTheBlocksInRealTimeAndClosesCleanly) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdkhost::config().clock = sdkhost::Clock::Real;
    startAx();
    if (!sdkhost::internal::audioRealTime()) GTEST_SKIP() << "SDL has no dummy sound card here";
    static std::atomic<int> frames;
    frames = 0;
    AXRegisterCallback([] { ++frames; });
    for (int i = 0; i < 6000 && frames < 10; ++i) usleep(10000);  // a minute at most, for a hang
    EXPECT_GE(frames.load(), 10) << "the card's thread ran the blocks";
    VIWaitForRetrace();  // with a card pulling, the retrace pumps nothing
    sdkhost::shutdown();
    EXPECT_FALSE(sdkhost::internal::audioRealTime());
}

TEST_F(SoundCard, NoneAvailableLeavesTheRetraceToPump) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdkhost::config().clock = sdkhost::Clock::Real;
    startAx();
    EXPECT_FALSE(sdkhost::internal::audioRealTime());
    static int frames;
    frames = 0;
    AXRegisterCallback([] { ++frames; });
    VIWaitForRetrace();
    EXPECT_GE(frames, 5);
    sdkhost::shutdown();
}

// The sound library SDL plays through complains on standard error, at every start on a machine
// without a sound card: its messages go to the game's log instead, with what the library said.
// While a thread of the library has a handler of its own set (as it does while it looks through
// its devices), that handler gets them, as the library's own would give them to it. A message
// is made by asking the library for a device it has never heard of.
std::string s_local;
void localHandler(const char*, int, const char*, int, const char* format, va_list ap) {
    char text[256];
    vsnprintf(text, sizeof text, format, ap);
    s_local += text;
}

TEST_F(SoundCard, TheSoundLibrarysMessagesGoToTheLogOrToTheHandlerSetForAWhile) {
    void* lib = dlopen("libasound.so.2", RTLD_NOW);
    if (!lib) GTEST_SKIP() << "no ALSA library here";
    typedef void (*Local)(const char*, int, const char*, int, const char*, va_list);
    auto pcmOpen = (int (*)(void**, const char*, int, int))dlsym(lib, "snd_pcm_open");
    auto setLocal = (Local(*)(Local))dlsym(lib, "snd_lib_error_set_local");
    ASSERT_TRUE(pcmOpen && setLocal);
    sdkhost::internal::soundLibraryMessagesToLog();
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "a handler set for a while" : "none set");
        ReportCapture log;
        s_local.clear();
        if (local) setLocal(localHandler);
        void* pcm = nullptr;
        EXPECT_GT(0, pcmOpen(&pcm, "quorlin_no_such_device", 0, 0));
        if (local) setLocal(nullptr);
        const std::string& got = local ? s_local : log.text();
        EXPECT_NE(std::string::npos, got.find("quorlin_no_such_device")) << got;
        EXPECT_EQ(!local, log.text().find("audio: ALSA lib ") != std::string::npos) << log.text();
    }
    dlclose(lib);
}

} // namespace
